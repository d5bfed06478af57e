// The setup hooks as the package installer calls them (through its stand-in), on throw-away
// devices; boxes are answered by a scripted responder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "karavel/installer/package_installer.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/device_control.h"
#include "karavel/platform/files.h"
#include "karavel/platform/library.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/testing/scoped_device.h"

// The setup library carries its own copy of the platform layer; loaded into this program, which
// exports its copy, every reference binds to ours, but the address sanitizer still sees each
// global registered twice at the same size. Only a size mismatch is a real clash.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=1"; }

namespace karavel::setup {
namespace {

using installer::InstallRequest;
using installer::PackageInstaller;
using platform::testing::ScopedDevice;

// The expected texts are spelled out here and not taken from setup_texts.h, so a wording changed
// only there no longer matches what the tests announce.
constexpr std::u16string_view kCaption = u"ウェンドリック 中国セットアップ";
constexpr std::u16string_view kSucceeded = u"インストールが正常に終了しました。\nOKを押すと再起動します。";
constexpr std::u16string_view kFailed = u"インストールに失敗しました。\nOKを押すと再起動します。";
constexpr std::u16string_view kRebootToFinish =
    u"アンインストールを完全にするために、お手数ですが再起動後、もう一度ﾌﾟﾛｸﾞﾗﾑの削除を行ってください。\n"
    u"OKを押すと再起動します。";
constexpr unsigned kExclamationOk = platform::kMbOk | platform::kMbIconExclamation;

// The os part is pasted in as it is and must end with a newline, or storage_cards would run into
// its last setting. Several cards are given as one comma-separated string, such as "Storage
// Card,SD Card".
std::string DeviceConf(const std::string& os, const std::string& cards = "Storage Card") {
  return "screen_width=240\nscreen_height=320\nplatform_type=PocketPC\n" + os + "storage_cards=" + cards + "\n";
}
const std::string kOs5 = "os_major=5\nos_minor=1\n";
const std::string kOs42 = "os_major=4\nos_minor=20\n";

// Holds the scripted answers for the message boxes and the current device. SetUp creates no
// device, so a test calls UseDevice before it writes files, announces its boxes with ExpectBox,
// and only then runs the installer.
class SetupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetLibraryFolder(platform::testing::BuiltProgramFolder());
    platform::SetMessageBoxResponder(responder_);
  }
  void TearDown() override {
    // Box mismatches show up here, at the end of the test and outside any SCOPED_TRACE, so in a
    // test that loops over cases the message does not say which case was running.
    EXPECT_TRUE(responder_->Failures().empty()) << ::testing::PrintToString(responder_->Failures());
    platform::SetMessageBoxResponder(nullptr);
    platform::SetLibraryFolder({});
  }

  // Assigning the new device directly would build it while the old one still existed, since the
  // old one is destroyed last. The looping tests call this once per case and count on fresh files,
  // registry and reboot count: the failure test expects exactly one reboot in each of its five
  // rounds.
  void UseDevice(const std::string& conf) {
    device_.reset();  // the old device gives the root back first
    device_ = std::make_unique<ScopedDevice>(conf);
  }

  // The ASSERT macros work only in functions that return void, so a library that fails to load is
  // reported by an exception, which the test framework turns into a failure carrying the loader's
  // message.
  PackageInstaller Installer() {
    std::string error;
    auto installer = PackageInstaller::Load(u"Pakmerin.dll", &error);
    if (!installer) throw std::runtime_error(error);
    return std::move(*installer);
  }

  // Announces a box that the hooks are about to show and answers it with OK, so it must be called
  // before the installer runs. The defaults fit ShowSetupBox; the box of ShowLastError needs its
  // own type and caption.
  void ExpectBox(std::u16string_view text, unsigned type = kExclamationOk, std::u16string_view caption = kCaption) {
    responder_->Expect(std::u16string(text), std::u16string(caption), type, platform::kIdOk);
  }

  // The path is relative to the device's file root and uses forward slashes, unlike the backslash
  // paths of the platform calls. The default content only makes the file exist.
  void Write(const std::string& path, const std::string& bytes = "x") { device_->WriteFsFile(path, bytes); }

  // Shared with the platform layer while a test runs; the fixture keeps its own reference so that
  // TearDown can read the failures.
  std::shared_ptr<platform::ScriptedResponder> responder_ = std::make_shared<platform::ScriptedResponder>();
  std::unique_ptr<ScopedDevice> device_;
};

