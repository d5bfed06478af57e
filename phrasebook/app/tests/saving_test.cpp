// What wendrick saves of the phrases, over a device copy of the built phrase book: a save that
// cannot be written loses nothing that was saved and is tried again, and damaged files are
// reported at start-up and never written over.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <thread>
#include <vector>

#include "built_phrase_book.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/app/texts.h"
#include "karavel/platform/files.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/window.h"
#include "karavel/platform/write_faults.h"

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

std::string BoxText(ui::Driver& d) {
  const ui::Json top = d.Top();
  return top["kind"].AsString() == "messagebox" ? top["text"].AsString() : "(no box)";
}

const std::u16string kHistory = std::u16string(testing::kDataPath) + u"k_history.txt";

// Searches `query` and goes back to the main menu: the query joins the search history, unsaved.
void Search(ui::Driver& d, const std::string& query) {
  d.Press(kButtonSearch);
  d.Type(kSearchBox, query);
  d.Press(kSearchButton);
  d.Key(ui::kVkReturn);
  ASSERT_EQ(d.Top()["template"].AsInt(), kMainMenuTemplate);
}

bool HistoryHolds(const std::string& query) {
  const auto bytes = platform::ReadFileBytes(kHistory);
  return bytes && Utf16ToUtf8(DecodeUtf16Le(*bytes).text).find(query) != std::string::npos;
}

struct CardFault {
  const char* name;
  platform::WriteFault fault;
};
class WendrickOnAFaultyCard : public ::testing::TestWithParam<CardFault> {};

// On a full or write-protected card nothing is said to be registered or saved that is not on the
// card; what could not be written stays, is tried again by every later save, and is on the card
// once the card takes it.
TEST_P(WendrickOnAFaultyCard, SaysWhatWasNotSavedAndKeepsItForTheNextSave) {
  ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  const auto before = platform::ReadFileBytes(kPhrases);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate);
  platform::SetWriteFault("fs/Storage Card", GetParam().fault);

  Search(*d, "切符");
  d->Press(kButtonFrequent);
  const std::string list = Document(*d);
  const auto at = list.find("駅はどこですか？");
  ASSERT_NE(at, std::string::npos) << list;
  const auto start = list.rfind("href=\"S_", at) + 6;
  d->Link(list.substr(start, list.find('"', start) - start));
  d->Link("R_");
  EXPECT_EQ(BoxText(*d), Utf16ToUtf8(texts::kFavouriteNotSaved));
  d->Answer(ui::kIdOk);
  d->Key(ui::kVkReturn);
  EXPECT_EQ(FavouriteField(), u"-1");
  EXPECT_EQ(platform::ReadFileBytes(kPhrases), before);

  d->Key(ui::kVkReturn);  // the OK key's save
  EXPECT_EQ(BoxText(*d), Utf16ToUtf8(texts::kChangesNotSaved));
  d->Answer(ui::kIdOk);
  d->Restore();
  d->Menu(kMenuExit);
  d->Answer(ui::kIdOk);  // "ウェンドリックを終了しますか?"
  EXPECT_EQ(BoxText(*d), Utf16ToUtf8(texts::kExitWithoutSaving));
  d->Answer(ui::kIdCancel);  // stays, with everything unsaved
  ASSERT_TRUE(d->running());
  EXPECT_FALSE(HistoryHolds("切符"));

  platform::SetWriteFault("fs/Storage Card", platform::WriteFault::None);
  Exit(*d);
  EXPECT_EQ(FavouriteField(), u"1");
  EXPECT_EQ(platform::ReadFileBytes(kBackup), platform::ReadFileBytes(kPhrases));
  EXPECT_TRUE(HistoryHolds("切符"));
}

