// The request pipeline in this process, with stand-ins for the parser and the transfer: the card
// check, the CHNGEN.TMP read-back, failed lines, early ends and requests after shut-down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine_fixture.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/rules/expressions.h"
#include "karavel/tolvane/engine.h"
#include "karavel/tolvane/protocol.h"
#include "karavel/transfer/testing/phase_support.h"

namespace karavel::tolvane {
namespace {

namespace fs = std::filesystem;
using platform::ScriptedResponder;

// QX code written out by hand from GB2312 (头 CDB7, 发 B7A2), not made by the converters under test.
constexpr const char* kQxTou = "\x97\x56";
constexpr const char* kQxTouFa = "\x97\x56\x8C\x41";

// Shared by reference between the fixture, its stage lambdas and the fake parser, so a test can
// change a field between two requests and the next call already follows it.
struct Counters {
  int parserInits = 0;
  int transfers = 0;
  // Compared after transfers has been raised, so the first transfer is number 1 and the default 0
  // matches none.
  int failingTransfer = 0;  // the transfer with this number (from 1) fails
  // With 1, the first pump call returns true and the second returns false.
  int pumpsBeforeQuit = -1;  // -1: never quits
  std::string chinese;       // QX text every transfer writes
};

// Gives an empty parse for every sentence: in these tests the Chinese comes from the transfer
// stage alone. Its Init count is how the tests see whether the engine has loaded the analyser
// again.
class FakeParser : public Parser {
 public:
  explicit FakeParser(Counters& counters) : counters_(counters) {}
  int Init(const std::u16string&) override {
    ++counters_.parserInits;
    return 0;
  }
  int Parse(const std::u16string&, char* buffer) override {
    buffer[0] = '\0';
    return 0;
  }
  void Terminate() override {}

 private:
  Counters& counters_;
};

class PipelineTest : public ::testing::Test {
 protected:
  // The engine is not made here, so a test can first damage the installed files or announce the
  // box it expects, and only then call Engine().
  PipelineTest() {
    platform::testing::UseBuiltResources();
    platform::SetProgramName(u"Tolvane.exe");
    platform::SetMessageBoxResponder(responder_);
    testing::InstallEngineData(device_);
    counters_.chinese = kQxTouFa;
  }
  ~PipelineTest() override {
    // The engine goes first, while the responder and the program name are still set and the
    // counters its parser refers to are alive.
    engine_.reset();
    platform::SetMessageBoxResponder(nullptr);
    platform::SetProgramName(u"");
  }

  // Starts from the default stages and replaces only the parser, the transfer and the pump; the
  // other stages stay real. Start-up must succeed even in the tests with a cut pinyin file or no
  // check file, since those faults show in messages and replies, not in this result.
  TranslationEngine& Engine(bool fanTi = false) {
    PipelineStages stages = DefaultStages();
    stages.loadParser = [this]() { return std::make_unique<FakeParser>(counters_); };
    // The output does not depend on the input: each successful transfer writes counters_.chinese.
    // A failing one returns before it opens the file, so whatever an earlier transfer wrote there
    // is left as it was.
    stages.transfer = [this](const fs::path&, std::string_view, const fs::path& chinese) {
      ++counters_.transfers;
      if (counters_.transfers == counters_.failingTransfer) return -1;
      std::ofstream(chinese, std::ios::binary) << counters_.chinese << "\n";
      return 1;
    };
    stages.pump = [this]() { return counters_.pumpsBeforeQuit < 0 || counters_.pumpsBeforeQuit-- > 0; };
    engine_ = std::make_unique<TranslationEngine>(
        EngineSettings{platform::OwnFolder(), std::u16string(testing::kDataDirectory), fanTi}, std::move(stages));
    EXPECT_TRUE(engine_->InitTranslationEngine());
    return *engine_;
  }

  // Drops the result of TranslateRequest; tests that need to know whether the request failed call
  // the engine directly.
  Reply Translate(std::u16string_view request) {
    Reply reply;
    engine_->TranslateRequest(request, reply.chinese, reply.pinyin);
    return reply;
  }

  void ExpectNoBoxes() { EXPECT_TRUE(responder_->Shown().empty()); }