// The five files Install_Init makes writable, under the product folder.
const std::vector<std::u16string> kWritable = {u"Data\\k_文例.txt", u"Data\\h_文例.txt", u"Data\\k_文例b.txt",
                                               u"Data\\h_文例b.txt", u"Pekkarodic\\HISTORY.txt"};

// A file that does not exist also gives false, so this cannot tell a writable file from a missing
// one.
bool ReadOnly(const std::u16string& path) {
  const auto attributes = platform::GetFileAttributes(path);
  return attributes && (*attributes & platform::kAttributeReadOnly);
}

// Builds each file under two spellings of one path: the slash form relative to the file root for
// writing it, and the device's backslash form for setting the attribute.
void MakeReadOnlyProduct(ScopedDevice& device, const std::string& card) {
  const std::u16string base = u"\\" + Utf8ToUtf16(card) + u"\\Quilmera\\Karavel\\";
  for (const auto& file : kWritable) {
    std::string relative = card + "/Quilmera/Karavel/" + Utf16ToUtf8(file);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    device.WriteFsFile(relative, "x");
    platform::SetReadOnly(base + file, true);
  }
  // This file is not in the list Install_Init works through, so it must still be read-only
  // afterwards; it would expose a hook that cleared the whole folder.
  device.WriteFsFile(card + "/Quilmera/Karavel/Data/料理.txt", "x");
  platform::SetReadOnly(base + u"Data\\料理.txt", true);
}

TEST_F(SetupTest, InstallInitMakesTheFirstProductCardsFilesWritable) {
  struct Case {
    const char* what;
    bool firstCall, previouslyInstalled, withDictionary;
    bool cleared;
  };
  // Only the first row meets all the conditions of Install_Init: first call, nothing installed
  // before, and a card with the dictionary folder. Each other row breaks exactly one of them.
  const Case cases[] = {
      {"first install", true, false, true, true},
      {"reinstall over a package", true, true, true, false},
      {"not the first call", false, false, true, false},
      {"no card with the dictionary folder", true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDevice(DeviceConf(kOs5, "Storage Card,SD Card"));
    // The first card has the product without its dictionary folder; only the second counts.
    Write("Storage Card/Quilmera/Karavel/Data/k_文例.txt");
    platform::SetReadOnly(u"\\Storage Card\\Quilmera\\Karavel\\Data\\k_文例.txt", true);
    MakeReadOnlyProduct(*device_, "SD Card");
    // The order matters: the attribute is cleared so the file can be deleted, and the folder must
    // be empty before it can be removed. After this neither card has the dictionary folder and the
    // search finds nothing.
    if (!c.withDictionary) {
      ASSERT_TRUE(platform::SetReadOnly(u"\\SD Card\\Quilmera\\Karavel\\Pekkarodic\\HISTORY.txt", false));
      ASSERT_TRUE(platform::DeleteFile(u"\\SD Card\\Quilmera\\Karavel\\Pekkarodic\\HISTORY.txt"));
      ASSERT_TRUE(platform::RemoveFolder(u"\\SD Card\\Quilmera\\Karavel\\Pekkarodic"));
    }
    // Install runs the exit hook as well, so the success box appears in every case, although the
    // test is about the init hook.
    ExpectBox(kSucceeded);
    InstallRequest request;
    request.firstCall = c.firstCall;
    request.previouslyInstalled = c.previouslyInstalled;
    EXPECT_EQ(Installer().Install(request).init, installer::kInstallInitContinue);
    // HISTORY.txt is last in the list and was deleted when the dictionary is absent. Leaving it
    // out avoids a false alarm, as ReadOnly gives false for a missing file.
    const std::size_t files = c.withDictionary ? kWritable.size() : kWritable.size() - 1;
    for (std::size_t i = 0; i < files; ++i) {
      EXPECT_EQ(ReadOnly(u"\\SD Card\\Quilmera\\Karavel\\" + kWritable[i]), !c.cleared) << i;
    }
    EXPECT_TRUE(ReadOnly(u"\\SD Card\\Quilmera\\Karavel\\Data\\料理.txt"));
    EXPECT_TRUE(ReadOnly(u"\\Storage Card\\Quilmera\\Karavel\\Data\\k_文例.txt"));
  }
}

// Returns a marker text in place of a value when the key, the value or its terminator is missing,
// so a failed comparison names the cause. For "Fennoru" the stored size is 16 bytes, which puts
// the terminator at index 16 / 2 - 1 = 7. The hook spells the key "Software"; finding it here
// relies on registry names ignoring case.
std::u16string RegistryString(std::u16string_view name) {
  platform::RegistryKey key;
  if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quilmera\\Karavel\\Option", key) !=
      platform::kRegOk) {
    return u"(no key)";
  }
  char16_t value[64] = {};
  std::uint32_t type = 0, size = sizeof value;
  if (key.QueryValue(name, &type, value, &size) != platform::kRegOk || type != platform::kRegSz) return u"(no value)";
  // The terminator is counted in the stored length.
  if (size < 2 || value[size / 2 - 1] != 0) return u"(not terminated)";
  return value;
}

