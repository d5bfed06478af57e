// What wendrick saves of the phrases, over a device copy of the built phrase book: a save that
// cannot be written loses nothing that was saved and is tried again, and damaged files are
// reported at start-up and never written over.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <thread>
#include <vector>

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

// Searches `query` (one hit), opens the hit and adds it to the favourites; back at the main menu.
bool RegisterHit(ui::Driver& d, const std::string& query) {
  if (!d.Press(kButtonSearch)["ok"].AsBool()) return false;
  d.Type(kSearchBox, query);
  d.Press(kSearchButton);
  const std::string list = Document(d);
  const auto start = list.find("href=\"S_");
  if (start == std::string::npos) return false;
  d.Link(list.substr(start + 6, list.find('"', start + 6) - start - 6));
  d.Link("R_");
  d.Answer(ui::kIdOk);
  return d.Key(ui::kVkReturn)["ok"].AsBool();
}

// The favourites as the program shows them: the marks of `marks` in their order on the page.
std::vector<std::string> ShownFavourites(ui::Driver& d, const std::vector<std::string>& marks) {
  d.Press(kButtonFavourites);
  const std::string page = Document(d);
  std::vector<std::pair<std::size_t, std::string>> at;
  for (const auto& mark : marks) {
    if (auto p = page.find(mark); p != std::string::npos) at.emplace_back(p, mark);
  }
  std::sort(at.begin(), at.end());
  d.Key(ui::kVkReturn);
  std::vector<std::string> order;
  for (const auto& [p, mark] : at) order.push_back(mark);
  return order;
}

// Killed at random moments while it registers favourites and saves after each: every restart opens
// whole files without a word, and shows the favourites of the last save that finished (or of the
// one the kill cut short, when its files were already written).
TEST(WendrickSaving, AProgramKilledWhileSavingLosesNoFinishedSave) {
  ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  struct Query {
    std::string typed, mark;  // mark: how the phrase shows on the favourites page
  };
  const Query queries[] = {{"駅 どこ", "駅はどこですか？"}, {"切符", "までの切符を下さい"}, {"コーラ", "をください"}};
  std::vector<std::string> marks;
  for (const auto& q : queries) marks.push_back(q.mark);
  std::vector<std::string> saved;     // favourites of the last finished save, newest first
  std::vector<std::string> inFlight;  // those of the save under way when the program was killed
  std::mt19937 random(20261215);
  int next = 0;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    auto d = StartWendrick(device);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate) << d->Top().Dump();
    const std::vector<std::string> shown = ShownFavourites(*d, marks);
    auto join = [](const std::vector<std::string>& v) {
      std::string out;
      for (const auto& m : v) out += m + " / ";
      return out;
    };
    EXPECT_TRUE(shown == saved || shown == inFlight)
        << "shown " << join(shown) << "\nsaved " << join(saved) << "\nin flight " << join(inFlight);
    saved = shown;
    std::thread killer([pid = d->pid(), wait = std::uniform_int_distribution<int>(20, 250)(random)] {
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
      ::kill(pid, SIGKILL);
    });
    for (;;) {
      const Query& q = queries[next % 3];
      inFlight = saved;
      std::erase(inFlight, q.mark);
      inFlight.insert(inFlight.begin(), q.mark);
      if (!RegisterHit(*d, q.typed)) break;
      // The OK key minimises and saves; the answer to the next request comes after the save.
      if (!d->Key(ui::kVkReturn)["ok"].AsBool() || !d->Restore()["ok"].AsBool()) break;
      saved = inFlight;
      ++next;
    }
    killer.join();
    d->WaitExit(std::chrono::seconds(10));
  }
}

}  // namespace
}  // namespace karavel::phrasebook
