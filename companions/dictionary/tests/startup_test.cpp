/*
 * Runs the dictionary program's start-up on a temporary device, with a double in place of its
 * dialog. The app checks for the dictionary folder, settles its options and paths, and then asks
 * the factory it was given for a dialog. The double notes what it finds and ends at once, so the
 * app's Run returns, and the fixture copies the app's values before the app is destroyed. The card
 * and any stored option must be set up before the run.
 */
#include "karavel/companions/dictionary/dictionary_app.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "karavel/platform/codepage.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/resources.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::companions {
namespace {

// Stands in for the dictionary dialog: takes what start-up set and ends at once.
class DialogDouble : public ui::Dialog {
 public:
  // The second argument refers to a pointer in the fixture's Run; it stays null unless the dialog
  // is really initialised.
  DialogDouble(DictionaryApp& app, DictionaryApp*& seen) : ui::Dialog(app.ui, 102, u"double"), app_(app), seen_(seen) {}
  bool OnInitDialog() override {
    seen_ = &app_;
    fontSize = app_.fontSize;
    EndDialog(ui::kIdOk);
    return true;
  }
  // Static because the tests read it after the dialog and the app are gone. It keeps the value of
  // the last run.
  static inline int fontSize = 0;

 private:
  DictionaryApp& app_;
  DictionaryApp*& seen_;
};

class GlosselStartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::UseBuiltResources();
    platform::SetProgramName(u"Glossel.exe");
    platform::SetMessageBoxResponder(responder_);
  }
  void TearDown() override {
    EXPECT_TRUE(responder_->Failures().empty()) << responder_->Failures().front();
    platform::SetMessageBoxResponder(nullptr);
    platform::SetProgramName(u"");
    platform::SetResourceFolder({});
  }
  // Writing a file creates the folders above it. Start-up is content with the folder; no
  // dictionary file is needed for the dialog to run.
  void WithCard() { device_.WriteFsFile("Storage Card/Quilmera/Karavel/PekkaroDic/.keep", ""); }
  // Runs Glossel; the values it started with, or nullptr when its dialog never ran.
  bool Run() {
    DictionaryApp* seen = nullptr;
    DictionaryApp app(ui_, [&seen](DictionaryApp& a) { return std::make_unique<DialogDouble>(a, seen); });
    // The exit code is 0 in both cases, so only the pointer tells whether the dialog ran.
    EXPECT_EQ(app.Run(), 0);
    if (seen) {
      background = app.backgroundChoice;
      base = app.dictionaryBase;
      history = app.historyFile;
      posLoaded = static_cast<std::size_t>(app.partsOfSpeech.group_count);
    }
    return seen != nullptr;
  }
  static std::string OptionText(std::u16string_view name) {
    platform::RegistryKey key;
    if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk) return "-";
    char16_t buffer[8] = {};
    std::uint32_t size = sizeof buffer;
    if (key.QueryValue(name, nullptr, buffer, &size) != platform::kRegOk) return "-";
    // The size comes back in bytes and includes the terminator: a stored "L" is 4 bytes and gives
    // two characters, the second a zero. A missing key or value gives "-".
    return Utf16ToUtf8(std::u16string(buffer, size / 2));
  }
  void SetFSize(std::u16string_view text) {
    platform::RegistryKey key;
    platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key);
    std::u16string bytes(text);
    // The terminator is stored and counted, as registry strings are: "S" goes in as 4 bytes.
    bytes.push_back(u'\0');
    key.SetValue(u"fSize", platform::kRegSz, bytes.data(), static_cast<std::uint32_t>(bytes.size() * 2));
  }

  platform::testing::ScopedDevice device_;
  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
  ui::UiThread ui_;
  // No run has set it while it is -1.
  std::int32_t background = -1;
  std::u16string base, history;
  std::size_t posLoaded = 0;
};

TEST_F(GlosselStartUp, WithoutACardItsOwnMessageShowsAndNoDialogRuns) {
  responder_->Expect(u"辞書が見つかりません。\n\\Quilmera\\Karavel\\PekkaroDicフォルダのあるメモリカードをセットしてください。",
                     u"Tolvane Pekkaro V2", platform::kMbOk | platform::kMbIconExclamation, platform::kIdOk);
  EXPECT_FALSE(Run());
  EXPECT_EQ(responder_->Beeps(), std::vector<unsigned>{platform::kMbIconExclamation});
}

TEST_F(GlosselStartUp, AFreshRegistryGetsGlosselsDefaultsAndTheDictionaryPaths) {
  WithCard();
  ASSERT_TRUE(Run());
  EXPECT_EQ(DialogDouble::fontSize, 20);
  EXPECT_EQ(background, 3);
  EXPECT_EQ(OptionText(u"fSize"), std::string("L\0", 2));
  EXPECT_EQ(OptionText(u"Sprakelspd"), "-") << "not Glossel's";
  EXPECT_EQ(base, u"\\Storage Card\\Quilmera\\Karavel\\PekkaroDic\\JCMAIN");
  EXPECT_EQ(history, u"\\Storage Card\\Quilmera\\Karavel\\PekkaroDic\\HISTORY.txt");
  EXPECT_GT(posLoaded, 0u) << "the grammar tables come from the resources";
}

TEST_F(GlosselStartUp, TheFontSizeComesFromFSizeWhichIsNeverWrittenBack) {
  WithCard();
  struct Case {
    std::u16string_view stored;
    int fontSize;
  } cases[] = {{u"S", 12}, {u"M", 16}, {u"L", 20}, {u"s", 20}, {u"", 20}};
  for (const Case& c : cases) {
    SetFSize(c.stored);
    ASSERT_TRUE(Run());
    EXPECT_EQ(DialogDouble::fontSize, c.fontSize) << Utf16ToUtf8(c.stored);
    // The stored text must survive even where the fallback was used: "s" is still "s" and has not
    // become "L".
    EXPECT_EQ(OptionText(u"fSize"), Utf16ToUtf8(c.stored) + std::string(1, '\0'));
  }
}

}  // namespace
}  // namespace karavel::companions
