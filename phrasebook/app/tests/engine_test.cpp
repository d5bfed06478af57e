// wendrick with the real translation engine on the demo device, through the headless driver: the
// page starts tolvane for its first direct input, asks the same engine again, and ends it when it
// closes. Every test ends wendrick the way a user does, so that it closes its engine itself; an
// engine left by a failed step is ended by the fixture.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "built_phrase_book.h"
#include "driver_pages.h"
#include "installed_demo_device.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/settings.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/window.h"
#include "karavel/ui/driver.h"

namespace karavel::phrasebook {
namespace {

namespace fs = std::filesystem;
using testing::Document;
using testing::Has;
using testing::LinkBefore;
using testing::WaitUntil;

// "" when the process ended while its file was read (the read then fails with ESRCH and the stream
// throws): another test's engine that goes away mid-scan is no engine of ours.
std::string ReadProcFile(pid_t pid, const char* name) {
  try {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  } catch (const std::exception&) {
    return {};
  }
}

// A tolvane process running on a device, and the raw command line it was given.
struct EngineProcess {
  pid_t pid;
  std::string commandLine;
};

// The live tolvane processes whose device root is `root` (each test has a device of its own).
std::vector<EngineProcess> EnginesOn(const fs::path& root) {
  std::vector<EngineProcess> engines;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec)) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(name));
    if (fs::read_symlink(entry.path() / "exe", ec).filename() != "tolvane" || ec) continue;
    const std::string stat = ReadProcFile(pid, "stat");
    const auto close = stat.rfind(')');
    if (close == std::string::npos || close + 2 >= stat.size() || stat[close + 2] == 'Z') continue;  // ended, not yet reaped
    const std::string environment = ReadProcFile(pid, "environ");
    const std::string device = "KARAVEL_DEVICE=" + root.string();
    if (environment.find(device + '\0') == std::string::npos) continue;
    const std::string arguments = ReadProcFile(pid, "cmdline");
    const auto first = arguments.find('\0');
    const auto second = first == std::string::npos ? std::string::npos : arguments.find('\0', first + 1);
    engines.push_back({pid, second == std::string::npos ? "" : arguments.substr(first + 1, second - first - 1)});
  }
  return engines;
}

std::string CommandLineFor(platform::WindowHandle pageWindow) {
  return "\\Storage Card\\Quilmera\\Karavel\\Pekkarodic\\/HANDLE=" + std::to_string(pageWindow);
}

// The saved line of the phrase whose slot holds a direct input, split into its fields (empty when
// there is none). A phrase file keeps the first alternative inside the phrase's own three texts.
std::vector<std::u16string> DirectInputLine(std::u16string_view file) {
  for (auto& fields : testing::PhraseFileFields(file)) {
    if (fields.size() > 9 && fields[4].starts_with(u"<D_")) return fields;
  }
  return {};
}

// The direct inputs of a saved phrase: its own text and its other alternatives (from field 10 on).
int DirectInputs(const std::vector<std::u16string>& fields) {
  int n = fields.size() > 4 && fields[4].starts_with(u"<D_");
  for (std::size_t i = 10; i < fields.size(); i += 3) n += fields[i].starts_with(u"D_");
  return n;
}

class WendrickWithTheEngine : public ::testing::Test {
 protected:
  void TearDown() override {
    d_.reset();
    for (const EngineProcess& e : EnginesOn(Root())) {
      ADD_FAILURE() << "an engine was left running: " << e.commandLine;
      ::kill(e.pid, SIGKILL);
    }
  }

  fs::path Root() const { return demo_.device().Root(); }

  void Start() {
    d_ = demo_.StartWendrick();
    ASSERT_TRUE(d_);
    ASSERT_EQ(d_->Top()["template"].AsInt(), kMainMenuTemplate);
  }

  // From the main menu to the list of "<コーヒー>をください。", and on to its slot page.
  void OpenTheSlot() {
    ui::Driver& d = *d_;
    d.Press(kButtonScenes);
    d.Link("C_4食事");
    d.Link("C_・注文");
    FollowTheSlot();
  }
  // From the list: the slot, whatever fills it now.
  void FollowTheSlot() {
    ui::Driver& d = *d_;
    const std::string slot = LinkBefore(Document(d), "H_", "</a>をください");
    ASSERT_FALSE(slot.empty()) << Document(d);
    d.Link(slot);
    ASSERT_TRUE(Has(Document(d), "href=\"D_\"")) << Document(d);
  }

  // From the slot page: the direct-input screen, `typed` in the box, 検索; waits for the parallel
  // page with the reply's Chinese.
  void TypeAndSearch(const std::string& typed, const std::string& chinese) {
    ui::Driver& d = *d_;
    d.Link("D_");
    d.Type(kSearchBox, typed);
    d.Press(kSearchButton);
    EXPECT_TRUE(WaitUntil([&] {
      const ui::Json top = d.Top();
      const ui::Json* view = testing::ViewOf(top);
      return view && (*view)["visible"].AsBool() && Has((*view)["document"].AsString(), chinese);
    })) << Document(d);
  }

  platform::WindowHandle PageWindow() const { return platform::FindWindow(u"Dialog", kCaption); }

  testing::InstalledDemoDevice demo_;
  std::unique_ptr<ui::Driver> d_;
};

// The slot page lists the direct input in red, without its mark.
int RedEntries(const std::string& document) {
  int n = 0;
  for (auto at = document.find("<font color = red>"); at != std::string::npos; at = document.find("<font color = red>", at + 1)) ++n;
  return n;
}

