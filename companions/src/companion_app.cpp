/*
 * Carries out the start-up that the companion programs share: locating folders, reading settings,
 * and keeping to one running instance. Start runs FindFolders first and gives up if it fails, so
 * settings and conversion data are read once the product folder on a storage card is known. The
 * free functions do the parsing and searching, and the CompanionApp methods store their results in
 * the object and tell the user about failures. TakeSingleInstance is a separate step that Start
 * does not call, so a program has to call it itself.
 */
#include "karavel/companions/companion_app.h"

#include <chrono>
#include <thread>

#include "karavel/platform/files.h"
#include "karavel/platform/window.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/system_info.h"

namespace karavel::companions {

// Skips eight characters from the first slash by count, without comparing them, then reads an
// optional sign and decimal digits up to the first other character. Returns 0 when there is no
// slash, no digits or a number past 32 bits.
std::uint32_t ReadCallerHandle(std::u16string_view commandLine) {
  const std::size_t slash = commandLine.find(u'/');
  constexpr std::size_t kSkipped = 8;  // "/HANDLE="
  if (slash == std::u16string_view::npos || commandLine.size() - slash < kSkipped) return 0;
  std::u16string_view rest = commandLine.substr(slash + kSkipped);
  while (!rest.empty() && (rest.front() == u' ' || rest.front() == u'\t')) rest.remove_prefix(1);
  bool negative = false;
  if (!rest.empty() && (rest.front() == u'-' || rest.front() == u'+')) {
    negative = rest.front() == u'-';
    rest.remove_prefix(1);
  }
  // A 32-bit number, as the handle travels; digits past its range are not taken.
  std::int64_t value = 0;
  for (char16_t c : rest) {
    // Testing the size before the next digit keeps value below about ten times 2^32, so the 64-bit
    // sum cannot overflow however many digits follow.
    if (c < u'0' || c > u'9' || value > 0xFFFFFFFFLL) break;
    value = value * 10 + (c - u'0');
  }
  if (value > 0xFFFFFFFFLL) return 0;
  // The cast wraps modulo 2^32, so "-2" gives 4294967294, the same bits a signed print of that
  // handle had.
  return static_cast<std::uint32_t>(negative ? -value : value);
}

std::u16string OwnFolderOf(std::u16string_view modulePath) {
  const std::size_t cut = modulePath.rfind(u'\\');
  if (cut == std::u16string_view::npos) return {};
  return std::u16string(modulePath.substr(0, cut + 1));
}

// Takes the first listed card that has the dictionary folder. productFolder is written on Found
// alone; the other two results leave the caller's string as it was.
CardSearch FindProductFolder(std::u16string& productFolder) {
  const auto cards = platform::ListStorageCards();
  if (!cards) return CardSearch::ListingFailed;
  for (const auto& card : *cards) {
    const std::u16string product = u"\\" + card + u"\\Quilmera\\Karavel\\";
    if (platform::FileExists(product + u"PekkaroDic")) {
      productFolder = product;
      return CardSearch::Found;
    }
  }
  return CardSearch::NoCard;
}

bool IsSmartPhoneEdition() { return platform::IsSmartPhoneEdition(); }

std::string BackgroundColourOf(std::int32_t choice) {
  if (choice == 1) return "#ffcc66";
  if (choice == 2) return "#33ffff";
  return "#ffffff";
}

bool CompanionApp::Start(std::u16string_view noCardCaption) {
  if (!FindFolders(noCardCaption)) return false;
  ReadProductKey();
  ReadOptionSettings();
  // However many keys were set aside, the user sees one message, and the start goes on.
  if (!platform::TakeSetAsideKeys().empty()) {
    settingsSetAside = true;
    platform::MessageBox(0, kSettingsSetAside, title_, platform::kMbOk | platform::kMbIconExclamation);
  }
  fontSize = FontSizeOf(fSizeText);
  LoadConversionData();
  smartPhoneEdition = IsSmartPhoneEdition();
  return true;
}

bool CompanionApp::FindFolders(std::u16string_view noCardCaption) {
  callerWindow = ReadCallerHandle(platform::CommandLine());
  ownFolder = OwnFolderOf(platform::ModuleFileName());
  switch (FindProductFolder(productFolder)) {
    case CardSearch::ListingFailed:
      platform::MessageBeep(platform::kMbIconExclamation);
      return false;
    case CardSearch::NoCard:
      platform::MessageBeep(platform::kMbIconExclamation);
      platform::MessageBox(0, u"辞書が見つかりません。\n\\Quilmera\\Karavel\\PekkaroDicフォルダのあるメモリカードをセットしてください。",
                           noCardCaption, platform::kMbOk | platform::kMbIconExclamation);
      return false;
    case CardSearch::Found: break;
  }
  dictionaryFolder = productFolder + u"PekkaroDic\\";
  speech.SetFolders(ownFolder, productFolder);
  return true;
}

// Returns true for the first instance, which keeps the mutex in instance_. A later one drops its
// handle, so that it does not keep the name alive, then looks up to 20 times, 100 ms apart, for
// the first one's dialog to bring forward. It returns false whether or not a window turned up.
bool CompanionApp::TakeSingleInstance(std::u16string_view instanceName, std::u16string_view title) {
  bool existed = false;
  instance_ = platform::NamedMutex::Create(instanceName, false, &existed);
  if (!existed) return true;
  instance_.reset();
  // The first start may still be on its way to its dialog.
  for (int look = 0; look < 20; ++look) {
    if (const auto window = platform::FindWindow(u"Dialog", title)) {
      platform::SetForegroundWindow(window);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// An existing key is read and left unchanged, and isFanTi keeps its present value if the entry is
// absent or not four bytes long. When the key cannot be opened, it is created with IsFanTi set to
// 0.
void CompanionApp::ReadProductKey() {
  platform::RegistryKey key;
  if (platform::RegistryKey::Open(platform::RegRoot::LocalMachine, kProductKey, key) == platform::kRegOk) {
    std::uint32_t value = 0;
    std::uint32_t size = sizeof value;
    if (key.QueryValue(u"IsFanTi", nullptr, &value, &size) == platform::kRegOk && size == sizeof value) {
      isFanTi = static_cast<std::int32_t>(value);
    }
    return;
  }
  if (platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kProductKey, key) == platform::kRegOk) {
    key.SetDword(u"IsFanTi", 0);
  }
}

}  // namespace karavel::companions