  platform::testing::ScopedDevice device_;
  std::shared_ptr<ScriptedResponder> responder_ = std::make_shared<ScriptedResponder>();
  Counters counters_;
  std::unique_ptr<TranslationEngine> engine_;
};

TEST_F(PipelineTest, LinesTranslateWithPinyinAndAFailedLineStaysEmpty) {
  Engine();
  const Reply good = Translate(u"髪");
  EXPECT_EQ(good.chinese, u"头发");
  EXPECT_EQ(good.pinyin, u"tóu fa");
  // One transfer has run by now, so this is number 3. The three lines below use numbers 2, 3 and
  // 4, and the middle one fails while both of its line breaks stay in the reply.
  counters_.failingTransfer = counters_.transfers + 2;
  const Reply lines = Translate(u"髪\r\n髪\r\n髪");
  EXPECT_EQ(lines.chinese, u"头发\r\n\r\n头发");
  EXPECT_EQ(lines.pinyin, good.pinyin + u"\r\n\r\n" + good.pinyin);
  ExpectNoBoxes();
}

TEST_F(PipelineTest, TraditionalHalfKeepsThePinyinOfTheSimplifiedText) {
  Engine(true);
  const Reply reply = Translate(u"髪");
  EXPECT_EQ(reply.chinese, u"頭髮");
  // Engine() builds the new engine before its assignment destroys the old one; the reset keeps the
  // two from being alive together.
  engine_.reset();
  Engine(false);
  EXPECT_EQ(Translate(u"髪").pinyin, reply.pinyin);
}

TEST_F(PipelineTest, LongChineseLineIsCutAtACharacterBoundary) {
  Engine();
  // The limit lies at 2047 bytes. Here the two-byte character would take bytes 2047 and 2048, so
  // it is dropped whole along with the tail; with 2045 letters it ends exactly at byte 2047 and is
  // kept.
  counters_.chinese = std::string(2046, 'a') + kQxTou + "tail";
  EXPECT_EQ(Translate(u"髪").chinese, std::u16string(2046, u'a'));
  counters_.chinese = std::string(2045, 'a') + kQxTou;
  EXPECT_EQ(Translate(u"髪").chinese, std::u16string(2045, u'a') + u"头");
}

// Every request while the card is gone fails; the message comes once for each removal, and the
// engine recovers by itself when the card is back.
TEST_F(PipelineTest, RemovedCardFailsEveryRequestReportsOnceAndRecoversWhenItIsBack) {
  Engine();
  ASSERT_EQ(Translate(u"髪").chinese, u"头发");
  const fs::path data = testing::DataFolderOf(device_);
  const fs::path away = data.parent_path() / "away";
  // The second round shows that a recovery arms the message again.
  for (int removal = 1; removal <= 2; ++removal) {
    const int initsAtStart = counters_.parserInits;
    fs::rename(data, away);
    // One box is announced for three failing requests, so a repeated message would also show in
    // the count below.
    responder_->Expect(u"翻訳初期化に失敗しました。いったん終了してください", u"Tolvane", platform::kMbIconStop,
                       platform::kIdOk);
    for (int request = 0; request < 3; ++request) {
      Reply gone;
      EXPECT_FALSE(engine_->TranslateRequest(u"髪\r\n髪", gone.chinese, gone.pinyin)) << request;
      EXPECT_TRUE(gone.chinese.empty());
    }
    // More than one new Init over the three requests means that a later request tried again after
    // the first had failed.
    EXPECT_GT(counters_.parserInits, initsAtStart + 1) << "the engine stopped trying";
    EXPECT_EQ(responder_->Shown().size(), static_cast<std::size_t>(removal));

    fs::rename(away, data);
    Reply back;
    EXPECT_TRUE(engine_->TranslateRequest(u"髪", back.chinese, back.pinyin));
    EXPECT_EQ(back.chinese, u"头发");
    EXPECT_EQ(back.pinyin, u"tóu fa");
    EXPECT_EQ(responder_->Shown().size(), static_cast<std::size_t>(removal));
  }
  EXPECT_TRUE(responder_->Failures().empty());
}

// Pinyin files that cannot be opened whole are named once, and no request gives text from them;
// put right, they are used again.
TEST_F(PipelineTest, DamagedPinyinFileIsNamedOnceAndFailsEveryRequestUntilItIsSound) {
  const fs::path file = testing::DataFolderOf(device_) / "qxcdicp.dic";
  const fs::path sound = file.string() + ".sound";
  // The copy must be taken before the file is cut, as it is what repairs the folder later.
  fs::copy_file(file, sound);
  fs::resize_file(file, fs::file_size(file) - 100);
  responder_->Expect(u"翻訳データ(\\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\qxcdicp.dic)が壊れているか、読めません。翻訳できません。",
                     u"翻訳", platform::kMbIconExclamation, platform::kIdOk);
  Engine();
  for (int request = 0; request < 2; ++request) {
    Reply reply;
    EXPECT_FALSE(engine_->TranslateRequest(u"髪", reply.chinese, reply.pinyin));
  }
  EXPECT_EQ(responder_->Shown().size(), 1u);
  // Replaces the cut file under its own name; the same engine object must notice this without a
  // restart.
  fs::rename(sound, file);
  Reply reply;
  EXPECT_TRUE(engine_->TranslateRequest(u"髪", reply.chinese, reply.pinyin));
  EXPECT_EQ(reply.chinese, u"头发");
  EXPECT_TRUE(responder_->Failures().empty());
}

TEST_F(PipelineTest, CardPutBackWithNewFilesReopensTheAnalyserWithoutAMessage) {
  Engine();
  ASSERT_EQ(Translate(u"髪").chinese, u"头发");
  const int initsBefore = counters_.parserInits;
  const fs::path data = testing::DataFolderOf(device_);
  // The copy has the same names and contents but consists of new files, so the path alone cannot
  // tell the engine that the folder was exchanged.
  fs::copy(data, data.parent_path() / "copy", fs::copy_options::recursive);
  fs::remove_all(data);
  fs::rename(data.parent_path() / "copy", data);
  EXPECT_EQ(Translate(u"髪").chinese, u"头发");
  EXPECT_EQ(counters_.parserInits, initsBefore + 1);
  EXPECT_EQ(Translate(u"髪").chinese, u"头发");
  // The second request finds the folder unchanged and must not load the analyser again.
  EXPECT_EQ(counters_.parserInits, initsBefore + 1);
  ExpectNoBoxes();
}

TEST_F(PipelineTest, MissingCheckFileDoesNotReloadTheAnalyserForEveryLine) {
  fs::remove(testing::DataFolderOf(device_) / "jctrans.dat");
  responder_->Expect(u"日中翻訳チェックファイルを開けませんでした。", u"翻訳", platform::kMbOk, platform::kIdOk);
  Engine();
  EXPECT_EQ(Translate(u"髪\r\n髪\r\n髪").chinese, u"头发\r\n头发\r\n头发");
  // The single Init is the one from start-up: a check file that is absent from the beginning must
  // not be taken for an exchanged card on each line.
  EXPECT_EQ(counters_.parserInits, 1);
  EXPECT_TRUE(responder_->Failures().empty());
}

TEST_F(PipelineTest, QuitWhileARequestRunsEndsItWithWhatItHas) {
  Engine();
  // The quit comes after the first of three sentences, and the text finished by then is returned
  // rather than thrown away.
  counters_.pumpsBeforeQuit = 1;
  EXPECT_EQ(Translate(u"髪。髪。髪").chinese, u"头发");
}

TEST_F(PipelineTest, RequestsAfterShutDownAreRefused) {
  Engine();
  engine_->Shutdown();
  const int transfers = counters_.transfers;
  const Reply reply = Translate(u"髪");
  EXPECT_TRUE(reply.chinese.empty());
  EXPECT_EQ(counters_.transfers, transfers);
  // Filled beforehand to show that a refused line leaves the caller's text untouched.
  std::u16string line = u"kept";
  EXPECT_EQ(engine_->TranslateLineJc("abc", line), -1);
  EXPECT_EQ(line, u"kept");
}

TEST(DefaultStagesTest, InstallTheExpressionRulesAsTheTransfersSecondPhase) {
  transfer::testing::ScopedPhases phases;
  // Cleared first, so the pointer found below can only have been set by the DefaultStages() call,
  // whose returned stages are not needed here.
  phases.Set(&transfer::TransferPhases::expressions, nullptr);
  DefaultStages();
  EXPECT_EQ(transfer::InstalledPhases().expressions, &rules::RunExpressionRules);
}

}  // namespace
}  // namespace karavel::tolvane
