// The damage suite: every shipped and user-written file of a copy of the demo device as the build
// installs it, damaged in each of ten ways. For each, the programs either refuse it or recover from
// it with a message; none shows different content without a word.
//
// Shipped data is checked at start against its manifest by each program (the engine, the speech
// server, the phrase book), so every damage of it is put to that check; the phrase book is started
// on one damage of each of its own shipped files. The files the user writes are each started on
// with all ten damages. scripts/damage-suite runs this suite alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "installed_demo_device.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/manifest.h"

namespace karavel::phrasebook {
namespace {

namespace fs = std::filesystem;
using testing::InstalledDemoDevice;

const fs::path kProduct = "Storage Card/Quilmera/Karavel";

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// The ten damages; `other` is another file of the same folder, for the swap.
struct Damage {
  const char* name;
  std::function<std::string(std::string, const std::string& other)> apply;
};

const std::vector<Damage>& Damages() {
  static const std::vector<Damage> damages = {
      {"cut to half", [](std::string b, const std::string&) { return b.substr(0, b.size() / 2); }},
      {"cut by one byte", [](std::string b, const std::string&) { return b.substr(0, b.empty() ? 0 : b.size() - 1); }},
      {"emptied", [](std::string, const std::string&) { return std::string(); }},
      {"a 4 KB block zeroed", [](std::string b, const std::string&) {
         const std::size_t at = b.size() / 3;
         std::fill(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(std::min(b.size(), at + 4096)), '\0');
         return b.find_first_not_of('\0') == std::string::npos ? b + '\x01' : b;
       }},
      {"its head zeroed", [](std::string b, const std::string&) {
         const bool zero = b.substr(0, 64).find_first_not_of('\0') == std::string::npos;
         std::fill_n(b.begin(), std::min<std::size_t>(b.size(), 64), zero ? '\x7f' : '\0');
         return b;
       }},
      {"a bit flipped in the middle", [](std::string b, const std::string&) {
         if (!b.empty()) b[b.size() / 2] ^= 0x04;
         return b;
       }},
      {"the last bit flipped", [](std::string b, const std::string&) {
         if (!b.empty()) b.back() ^= 0x01;
         return b;
       }},
      {"a byte added", [](std::string b, const std::string&) { return b + '\n'; }},
      {"swapped with another file", [](std::string b, const std::string& other) { return other != b ? other : b + "x"; }},
      {"its halves swapped", [](std::string b, const std::string&) {
         const std::string swapped = b.substr(b.size() / 2) + b.substr(0, b.size() / 2);
         return swapped != b ? swapped : b + "y";
       }},
  };
  return damages;
}

std::string Document(ui::Driver& d) {
  for (const auto& c : d.Top()["controls"].AsArray()) {
    if (c["id"].AsInt() == kHtmlViewId) return c["document"].AsString();
  }
  return "";
}

// What the phrase book shows of the user's data: the favourites page and the search history.
std::string UserView(ui::Driver& d) {
  d.Press(kButtonFavourites);
  std::string view = Document(d);
  d.Key(ui::kVkReturn);
  d.Press(kButtonSearch);
  for (const auto& c : d.Top()["controls"].AsArray()) {
    if (c["id"].AsInt() == kSearchBox) view += "\nhistory: " + c["items"].Dump();
  }
  d.Key(ui::kVkReturn);
  return view;
}

class DamageSuite : public ::testing::Test {
 protected:
  fs::path Product() const { return demo_.device().Fs() / kProduct; }

  // The shipped files of a folder: those its manifest lists.
  std::vector<std::string> Shipped(const fs::path& folder) const {
    std::vector<std::string> files;
    std::istringstream lines(ReadAll(folder / platform::kManifestName));
    std::string line;
    while (std::getline(lines, line)) {
      if (line.empty() || line[0] == '#') continue;
      files.push_back(line.substr(line.find(' ', line.find(' ') + 1) + 1));
    }
    return files;
  }

