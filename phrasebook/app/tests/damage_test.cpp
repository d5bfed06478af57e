// The damage suite: every shipped and user-written file of a copy of the demo device as the build
// installs it, damaged in each of ten ways. For each, the programs either refuse it or recover from
// it with a message; none shows different content without a word.
//
// Shipped data is checked at start against its manifest by each program (the engine, the speech
// server, the phrase book), so every damage of it is put to that check; then each program is
// started for real on damaged data: the engine (through karavel_translate) on each of its data files
// and tables, the speech server (through karavel-speak) on its speech data, the phrase book on each
// of its own shipped files, each with a few of the damages, every damage used. The files the user
// writes are each started on with all ten damages. scripts/damage-suite runs this suite alone.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <thread>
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
// A program started on damaged data either ends well within this or is taken as hung.
constexpr int kProgramSeconds = 90;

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

// What a program said and gave back: its exit code, its standard output, and its standard error,
// where a program without a front end writes its message boxes.
struct ProgramRun {
  int exitCode = -1;
  std::string out, err;
};

// A message box a program showed (written to its standard error with its caption).
bool SaidSomething(const ProgramRun& run) { return run.err.find("(caption \"") != std::string::npos; }

std::string Quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// Runs a command line with a time limit (a hung program is killed and gives exit code 124 or 137).
ProgramRun RunBounded(const std::string& environment, const std::vector<std::string>& arguments, const fs::path& scratch) {
  std::string command = environment + " timeout -k 5 " + std::to_string(kProgramSeconds);
  for (const std::string& argument : arguments) command += " " + Quoted(argument);
  command += " >" + Quoted((scratch / "out").string()) + " 2>" + Quoted((scratch / "err").string());
  const int status = std::system(command.c_str());
  ProgramRun run;
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = ReadAll(scratch / "out");
  run.err = ReadAll(scratch / "err");
  // A program the command started (the engine, the speech server) may still be writing its message
  // when the command has given up on it.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (run.exitCode != 0 && !SaidSomething(run) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    run.err = ReadAll(scratch / "err");
  }
  return run;
}

// How a program met one damage: refused it with a message, recovered from it with a message, or
// gave exactly what it gives on sound data. Anything else is a silent change.
enum class Outcome { Refused, Told, Unchanged, Silent };

Outcome Judge(const ProgramRun& run, const ProgramRun& sound) {
  if (run.exitCode != 0) return SaidSomething(run) ? Outcome::Refused : Outcome::Silent;
  if (run.out == sound.out) return Outcome::Unchanged;
  return SaidSomething(run) ? Outcome::Told : Outcome::Silent;
}

struct Tally {
  int refused = 0, told = 0, unchanged = 0, silent = 0;
  void Add(Outcome outcome) {
    switch (outcome) {
      case Outcome::Refused: ++refused; break;
      case Outcome::Told: ++told; break;
      case Outcome::Unchanged: ++unchanged; break;
      case Outcome::Silent: ++silent; break;
    }
  }
  int Total() const { return refused + told + unchanged + silent; }
};

std::ostream& operator<<(std::ostream& out, const Tally& t) {
  return out << t.Total() << " runs: " << t.refused << " refused, " << t.told << " told, " << t.unchanged
             << " unchanged, " << t.silent << " silent changes";
}

// A folder of the real programs (hard links to the build's) over a copy of their resources, so
// that the engine's own tables can be damaged without touching the build's.
class ProgramCopy {
 public:
  explicit ProgramCopy(const fs::path& folder) : folder_(folder) {
    const fs::path bin = fs::path(WENDRICK_PROGRAM).parent_path();
    fs::create_directories(folder_);
    for (const auto& entry : fs::directory_iterator(bin)) {
      if (!entry.is_regular_file()) continue;
      std::error_code ec;
      fs::create_hard_link(entry.path(), folder_ / entry.path().filename(), ec);
      if (ec) fs::copy_file(entry.path(), folder_ / entry.path().filename());
    }
    fs::copy(bin / "res", folder_ / "res", fs::copy_options::recursive);
  }
  fs::path operator/(const char* program) const { return folder_ / program; }
  fs::path Resources() const { return folder_ / "res"; }

 private:
  fs::path folder_;
};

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

