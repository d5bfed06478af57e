// What wendrick saves of the phrases, over a device copy of the built phrase book: a save that
// cannot be written loses nothing that was saved and is tried again, and damaged files are
// reported at start-up and never written over.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>

#include "built_phrase_book.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/app/texts.h"
#include "karavel/platform/files.h"

namespace karavel::phrasebook {
namespace {

using platform::testing::ScopedDevice;
using testing::StartWendrick;

const std::u16string kPhrases = std::u16string(testing::kDataPath) + u"k_文例.txt";
const std::u16string kBackup = std::u16string(testing::kDataPath) + u"k_文例b.txt";

std::string Document(ui::Driver& d) {
  for (const auto& c : d.Top()["controls"].AsArray()) {
    if (c["id"].AsInt() == kHtmlViewId) return c["document"].AsString();
  }
  return "";
}

// Adds the frequent phrase 駅はどこですか？ to the favourites and goes back to the main menu.
void RegisterStationPhrase(ui::Driver& d) {
  d.Press(kButtonFrequent);
  const std::string list = Document(d);
  const auto at = list.find("駅はどこですか？");
  ASSERT_NE(at, std::string::npos) << list;
  const auto start = list.rfind("href=\"S_", at) + 6;
  d.Link(list.substr(start, list.find('"', start) - start));
  d.Link("R_");
  d.Answer(ui::kIdOk);
  d.Key(ui::kVkReturn);
  ASSERT_EQ(d.Top()["template"].AsInt(), kMainMenuTemplate);
}

std::u16string FavouriteField() {
  const auto fields = testing::PhraseLineFields(u"k_文例.txt", u"駅はどこですか？");
  return fields.size() > 7 ? fields[7] : u"(missing)";
}

void Exit(ui::Driver& d) {
  d.Menu(kMenuExit);
  d.Answer(ui::kIdOk);
  EXPECT_EQ(d.WaitExit(std::chrono::seconds(10)), 0);
}

TEST(WendrickSaving, AReadOnlyBackupFailsTheSaveAndTheNextSaveTriesAgain) {
  ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  ASSERT_TRUE(platform::SetReadOnly(kBackup, true));
  {
    auto d = StartWendrick(device);
    ASSERT_TRUE(d);
    RegisterStationPhrase(*d);
    d->Key(ui::kVkReturn);  // the OK key saves what changed
    EXPECT_EQ(FavouriteField(), u"-1");
    ::kill(d->pid(), SIGKILL);
    d->WaitExit(std::chrono::seconds(10));
  }
  auto d = StartWendrick(device);  // the last successful save: no favourite
  ASSERT_TRUE(d);
  d->Press(kButtonFavourites);
  EXPECT_EQ(Document(*d).find("駅はどこですか？"), std::string::npos) << Document(*d);
  d->Key(ui::kVkReturn);
  RegisterStationPhrase(*d);
  d->Key(ui::kVkReturn);
  d->Restore();
  EXPECT_EQ(FavouriteField(), u"-1");
  ASSERT_TRUE(platform::SetReadOnly(kBackup, false));
  Exit(*d);  // still unsaved: the exit saves it
  EXPECT_EQ(FavouriteField(), u"1");
  EXPECT_EQ(platform::ReadFileBytes(kBackup), platform::ReadFileBytes(kPhrases));
}

TEST(WendrickSaving, DamagedPhraseFilesAreReportedAndNeverWrittenOver) {
  ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  std::string cut = *platform::ReadFileBytes(kPhrases);
  cut.resize(cut.size() / 2 + 1);  // cut short, an odd byte count
  const std::string noise("\x13\x9f\xff\x00\x42\x7a\x01\xd8\x00\x0a", 10);
  device.WriteFsFile("Storage Card/Quilmera/Karavel/Data/k_文例.txt", cut);
  device.WriteFsFile("Storage Card/Quilmera/Karavel/Data/k_文例b.txt", noise);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  const ui::Json box = d->Top();
  EXPECT_EQ(box["kind"].AsString(), "messagebox");
  EXPECT_EQ(box["text"].AsString(), Utf16ToUtf8(texts::kDamagedPhraseFile));
  EXPECT_EQ(box["icon"].AsString(), "exclamation");
  d->Answer(ui::kIdOk);
  RegisterStationPhrase(*d);
  Exit(*d);
  EXPECT_EQ(platform::ReadFileBytes(kPhrases), cut);
  EXPECT_EQ(platform::ReadFileBytes(kBackup), noise);
}

}  // namespace
}  // namespace karavel::phrasebook
