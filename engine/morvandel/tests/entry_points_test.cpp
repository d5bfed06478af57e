// The built libmorvandel.so, loaded by name and called as the engine calls it.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "fixture.h"
#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/platform/library.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::morvandel {
namespace {

constexpr char16_t kMorphPath[] = u"\\Storage Card\\Quilmera\\Karavel\\MORPH.TMP";
constexpr char16_t kDictionary[] = u"\\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\Jcfrdic";
// The file kMorphPath names, written as ScopedDevice takes it; the two must name the same file, or
// parse_ reads something other than what ParseFile wrote.
constexpr char kMorphFile[] = "Storage Card/Quilmera/Karavel/MORPH.TMP";

class MorvandelLibrary : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs, so the entry points start
  // as null and terminate_ is checked there.
  void SetUp() override {
    platform::testing::UseBuiltResources();
    library_ = platform::ProgramLibrary::Load(u".\\Morvandel.dll");
    ASSERT_TRUE(library_.has_value());
    init_ = reinterpret_cast<InitJpnParseFunction>(library_->Procedure("InitJpnParse"));
    parse_ = reinterpret_cast<JpnParseFunction>(library_->Procedure("JpnParse"));
    terminate_ = reinterpret_cast<TerminateJpnParseFunction>(library_->Procedure("TerminateJpnParse"));
    ASSERT_TRUE(init_ != nullptr && parse_ != nullptr && terminate_ != nullptr);
  }
  void TearDown() override {
    if (terminate_ != nullptr) terminate_();
  }

  // Parses the given MORPH.TMP into a buffer that starts full of junk; the junk after the text
  // shows whether anything was written past the terminator.
  int ParseFile(const std::string& morph) {
    device_.WriteFsFile(kMorphFile, morph);
    // Filling all of buffer_ makes a NUL at buffer_[0] prove that this very call wrote it, and not
    // an earlier parse.
    std::memset(buffer_, 'x', sizeof buffer_);
    return parse_(0, kMorphPath, buffer_, 0, 0);
  }

  // Members are destroyed in reverse order, so library_ goes before device_; the three pointers
  // come from library_ and are used only while it exists.
  platform::testing::ScopedDevice device_;
  std::optional<platform::ProgramLibrary> library_;
  InitJpnParseFunction init_ = nullptr;
  JpnParseFunction parse_ = nullptr;
  TerminateJpnParseFunction terminate_ = nullptr;
  // The 64 spare bytes keep a small overrun inside the array, where the junk shows it.
  char buffer_[kParseBufferBytes + 64];
};

TEST_F(MorvandelLibrary, ParsesTheMorphemeFileIntoTheBuffer) {
  ASSERT_EQ(init_(kDictionary), kParseOk);
  std::string morph = testing::MorphText("駅 に 行き:行く たい です:だ 。");
  ASSERT_EQ(ParseFile(morph), kParseOk);
  // The same text goes through ParseMorphemeText directly, so the library is held to what the
  // parser gives, without a hand-written copy here.
  std::string expected;
  ASSERT_EQ(ParseMorphemeText(morph, expected), kParseOk);
  EXPECT_EQ(std::string(buffer_), expected);
  EXPECT_EQ(buffer_[kParseBufferBytes], 'x');
}

TEST_F(MorvandelLibrary, InitMayBeRepeatedWithoutTerminate) {
  // Init calls are not counted: after two of them one terminate_ is enough to make parsing answer
  // kNotInitialised, with the buffer still emptied, and a new init_ brings parsing back.
  ASSERT_EQ(init_(kDictionary), kParseOk);
  ASSERT_EQ(init_(kDictionary), kParseOk);
  EXPECT_EQ(ParseFile(testing::MorphText("水 を ください:くださる 。")), kParseOk);
  terminate_();
  EXPECT_EQ(ParseFile(testing::MorphText("水 を ください:くださる 。")), kNotInitialised);
  EXPECT_EQ(buffer_[0], '\0');
  ASSERT_EQ(init_(kDictionary), kParseOk);
  EXPECT_EQ(ParseFile(testing::MorphText("水 を ください:くださる 。")), kParseOk);
  EXPECT_EQ(init_(nullptr), kBadArgument);
}

TEST_F(MorvandelLibrary, BadFilesGiveAnErrorAndAnEmptyBuffer) {
  ASSERT_EQ(init_(kDictionary), kParseOk);
  EXPECT_EQ(ParseFile(""), kMorphFileEmpty);
  EXPECT_EQ(buffer_[0], '\0');
  EXPECT_EQ(ParseFile("\tjunk\n"), kMorphFileDamaged);
  EXPECT_EQ(buffer_[0], '\0');
  EXPECT_EQ(ParseFile(std::string(3 * kMaxMorphFileBytes, '\t')), kMorphFileTooLarge);
  EXPECT_EQ(buffer_[0], '\0');
  // This call does not go through ParseFile, so the junk is put back by hand; otherwise the NUL
  // left by the case before would satisfy the next check.
  std::memset(buffer_, 'x', sizeof buffer_);
  EXPECT_EQ(parse_(0, u"\\Storage Card\\missing\\MORPH.TMP", buffer_, 0, 0), kMorphFileUnreadable);
  EXPECT_EQ(buffer_[0], '\0');
  EXPECT_EQ(parse_(0, nullptr, buffer_, 0, 0), kBadArgument);
  EXPECT_EQ(parse_(0, kMorphPath, nullptr, 0, 0), kBadArgument);
}

TEST_F(MorvandelLibrary, AnalysisWithoutWordsGivesAnEmptyBuffer) {
  ASSERT_EQ(init_(kDictionary), kParseOk);
  EXPECT_EQ(ParseFile("E\n"), kParseOk);
  EXPECT_EQ(buffer_[0], '\0');
}

}  // namespace
}  // namespace karavel::morvandel