  InstalledDemoDevice demo_;
};

// Every damage of every shipped file fails the check the programs run at start, which names it by
// its device path.
TEST_F(DamageSuite, EveryDamageOfShippedDataIsRefusedAtStart) {
  int checked = 0;
  for (const char* folderName : {"Pekkarodic", "ChTTSData", "Data"}) {
    const fs::path folder = Product() / folderName;
    const std::u16string deviceFolder = u"\\Storage Card\\Quilmera\\Karavel\\" + Utf8ToUtf16(folderName) + u"\\";
    const std::vector<std::string> files = Shipped(folder);
    ASSERT_FALSE(files.empty()) << folderName << " has no manifest";
    ASSERT_EQ(platform::FirstDamagedDeviceFile(deviceFolder), std::nullopt) << folderName;
    for (std::size_t f = 0; f < files.size(); ++f) {
      const fs::path file = folder / files[f];
      const std::string whole = ReadAll(file);
      const std::string other = files.size() > 1 ? ReadAll(folder / files[(f + 1) % files.size()]) : "";
      for (const Damage& damage : Damages()) {
        SCOPED_TRACE(files[f] + ": " + damage.name);
        const std::string damaged = damage.apply(whole, other);
        ASSERT_NE(damaged, whole);
        WriteAll(file, damaged);
        const auto found = platform::FirstDamagedDeviceFile(deviceFolder);
        std::string devicePath = files[f];
        std::replace(devicePath.begin(), devicePath.end(), '/', '\\');
        EXPECT_EQ(found, deviceFolder + Utf8ToUtf16(devicePath));
        ++checked;
      }
      WriteAll(file, whole);
    }
  }
  EXPECT_GE(checked, 10 * 14);
}

// The phrase book started on a damaged file of its own shipped data refuses it by its device path.
TEST_F(DamageSuite, ThePhraseBookRefusesItsDamagedShippedData) {
  const fs::path data = Product() / "Data";
  const std::vector<std::string> files = Shipped(data);
  for (std::size_t f = 0; f < files.size(); ++f) {
    const Damage& damage = Damages()[(3 * f + 1) % Damages().size()];  // a different damage for each file
    SCOPED_TRACE(files[f] + ": " + damage.name);
    const std::string whole = ReadAll(data / files[f]);
    WriteAll(data / files[f], damage.apply(whole, ReadAll(data / files[(f + 1) % files.size()])));
    auto d = demo_.StartWendrick();
    ASSERT_TRUE(d);
    const ui::Json top = d->Top();
    EXPECT_EQ(top["kind"].AsString(), "messagebox");
    EXPECT_NE(top["text"].AsString().find("\\Data\\" + files[f] + ")"), std::string::npos) << top["text"].AsString();
    d->Answer(ui::kIdOk);
    EXPECT_EQ(d->WaitExit(std::chrono::seconds(20)), 1);
    WriteAll(data / files[f], whole);
  }
}

// The files the user writes, each damaged in every way: the phrase book says what it recovered
// from, or shows exactly what was saved.
TEST_F(DamageSuite, DamagedUserFilesAreRecoveredWithAMessageOrShownUnchanged) {
  const fs::path data = Product() / "Data";
  {
    // The user's own data: a search and a favourite, saved (with their checksums) at the exit.
    auto d = demo_.StartWendrick();
    ASSERT_TRUE(d);
    d->Press(kButtonSearch);
    d->Type(kSearchBox, "駅");
    d->Press(kSearchButton);
    const std::string list = Document(*d);
    const auto start = list.find("href=\"S_");
    ASSERT_NE(start, std::string::npos) << list;
    d->Link(list.substr(start + 6, list.find('"', start + 6) - start - 6));
    d->Link("R_");
    d->Answer(ui::kIdOk);
    d->Key(ui::kVkReturn);
    d->Menu(kMenuExit);
    d->Answer(ui::kIdOk);
    ASSERT_EQ(d->WaitExit(std::chrono::seconds(20)), 0);
  }
  std::map<std::string, std::string> pristine;
  for (const auto& entry : fs::directory_iterator(data)) {
    if (entry.is_regular_file()) pristine[entry.path().filename().string()] = ReadAll(entry.path());
  }
  auto restore = [&] {
    for (const auto& [name, bytes] : pristine) WriteAll(data / name, bytes);
  };
  std::string baseline;
  {
    auto d = demo_.StartWendrick();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate) << d->Top().Dump();
    baseline = UserView(*d);
    ASSERT_NE(baseline.find("history: [\""), std::string::npos) << baseline;
  }
  int told = 0;
  for (const char* name : {"k_文例.txt", "k_文例b.txt", "k_history.txt"}) {
    ASSERT_TRUE(pristine.count(name)) << name;
    for (const Damage& damage : Damages()) {
      SCOPED_TRACE(std::string(name) + ": " + damage.name);
      restore();
      WriteAll(data / name, damage.apply(pristine[name], pristine["k_文例r.txt"]));
      auto d = demo_.StartWendrick();
      ASSERT_TRUE(d);
      if (d->Top()["kind"].AsString() == "messagebox") {
        EXPECT_FALSE(d->Top()["text"].AsString().empty());
        while (d->Top()["kind"].AsString() == "messagebox") d->Answer(ui::kIdOk);
        ++told;
        continue;
      }
      EXPECT_EQ(UserView(*d), baseline) << "changed without a word";
    }
  }
  restore();
  EXPECT_GE(told, 20) << "the phrase file and the history are never taken damaged";
}

}  // namespace
}  // namespace karavel::phrasebook