INSTANTIATE_TEST_SUITE_P(Cards, WendrickOnAFaultyCard,
                         ::testing::Values(CardFault{"Full", platform::WriteFault::Full},
                                           CardFault{"ReadOnly", platform::WriteFault::ReadOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WendrickSaving, AFavouriteIsSaidRegisteredOnceItIsOnTheCard) {
  ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  RegisterStationPhrase(*d);  // answers the box
  EXPECT_EQ(FavouriteField(), u"1");
  EXPECT_EQ(platform::ReadFileBytes(kBackup), platform::ReadFileBytes(kPhrases));
}

TEST(WendrickSaving, AReadOnlyBackupFailsTheSaveAndTheNextSaveTriesAgain) {
  ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  ASSERT_TRUE(platform::SetReadOnly(kBackup, true));
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  RegisterStationPhrase(*d);
  EXPECT_EQ(FavouriteField(), u"-1");
  d->Key(ui::kVkReturn);  // the OK key tries again, and says it failed
  EXPECT_EQ(BoxText(*d), Utf16ToUtf8(texts::kChangesNotSaved));
  d->Answer(ui::kIdOk);
  d->Restore();
  EXPECT_EQ(FavouriteField(), u"-1");
  ASSERT_TRUE(platform::SetReadOnly(kBackup, false));
  Exit(*d);  // still unsaved: the exit saves it
  EXPECT_EQ(FavouriteField(), u"1");
  EXPECT_EQ(platform::ReadFileBytes(kBackup), platform::ReadFileBytes(kPhrases));
}

// A script switch would load the other script's data over what could not be saved: it waits.
TEST(WendrickSaving, AScriptSwitchWaitsForWhatCouldNotBeSaved) {
  ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  Search(*d, "切符");
  platform::SetWriteFault("fs/Storage Card", platform::WriteFault::Full);
  d->Menu(kMenuTraditional);
  d->Answer(ui::kIdOk);
  EXPECT_EQ(BoxText(*d), Utf16ToUtf8(texts::kChangesNotSaved));
  d->Answer(ui::kIdOk);
  platform::SetWriteFault("fs/Storage Card", platform::WriteFault::None);
  d->Menu(kMenuTraditional);
  d->Answer(ui::kIdOk);
  EXPECT_TRUE(HistoryHolds("切符"));
}

// The colour setting is written to the registry at once; a registry that does not take it says so.
TEST(WendrickSaving, AColourTheRegistryDoesNotTakeIsReported) {
  ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  ASSERT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate);  // its settings are read (and made)
  platform::SetWriteFault("registry", platform::WriteFault::ReadOnly);
  d->Menu(kMenuBlue);
  const ui::Json box = d->Top();
  EXPECT_EQ(box["kind"].AsString(), "messagebox");
  EXPECT_EQ(box["caption"].AsString(), "Error19");
  EXPECT_EQ(box["text"].AsString(), "The media is write protected.");
  d->Answer(ui::kIdOk);
}

// A damaged phrase file whose backup is damaged too gives way to the reset copy, and the user is
// told; without a sound reset copy what could be read is shown and never written over.
TEST(WendrickSaving, DamagedPhraseFilesFallBackToTheResetCopyOrAreNeverWrittenOver) {
  for (bool withResetCopy : {true, false}) {
    SCOPED_TRACE(withResetCopy);
    ScopedDevice device;
    testing::WriteBuiltPhraseBook(device);
    if (!withResetCopy) std::filesystem::remove(device.Fs() / testing::kProduct / "Data/k_文例r.txt");
    std::string cut = *platform::ReadFileBytes(kPhrases);
    cut.resize(cut.size() / 2 + 1);  // cut short, an odd byte count
    const std::string noise("\x13\x9f\xff\x00\x42\x7a\x01\xd8\x00\x0a", 10);
    device.WriteFsFile("Storage Card/Quilmera/Karavel/Data/k_文例.txt", cut);
    device.WriteFsFile("Storage Card/Quilmera/Karavel/Data/k_文例b.txt", noise);
    auto d = StartWendrick(device);
    ASSERT_TRUE(d);
    const ui::Json box = d->Top();
    EXPECT_EQ(box["kind"].AsString(), "messagebox");
    EXPECT_EQ(box["text"].AsString(),
              Utf16ToUtf8(withResetCopy ? texts::kPhrasesFromResetCopy : texts::kDamagedPhraseFile));
    EXPECT_EQ(box["icon"].AsString(), "exclamation");
    d->Answer(ui::kIdOk);
    RegisterStationPhrase(*d);
    Exit(*d);
    if (withResetCopy) {
      EXPECT_EQ(FavouriteField(), u"1");
      EXPECT_EQ(platform::ReadFileBytes(kBackup), platform::ReadFileBytes(kPhrases));
    } else {
      EXPECT_EQ(platform::ReadFileBytes(kPhrases), cut);
      EXPECT_EQ(platform::ReadFileBytes(kBackup), noise);
    }
  }
}

// A phrase file changed since the program wrote it (one character, still a whole file) is not
// shown as it is: the backup, which matches its checksum, is; so is a changed search history.
TEST(WendrickSaving, AFileThatIsNotWhatWasWrittenIsReplacedAndSaid) {
  ScopedDevice device;
  testing::WriteBuiltPhraseBook(device);
  {
    auto d = StartWendrick(device);
    ASSERT_TRUE(d);
    Search(*d, "切符");
    RegisterStationPhrase(*d);
    Exit(*d);
  }
  ASSERT_TRUE(HistoryHolds("切符"));
  for (const char* name : {"k_文例.txt", "k_history.txt"}) {
    const std::filesystem::path file = device.Fs() / testing::kProduct / "Data" / name;
    std::string bytes = *platform::ReadFileBytes(std::u16string(testing::kDataPath) + Utf8ToUtf16(name));
    bytes[bytes.size() / 2 & ~std::size_t{1}] ^= 0x01;  // one character becomes another
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
  auto d = StartWendrick(device);
  ASSERT_TRUE(d);
  EXPECT_EQ(BoxText(*d), Utf16ToUtf8(texts::kPhrasesFromBackup));
  d->Answer(ui::kIdOk);
  EXPECT_EQ(BoxText(*d), Utf16ToUtf8(texts::kHistoryDamaged));
  d->Answer(ui::kIdOk);
  EXPECT_EQ(FavouriteField(), u"1");
  EXPECT_EQ(platform::ReadFileBytes(kBackup), platform::ReadFileBytes(kPhrases));
  d->Press(kButtonFavourites);
  EXPECT_NE(Document(*d).find("駅はどこですか？"), std::string::npos);
}

// A program whose front end goes away, or that is asked to stop, leaves through its exit path:
// what was not saved is saved, whatever box was open is answered with its cautious answer.
TEST(WendrickSaving, AnEndedSessionSavesWhatChanged) {
  enum class End { FrontEndGone, Interrupted, StoppedDuringAQuestion };
  for (End end : {End::FrontEndGone, End::Interrupted, End::StoppedDuringAQuestion}) {
    SCOPED_TRACE(static_cast<int>(end));
    ScopedDevice device;
    testing::WriteBuiltPhraseBook(device);
    auto d = StartWendrick(device);
    ASSERT_TRUE(d);
    Search(*d, "切符");
    const int pid = d->pid();
    if (end == End::FrontEndGone) {
      d.reset();  // the socket closes; the driver waits for the program to end
      EXPECT_NE(::kill(pid, 0), 0);
    } else {
      if (end == End::StoppedDuringAQuestion) {
        d->Menu(kMenuExit);
        ASSERT_EQ(d->Top()["kind"].AsString(), "messagebox");
      }
      ::kill(pid, end == End::Interrupted ? SIGINT : SIGTERM);
      EXPECT_EQ(d->WaitExit(std::chrono::seconds(20)), 0);
    }
    EXPECT_TRUE(HistoryHolds("切符"));
    EXPECT_TRUE(platform::FindWindows(u"Dialog", kCaption).empty());
  }
}

const std::filesystem::path kOptionKeyFile = "registry/HKLM/SOFTWARE/Quilmera/Karavel/Option/values.reg";

std::vector<std::filesystem::path> SetAsideFiles(const ScopedDevice& device) {
  std::vector<std::filesystem::path> found;
  for (const auto& entry : std::filesystem::directory_iterator(device.Root() / kOptionKeyFile.parent_path())) {
    if (entry.path().filename().string().starts_with("values.reg.damaged-")) found.push_back(entry.path());
  }
  return found;
}

// A settings file cut short is not an empty key: it is kept aside, the user hears of it once, the
// defaults are used, and nothing is written under its name until the user changes a setting.
TEST(WendrickSettings, ADamagedSettingsFileIsKeptAsideAndToldOnce) {
  for (const std::string& damaged : {std::string(), std::string("#"), std::string("# Registry key S")}) {
    SCOPED_TRACE(damaged.size());
    ScopedDevice device;
    testing::WriteBuiltPhraseBook(device);
    ASSERT_EQ(platform::SeedRegistry("[HKLM\\SOFTWARE\\Quilmera\\Karavel\\Option]\n"
                                     "sz Name_J = 715c30750000 ; \"山田\"\n",
                                     nullptr),
              platform::kRegOk);
    std::ofstream(device.Root() / kOptionKeyFile, std::ios::binary | std::ios::trunc) << damaged;
    {
      auto d = StartWendrick(device);
      ASSERT_TRUE(d);
      EXPECT_EQ(BoxText(*d), Utf16ToUtf8(texts::kSettingsSetAside));
      d->Answer(ui::kIdOk);
      Exit(*d);
    }
    const auto aside = SetAsideFiles(device);
    ASSERT_EQ(aside.size(), 1u);
    std::ifstream in(aside.front(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), damaged);
    EXPECT_FALSE(std::filesystem::exists(device.Root() / kOptionKeyFile));

    auto d = StartWendrick(device);  // told once: the next start is quiet
    ASSERT_TRUE(d);
    EXPECT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate) << d->Top().Dump();
    d->Menu(kMenuBlue);
    EXPECT_TRUE(std::filesystem::exists(device.Root() / kOptionKeyFile));
    EXPECT_EQ(SetAsideFiles(device).size(), 1u);
  }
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