TEST_F(SetupTest, InstallExitWritesTheNamesAndRebootsAfterASuccess) {
  UseDevice(DeviceConf(kOs5));
  ExpectBox(kSucceeded);
  auto outcome = Installer().Install(InstallRequest{});
  EXPECT_EQ(outcome.exit, installer::kInstallExitDone);
  EXPECT_EQ(RegistryString(u"Name_J"), u"Fennoru");
  EXPECT_EQ(RegistryString(u"Name_C"), u"Fennoru");
  EXPECT_EQ(RegistryString(u"Name_P"), u"fēn nò rú");
  EXPECT_EQ(platform::RecordedReboots(), 1);
}

// Sets one of the five counts to 1 in each round and leaves the others alone, so a count that
// Install_Exit forgot to test would fail its own round. The missing key shows that no names are
// written after a failure, while the reboot still happens.
TEST_F(SetupTest, InstallExitReportsAnyFailureCountAndAsksForRemoval) {
  for (int which = 0; which < 5; ++which) {
    SCOPED_TRACE(which);
    UseDevice(DeviceConf(kOs5));
    InstallRequest request;
    std::uint16_t* counts[] = {&request.failures.folders, &request.failures.files, &request.failures.registryKeys,
                               &request.failures.registryValues, &request.failures.shortcuts};
    *counts[which] = 1;
    ExpectBox(kFailed);
    auto outcome = Installer().Install(request);
    EXPECT_EQ(outcome.exit, installer::kInstallExitUninstall);
    EXPECT_TRUE(outcome.removeAgain());
    EXPECT_EQ(RegistryString(u"Name_J"), u"(no key)");
    EXPECT_EQ(platform::RecordedReboots(), 1);
  }
}

// The Start menu of the tests: `count` shortcuts in name order, the product's at `productAt`
// (1-based; 0 for none). Others before it are "a01.lnk" ..., after it "漢01.lnk" ..., so that the
// name order puts the product where asked.
std::vector<std::string> MakeStartMenu(ScopedDevice& device, int count, std::vector<int> productsAt) {
  std::vector<std::string> names;
  int product = 0;
  for (int i = 1; i <= count; ++i) {
    // Padding to two digits keeps name order and number order the same, so that "a02" comes before
    // "a10".
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    std::string name;
    // The first product shortcut gets the plain name and a later one the help name, so more than
    // two positions would write the same file twice.
    if (std::find(productsAt.begin(), productsAt.end(), i) != productsAt.end()) {
      name = product++ == 0 ? "ウェンドリック 中国.lnk" : "ウェンドリック 中国 ヘルプ.lnk";
    } else {
      // In name order "a" comes before the product's katakana and "漢" after it. The positions must
      // be ascending and adjacent: with {7, 9} the eighth entry would be named "漢08" and sort
      // behind both product shortcuts. With 12 entries and {8, 9} the menu is a01 to a07, the two
      // products, then 漢10 to 漢12.
      name = (productsAt.empty() || i < productsAt.front() ? "a" : "漢") + number + ".lnk";
    }
    device.WriteFsFile("Windows/Start Menu/" + name, "shortcut");
    names.push_back(name);
  }
  // Created even when nothing will be moved, because the directory iterator in MovedToPrograms
  // throws on a missing folder.
  std::filesystem::create_directories(device.Fs() / "Windows/Start Menu/Programs");
  return names;
}

std::vector<std::string> MovedToPrograms(ScopedDevice& device) {
  std::vector<std::string> moved;
  for (const auto& entry : std::filesystem::directory_iterator(device.Fs() / "Windows/Start Menu/Programs")) {
    moved.push_back(entry.path().filename().string());
  }
  // Directory iteration has no fixed order, so the names are sorted before they are compared.
  std::sort(moved.begin(), moved.end());
  return moved;
}