TEST_F(WendrickWithTheEngine, TheFirstInputStartsTheEngineTheSecondAsksItAgainAndThePageEndsIt) {
  ASSERT_TRUE(EnginesOn(Root()).empty());
  Start();
  OpenTheSlot();
  const platform::WindowHandle page = PageWindow();
  ASSERT_NE(page, 0u);

  // 駅 is 车站 (chē zhàn) in the demo dictionary.
  TypeAndSearch("駅", "车站");
  std::vector<EngineProcess> engines = EnginesOn(Root());
  ASSERT_EQ(engines.size(), 1u);
  EXPECT_EQ(engines[0].commandLine, CommandLineFor(page));
  const pid_t first = engines[0].pid;
  for (const char* part : {"请给我车站。", "chē zhàn"}) EXPECT_TRUE(Has(Document(*d_), part)) << part << "\n" << Document(*d_);
  // Back leads to the list, where the input fills the slot; the slot page lists it in red.
  d_->Menu(kBackKey);
  EXPECT_TRUE(Has(Document(*d_), ">駅</a>をください")) << Document(*d_);
  FollowTheSlot();
  EXPECT_TRUE(Has(Document(*d_), "<font color = red>駅</font>")) << Document(*d_);

  // Again on the same page, typed with a space: the same engine answers, and its input replaces
  // the first.
  TypeAndSearch("お 茶", "茶");
  engines = EnginesOn(Root());
  ASSERT_EQ(engines.size(), 1u);
  EXPECT_EQ(engines[0].pid, first);
  d_->Menu(kBackKey);
  FollowTheSlot();
  EXPECT_TRUE(Has(Document(*d_), "<font color = red>お 茶</font>")) << Document(*d_);
  EXPECT_EQ(RedEntries(Document(*d_)), 1) << Document(*d_);

  // Closing the page ends the engine; the next page's input starts a new one for its window.
  d_->Key(ui::kVkReturn);
  ASSERT_EQ(d_->Top()["template"].AsInt(), kMainMenuTemplate);
  EXPECT_TRUE(WaitUntil([&] { return EnginesOn(Root()).empty(); }, std::chrono::seconds(10)));
  EXPECT_EQ(platform::FindWindow(u"QUILMERA_TOLVANE", u"QUILMERA_TOLVANE"), 0u);
  OpenTheSlot();
  const platform::WindowHandle next = PageWindow();
  TypeAndSearch("駅", "车站");
  engines = EnginesOn(Root());
  ASSERT_EQ(engines.size(), 1u);
  EXPECT_NE(engines[0].pid, first);
  EXPECT_EQ(engines[0].commandLine, CommandLineFor(next));

  EXPECT_EQ(testing::ExitAsAUser(*d_), 0);
  EXPECT_TRUE(WaitUntil([&] { return EnginesOn(Root()).empty(); }, std::chrono::seconds(10)));

  // The saved phrase: one direct input in front, its Japanese as typed, no proper noun, and the
  // phrase's first alternative (コーヒー) kept behind it.
  const std::vector<std::u16string> fields = DirectInputLine(u"k_文例.txt");
  ASSERT_GT(fields.size(), 12u);
  EXPECT_EQ(fields[4], u"<D_駅>をください。");
  EXPECT_EQ(fields[5], u"请给我（车站）。");
  EXPECT_EQ(Utf16ToUtf8(fields[6]), "Qǐng gěi wǒ （chē zhàn）.");
  EXPECT_EQ(fields[9], u"-1");
  EXPECT_EQ(fields[10], u"コーヒー");
  EXPECT_EQ(DirectInputs(fields), 1);
}

// The engine reads the script setting when it starts: traditional characters in, traditional out.
TEST_F(WendrickWithTheEngine, WithTraditionalCharactersTheEngineAnswersInThem) {
  platform::RegistryKey key;
  ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kProductKey, key), platform::kRegOk);
  ASSERT_EQ(key.SetDword(u"IsFanTi", 1), platform::kRegOk);
  Start();
  OpenTheSlot();
  TypeAndSearch("駅", "車站");
  EXPECT_FALSE(Has(Document(*d_), "车站")) << Document(*d_);
  EXPECT_EQ(testing::ExitAsAUser(*d_), 0);
  const std::vector<std::u16string> fields = DirectInputLine(u"h_文例.txt");
  ASSERT_GT(fields.size(), 5u);
  EXPECT_EQ(fields[5], u"請給我（車站）。");
}

// An engine that another caller (the shell client, without --close) left running answers that
// caller's window, not the page: the page closes it and starts its own.
TEST_F(WendrickWithTheEngine, AnEngineLeftByTheShellClientIsReplacedNotUsed) {
  const fs::path output = Root() / "translate.txt";
  const std::string command = std::string("'") + KARAVEL_TRANSLATE_PROGRAM + "' --device '" + Root().string() +
                              "' 駅 > '" + output.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<EngineProcess> engines = EnginesOn(Root());
  ASSERT_EQ(engines.size(), 1u);
  const pid_t leftover = engines[0].pid;

  Start();
  OpenTheSlot();
  const platform::WindowHandle page = PageWindow();
  TypeAndSearch("駅", "车站");
  engines = EnginesOn(Root());
  ASSERT_EQ(engines.size(), 1u);
  EXPECT_NE(engines[0].pid, leftover);
  EXPECT_EQ(engines[0].commandLine, CommandLineFor(page));
  EXPECT_EQ(testing::ExitAsAUser(*d_), 0);
  EXPECT_TRUE(WaitUntil([&] { return EnginesOn(Root()).empty(); }, std::chrono::seconds(10)));
}

}  // namespace
}  // namespace karavel::phrasebook
