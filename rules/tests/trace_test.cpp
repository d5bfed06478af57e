// The developer's trace of a sentence through the transfer: KARAVEL_TRACE names a file (or "-" for
// standard error); each phase and expression slot that changed a word is written with the words
// it changed. Unset, nothing is written anywhere.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "karavel/rules/expressions.h"
#include "karavel/transfer/testing/phase_support.h"
#include "karavel/transfer/trace.h"

namespace karavel::rules {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// 今出かけるところです。: the ところ of an action about to happen is ExprTokoro's (slot 150), 正要.
constexpr std::string_view kTokoro = R"(* 1D <係:無格><体言><時間><文頭>
  今 = 6.10 现在 t 3 11642
* 2D <係:連体><用言:弱><ID:（動詞連体）>
  出かける = 2.2.1.2 出门 V 110
* -1D <係:文末><句点><体言><形式名詞><文末><用言:強:判>
  ところ = 6.8 地方 N
  です だ 4.0.25.24 是 V0
  。 = 1.1 。 W
E
)";

std::string Translate(std::string_view description) {
  transfer::testing::ScopedPhases phases;
  phases.Set(&transfer::TransferPhases::expressions, RunExpressionRules);
  return transfer::testing::TransferToChinese(description);
}

// Sets KARAVEL_TRACE (or unsets it, for null) for the test's length.
class ScopedTraceVariable {
 public:
  explicit ScopedTraceVariable(const char* value) {
    if (const char* old = std::getenv(transfer::kTraceVariable)) saved_ = old;
    if (value == nullptr) {
      unsetenv(transfer::kTraceVariable);
    } else {
      setenv(transfer::kTraceVariable, value, 1);
    }
  }
  ~ScopedTraceVariable() {
    if (saved_.empty()) {
      unsetenv(transfer::kTraceVariable);
    } else {
      setenv(transfer::kTraceVariable, saved_.c_str(), 1);
    }
  }

 private:
  std::string saved_;
};

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("karavel-trace-" + std::to_string(::getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove(path_);
  }
  void TearDown() override { std::filesystem::remove(path_); }

  std::string Written() const {
    std::ifstream in(path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::filesystem::path path_;
};

TEST_F(TraceTest, NamesThePhaseAndTheSlotThatChangedEachWord) {
  ScopedTraceVariable on(path_.c_str());
  EXPECT_EQ(Translate(kTokoro), "现在正要出门。");
  const std::string trace = Written();
  EXPECT_THAT(trace, HasSubstr("== sentence: 今出かけるところです。\n"));
  // The analysis, word by word, with the dictionary's first Chinese.
  EXPECT_THAT(trace, HasSubstr("  3 ところ  base ところ  pos 6.8.0.0  parent 8  -> 地方 N\n"));
  // ところ's slot writes 正要 and switches ところ off, under the slot's number and name.
  const std::size_t slot = trace.find("-- expressions: slot 150 ExprTokoro\n");
  ASSERT_NE(slot, std::string::npos) << trace;
  const std::string under_slot = trace.substr(slot, trace.find("\n--", slot + 1) - slot);
  EXPECT_THAT(under_slot, HasSubstr("\"正要\""));
  EXPECT_THAT(under_slot, HasSubstr("  [ところ] 3:active=0\n"));
  // Slots and phases that changed nothing are not written.
  EXPECT_THAT(trace, Not(HasSubstr("slot 149 ")));
  EXPECT_THAT(trace, HasSubstr("-- generation\n  output=\"现在正要出门。\"\n"));
  EXPECT_THAT(trace, HasSubstr("-- Chinese: 现在正要出门。\n"));
}

TEST_F(TraceTest, DashWritesToStandardError) {
  ScopedTraceVariable on("-");
  ::testing::internal::CaptureStderr();
  Translate(kTokoro);
  const std::string written = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(written, HasSubstr("-- expressions: slot 150 ExprTokoro\n"));
  EXPECT_FALSE(std::filesystem::exists(path_));
}

TEST_F(TraceTest, UnsetWritesNothing) {
  ScopedTraceVariable off(nullptr);
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Translate(kTokoro), "现在正要出门。");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(std::filesystem::exists(path_));
  EXPECT_FALSE(transfer::TraceActive());
}

TEST_F(TraceTest, AFileThatCannotBeOpenedLeavesTheTranslationAlone) {
  ScopedTraceVariable unwritable((path_ / "no" / "such" / "folder").c_str());
  EXPECT_EQ(Translate(kTokoro), "现在正要出门。");
  EXPECT_FALSE(transfer::TraceActive());
}

}  // namespace
}  // namespace karavel::rules