TEST_F(SetupTest, StartMenuMovesShortcutsForAProductShortcutPastTheSixth) {
  struct Case {
    const char* what;
    std::string os;
    int count;
    int productAt;
    int movedEntry;  // 1-based entry expected in Programs afterwards, 0 for none
  };
  // With the product eighth of ten, its index 7 is past the visible six, so one move is due and
  // the tenth entry goes. When the product is itself last, it is skipped and the ninth goes. In a
  // menu of 40 only 32 entries are recorded: a product at 32 sends entry 31 away, and one at 33 is
  // never seen.
  const Case cases[] = {
      {"fifth", kOs5, 10, 5, 0},
      {"sixth", kOs5, 10, 6, 0},
      {"seventh", kOs5, 10, 7, 10},
      {"eighth", kOs5, 10, 8, 10},
      {"last", kOs5, 10, 10, 9},
      {"32nd of 40", kOs5, 40, 32, 31},
      {"33rd of 40, not recorded", kOs5, 40, 33, 0},
      {"eighth on Windows CE 4.2", kOs42, 10, 8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDevice(DeviceConf(c.os));
    const auto names = MakeStartMenu(*device_, c.count, {c.productAt});
    ExpectBox(kSucceeded);
    Installer().Install(InstallRequest{});
    // The names are in menu order as it was before the install, so the 1-based entry number maps
    // to index movedEntry - 1.
    const std::vector<std::string> expected =
        c.movedEntry ? std::vector<std::string>{names[c.movedEntry - 1]} : std::vector<std::string>{};
    EXPECT_EQ(MovedToPrograms(*device_), expected);
    EXPECT_EQ(RegistryString(u"Name_J"), u"Fennoru");
  }
}

TEST_F(SetupTest, StartMenuReportsAFailedMoveAndGoesOn) {
  UseDevice(DeviceConf(kOs5));
  // Two product shortcuts past the sixth make two moves due, which fall on entries 12 and 11.
  const auto names = MakeStartMenu(*device_, 12, {8, 9});
  // The last shortcut is in Programs already, so moving it fails.
  device_->WriteFsFile("Windows/Start Menu/Programs/" + names[11], "older");
  // The menu is tidied before the outcome is reported, so the error box comes ahead of the success
  // box.
  ExpectBox(u"The object already exists.", platform::kMbOk | platform::kMbIconInformation, u"Error");
  ExpectBox(kSucceeded);
  Installer().Install(InstallRequest{});
  // Entry 12 is listed only because of the older copy written above; entry 11 is the one that was
  // really moved. The failed move did not lead to a third attempt on entry 10.
  EXPECT_EQ(MovedToPrograms(*device_), (std::vector<std::string>{names[10], names[11]}));
  EXPECT_TRUE(std::filesystem::exists(device_->Fs() / "Windows/Start Menu" / names[11]));
}

// Checks that the settings go in every case, while the font goes only if none of the three other
// products has a nonzero Instl value. A missing key and a value of 0 both count as not installed.
TEST_F(SetupTest, UninstallDeletesTheSettingsAndTheFontUnlessAnotherProductUsesIt) {
  struct Case {
    const char* what;
    std::vector<int> installed;  // Instl of the three other products; -1 for no key
    bool fontStays;
  };
  const Case cases[] = {
      {"no other product", {-1, -1, -1}, false},
      {"all three recorded as removed", {0, 0, 0}, false},
      {"the second installed", {0, 1, 0}, true},
      {"the third installed", {-1, -1, 1}, true},
  };
  const std::u16string products[] = {u"SOFTWARE\\Apps\\ルンブルック 中国語", u"SOFTWARE\\Apps\\ルンブルック 英語・中国語",
                                     u"SOFTWARE\\Apps\\Tolvane Pekkaro V3"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDevice(DeviceConf(kOs5));
    platform::RegistryKey key;
    // The value sits in a subkey, so the later check that the product key is gone also shows that
    // the whole tree is deleted.
    ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quilmera\\Karavel\\Option", key),
              platform::kRegOk);
    key.SetDword(u"fSize", 1);
    for (int i = 0; i < 3; ++i) {
      if (c.installed[i] < 0) continue;
      ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, products[i], key), platform::kRegOk);
      key.SetDword(u"Instl", static_cast<std::uint32_t>(c.installed[i]));
    }
    Write("Windows/Fonts/DFSONG.TTC", "font");
    auto outcome = Installer().Uninstall();
    EXPECT_EQ(outcome.init, installer::kUninstallInitContinue);
    EXPECT_EQ(outcome.exit, installer::kUninstallExitDone);
    EXPECT_NE(platform::RegistryKey::Open(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quilmera\\Karavel", key),
              platform::kRegOk);
    // The maker's key above the product's must survive, since only the Karavel branch is to be
    // deleted.
    EXPECT_NE(platform::RegistryKey::Open(platform::RegRoot::LocalMachine, u"SOFTWARE\\Quilmera", key),
              platform::kRegNotFound);
    // A font that is removed is first renamed to .txt and then deleted, so neither name may
    // remain; a font still in use by another product keeps its original name.
    EXPECT_EQ(platform::FileExists(u"\\Windows\\Fonts\\DFSONG.TTC"), c.fontStays);
    EXPECT_FALSE(platform::FileExists(u"\\Windows\\Fonts\\DFSONG.txt"));
    EXPECT_EQ(platform::RecordedReboots(), 0);
  }
}