// The engine, started for real on each damage of its data files and of its own tables: it refuses
// the data with a message that names the file, or translates exactly as on sound data.
TEST_F(DamageSuite, TheEngineRefusesItsDamagedDataOrTranslatesUnchanged) {
  const fs::path root = demo_.device().Root();
  const ProgramCopy programs(root / "programs");
  const fs::path scratch = root / "scratch";
  fs::create_directories(scratch);
  auto translate = [&] {
    return RunBounded("", {(programs / "karavel_translate").string(), "--device", root.string(), "--raw", "--close",
                           "駅はどこですか。", "切符を二枚ください。", "この料理はあまり辛くない。", "北京駅"},
                      scratch);
  };
  const ProgramRun sound = translate();
  ASSERT_EQ(sound.exitCode, 0) << sound.out << sound.err;
  ASSERT_FALSE(SaidSomething(sound)) << sound.err;
  ASSERT_NE(sound.out.find("车站"), std::string::npos) << sound.out;

  // The engine's data files, and the tables among its resources, each folder as its manifest lists it.
  std::vector<std::pair<fs::path, std::vector<std::string>>> folders = {{Product() / "Pekkarodic", {}}};
  for (const auto& entry : fs::directory_iterator(programs.Resources())) {
    if (fs::exists(entry.path() / platform::kManifestName)) folders.push_back({entry.path(), {}});
  }
  // Each damage in turn: two for each data file, one for each table, so that every damage is used
  // on the data files alone and the run stays short (one engine start for each damaged file).
  Tally tally;
  std::string unchanged;
  std::size_t next = 0;
  for (auto& [folder, files] : folders) {
    files = Shipped(folder);
    ASSERT_FALSE(files.empty()) << folder;
    const int perFile = folder == Product() / "Pekkarodic" ? 2 : 1;
    for (std::size_t f = 0; f < files.size(); ++f) {
      const fs::path file = folder / files[f];
      const std::string whole = ReadAll(file);
      const std::string other = ReadAll(folder / files[(f + 1) % files.size()]);
      for (int k = 0; k < perFile; ++k) {
        const Damage& damage = Damages()[next++ % Damages().size()];
        SCOPED_TRACE(file.string() + ": " + damage.name);
        const std::string damaged = damage.apply(whole, other);
        ASSERT_NE(damaged, whole);
        WriteAll(file, damaged);
        const ProgramRun run = translate();
        const Outcome outcome = Judge(run, sound);
        tally.Add(outcome);
        EXPECT_NE(outcome, Outcome::Silent) << "exit " << run.exitCode << "\n" << run.out << run.err;
        if (outcome == Outcome::Refused) {
          // A data file by its device path; a table by its own name or its group's ("TEXT 165-174").
          const bool named = run.err.find(fs::path(files[f]).filename().string()) != std::string::npos ||
                             run.err.find("(" + folder.filename().string() + " ") != std::string::npos;
          EXPECT_TRUE(named) << run.err;
        }
        if (outcome == Outcome::Unchanged) unchanged += "\n  " + files[f] + ": " + damage.name;
      }
      WriteAll(file, whole);
    }
  }
  std::cout << "[ engine    ] " << tally << unchanged << "\n";
  EXPECT_EQ(tally.silent, 0);
  EXPECT_GE(tally.Total(), 2 * 10 + 14);
  EXPECT_EQ(translate().out, sound.out) << "the sound data translates again";
}

// The speech server, started for real (through karavel-speak, as the companion programs ask it) on
// each damage of its speech data: it refuses the data with a message that names it, or reads
// exactly the sound it reads from sound data.
TEST_F(DamageSuite, TheSpeechServerRefusesItsDamagedDataOrReadsUnchanged) {
  const fs::path root = demo_.device().Root();
  const fs::path scratch = root / "scratch";
  const fs::path sounds = root / "sounds";
  fs::create_directories(scratch);
  const std::string speak = (fs::path(WENDRICK_PROGRAM).parent_path() / "karavel-speak").string();
  auto read = [&] {
    fs::remove_all(sounds);
    fs::create_directories(sounds);
    ProgramRun run = RunBounded("KARAVEL_AUDIO=" + Quoted("wav:" + sounds.string()),
                         {speak, "--device", root.string(), "--wait", "60", "--close", "请问，去火车站怎么走？"}, scratch);
    // What was read: the WAV files the server wrote, in the order written.
    std::vector<fs::path> written;
    for (const auto& entry : fs::directory_iterator(sounds)) written.push_back(entry.path());
    std::sort(written.begin(), written.end());
    run.out += "\n";
    for (const fs::path& file : written) run.out += ReadAll(file);
    return run;
  };
  const ProgramRun sound = read();
  ASSERT_EQ(sound.exitCode, 0) << sound.err;
  ASSERT_FALSE(SaidSomething(sound)) << sound.err;
  ASSERT_GT(sound.out.size(), 16000u) << "a second of sound and more";

  const fs::path folder = Product() / "ChTTSData";
  const std::vector<std::string> files = Shipped(folder);
  ASSERT_EQ(files, std::vector<std::string>{"Resource.irf"});
  const fs::path file = folder / files.front();
  const std::string whole = ReadAll(file);
  const std::string other = ReadAll(Product() / "Pekkarodic" / "JCMAIN.DIC");
  // Five of the damages (each refusal costs the requester's two seconds of looking for the server).
  Tally tally;
  for (const std::size_t d : {0, 4, 5, 7, 9}) {
    const Damage& damage = Damages()[d];
    SCOPED_TRACE(damage.name);
    WriteAll(file, damage.apply(whole, other));
    const ProgramRun run = read();
    const Outcome outcome = Judge(run, sound);
    tally.Add(outcome);
    EXPECT_NE(outcome, Outcome::Silent) << "exit " << run.exitCode << "\n" << run.err;
    if (outcome == Outcome::Refused) {
      EXPECT_NE(run.err.find("Resource.irf"), std::string::npos) << run.err;
    }
  }
  WriteAll(file, whole);
  std::cout << "[ speech    ] " << tally << "\n";
  EXPECT_EQ(tally.silent, 0);
  EXPECT_EQ(tally.Total(), 5);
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
