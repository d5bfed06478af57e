// Reading aloud through a recording double of the speech host: the parameters set before each
// reading, in order, and the text spoken.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/app/speech.h"
#include "karavel/platform/codepage.h"
#include "page_in_process.h"

namespace karavel::phrasebook {
namespace {

// Each call as "id=value", and "speak:<text>".
using Log = std::vector<std::string>;

class RecordingSpeech : public SpeechOutput {
 public:
  explicit RecordingSpeech(std::shared_ptr<Log> log) : log_(std::move(log)) {}
  bool Start(const std::u16string& resourceFile) override {
    log_->push_back("start:" + Utf16ToUtf8(resourceFile));
    return true;
  }
  void SetParam(std::uint32_t id, std::int32_t value) override {
    log_->push_back(std::to_string(id) + "=" + std::to_string(value));
  }
  void Speak(const std::u16string& text) override { log_->push_back("speak:" + Utf16ToUtf8(text)); }

 private:
  std::shared_ptr<Log> log_;
};

Log Reading(const std::string& speed, const std::string& text) {
  return {"257=1200", "768=0", "1284=32767", "1282=" + speed, "1283=-3642", "speak:" + text};
}

class Speech : public testing::PageInProcess {
 protected:
  void SetUp() override {
    PageInProcess::SetUp();
    prepareApp_ = [this](PhrasebookApp& app) { app.speech = std::make_unique<RecordingSpeech>(log_); };
  }
  std::shared_ptr<Log> log_ = std::make_shared<Log>();
};

TEST_F(Speech, TheReadAloudLinkSetsTheLevelsAndSpeaksThePhrasesChinese) {
  Run(kButtonFrequent, [&](PageDialog& page) {
    EXPECT_EQ(*log_, Log{"start:\\Storage Card\\Quilmera\\Karavel\\ChTTSData\\Resource.irf"});
    log_->clear();
    OnHotspot(page, u"S_" + Utf8ToUtf16(std::to_string(PhraseId(page.app().database, u"駅は"))));
    OnHotspot(page, u"V_");
    OnHotspot(page, u"V_");  // two taps, two readings in order
    Log twice = Reading("-18205", "车站在哪里？");
    const Log once = twice;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(*log_, twice);
  });
}

TEST_F(Speech, TheSpeedSettingIsKeptWithinOneToEight) {
  struct Row {
    std::uint32_t setting;
    const char* value;  // speed × 32768 / 9 − 32768, worked out by hand
  };
  const Row rows[] = {{4, "-18205"}, {8, "-3641"}, {1, "-29128"}, {0, "-29128"}, {99, "-3641"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.setting);
    PhrasebookApp app(ui_);
    prepareApp_(app);
    app.settings.speechSpeed = row.setting;
    log_->clear();
    SpeakCurrentText(app);  // before any page: an empty text
    EXPECT_EQ(*log_, Reading(row.value, ""));
  }
}

}  // namespace
}  // namespace karavel::phrasebook