// Follows three uninstalls on one device. The reboot count adds up across them, so a steady 1
// after the second and third run means that neither asked for another reboot.
TEST_F(SetupTest, UninstallRebootsWhenTheFontIsInUseAndFinishesOnTheSecondRun) {
  UseDevice(DeviceConf(kOs5));
  Write("Windows/Fonts/DFSONG.TTC", "font");
  platform::SetFileInUse(u"\\Windows\\Fonts\\DFSONG.TTC", true);
  // The rename of the busy font fails, which alone is enough to ask for the reboot. Only this run
  // announces a box, because the later ones are expected to show none.
  ExpectBox(kRebootToFinish);
  Installer().Uninstall();
  EXPECT_EQ(platform::RecordedReboots(), 1);
  EXPECT_TRUE(platform::FileExists(u"\\Windows\\Fonts\\DFSONG.TTC"));

  // After the reboot nothing holds the font.
  platform::SetFileInUse(u"\\Windows\\Fonts\\DFSONG.TTC", false);
  Installer().Uninstall();
  EXPECT_FALSE(platform::FileExists(u"\\Windows\\Fonts\\DFSONG.TTC"));
  EXPECT_EQ(platform::RecordedReboots(), 1);

  // A renamed copy left by an earlier attempt goes without a reboot.
  Write("Windows/Fonts/DFSONG.txt", "font");
  Installer().Uninstall();
  EXPECT_FALSE(platform::FileExists(u"\\Windows\\Fonts\\DFSONG.txt"));
  EXPECT_EQ(platform::RecordedReboots(), 1);
}

TEST_F(SetupTest, UninstallRemovesTheEmptyInstallFolder) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;  // folders made, relative to fs/
    std::string file;                  // a file left in one of them, or ""
    std::vector<bool> remain;          // per folder, after the uninstall
  };
  // A folder in the device's memory is tried first, and a card is searched only if that removal
  // fails. That is why the card's folder stays in the first row, yet goes in the last one, where a
  // file keeps the device's folder in place. Only the first card that has the folder is touched.
  const Case cases[] = {
      {"in the device", {"Program Files/Quilmera Lumbrook", "Storage Card/Quilmera Lumbrook"}, "", {false, true}},
      {"on the first card", {"Storage Card/Quilmera Lumbrook", "SD Card/Quilmera Lumbrook"}, "", {false, true}},
      {"on the second card", {"SD Card/Quilmera Lumbrook"}, "", {false}},
      {"not empty", {"Program Files/Quilmera Lumbrook"}, "Program Files/Quilmera Lumbrook/Wendrick.exe", {true}},
      {"not empty on a card",
       {"Program Files/Quilmera Lumbrook", "Storage Card/Quilmera Lumbrook"},
       "Program Files/Quilmera Lumbrook/x.txt",
       {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseDevice(DeviceConf(kOs5, "Storage Card,SD Card"));
    // The folders are made directly on the host side of the device, so UseDevice must have run
    // first.
    for (const auto& folder : c.folders) std::filesystem::create_directories(device_->Fs() / folder);
    if (!c.file.empty()) Write(c.file);
    Installer().Uninstall();
    for (std::size_t i = 0; i < c.folders.size(); ++i) {
      EXPECT_EQ(std::filesystem::exists(device_->Fs() / c.folders[i]), c.remain[i]) << c.folders[i];
    }
  }
}

}  // namespace
}  // namespace karavel::setup
