#pragma once
// What the two companion programs (the options program and the mini dictionary) share from
// start-up to exit: the caller's window from the command line, their own folder, the product
// folder on the storage card that holds the dictionary folder, the settings each reads, and the
// speech client each carries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "karavel/companions/speech_client.h"
#include "karavel/ui/dialog.h"

namespace karavel::companions {

// The caller's window: the decimal number after the first "/" and the seven characters that
// follow it ("/HANDLE="); 0 without a "/" or when the line ends before the number.
std::uint32_t ReadCallerHandle(std::u16string_view commandLine);

// The program file's path cut after its last backslash; empty when the path is no longer than
// the file name.
std::u16string OwnFolderOf(std::u16string_view modulePath);

enum class CardSearch { Found, NoCard, ListingFailed };
// The first storage card, in enumeration order, holding "\Quilmera\Karavel\PekkaroDic": its
// product folder "\<card>\Quilmera\Karavel\".
CardSearch FindProductFolder(std::u16string& productFolder);

// OS version 5.2 and the platform type "SmartPhone" (its first 64 characters).
bool IsSmartPhoneEdition();

// The colour of a BG_COLOR choice as the companions paint it: 1 orange, 2 cyan, anything else white.
std::string BackgroundColourOf(std::int32_t choice);

inline constexpr std::u16string_view kProductKey = u"SOFTWARE\\Quilmera\\Karavel";
inline constexpr std::u16string_view kOptionKey = u"SOFTWARE\\Quilmera\\Karavel\\Option";

// Settings found damaged at start-up: kept aside (registry.h), the defaults are used.
inline constexpr std::u16string_view kSettingsSetAside =
    u"設定ファイルが壊れていたため、初期設定で起動します。\n壊れたファイルは別の名前で残してあります。";

// The values every companion program sets at start-up.
struct CompanionApp {
  CompanionApp(ui::UiThread& thread, std::u16string caption) : ui(thread), speech(caption), title_(caption) {}
  virtual ~CompanionApp() = default;
  // Settings this start found damaged and set aside (registry.h); the user was told.
  bool settingsSetAside = false;

  ui::UiThread& ui;
  std::u16string fSizeText;
  std::uint32_t callerWindow = 0;
  std::u16string ownFolder, productFolder, dictionaryFolder;
  std::int32_t isFanTi = 0;
  std::int32_t fontSize = 0;
  std::int32_t backgroundChoice = 0;
  bool smartPhoneEdition = false;
  SpeechClient speech;

  // Start-up in order: caller, own folder, card, settings, font size, conversion data, edition.
  // False when the program must end (the beep, and the message for a missing card, given).
  bool Start(std::u16string_view noCardCaption);
  // Steps 1 to 4 of start-up: caller, own folder, card.
  bool FindFolders(std::u16string_view noCardCaption);
  // IsFanTi from the product key, created with 0 when missing.
  void ReadProductKey();
  // The single-instance start: false when the program already runs (its dialog, found by
  // `title`, is brought to the front and this start ends).
  bool TakeSingleInstance(std::u16string_view instanceName, std::u16string_view title);

 protected:
  // What each program reads of the Option key, how its fSize gives its font size, and the
  // conversion data it loads.
  virtual void ReadOptionSettings() = 0;
  virtual std::int32_t FontSizeOf(std::u16string_view fSize) const = 0;
  virtual void LoadConversionData() = 0;

 private:
  std::u16string title_;
  std::optional<platform::NamedMutex> instance_;
};

}  // namespace karavel::companions
