/*
 * Reads the Option settings at start-up, holds them in memory while the dialog runs and writes
 * them back to the registry. Run passes the single-instance check, goes through the inherited
 * Start, which uses the three overrides here, shows the dialog and finishes with EndOptions, even
 * when start-up failed. The dialog works on the same OptionsApp object: a new font size waits in
 * fontSize until exit, while names and speech speed have their own write methods. The flags
 * settingsRead and speedUnsaved tell the exit step what to write.
 */
#include "karavel/companions/options/options_app.h"

#include <array>

#include "karavel/companions/options/options_dialog.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/resources.h"
#include "karavel/ui/platform_link.h"

namespace karavel::companions {

namespace {

using platform::RegistryKey;
using platform::RegRoot;

constexpr std::uint32_t kNameBytes = 64;

// A REG_SZ read into a buffer of `limit` bytes, up to its first NUL; nullopt when not taken.
std::optional<std::u16string> QueryText(const RegistryKey& key, std::u16string_view name, std::uint32_t limit) {
  std::array<char16_t, kNameBytes / 2> buffer{};
  std::uint32_t size = std::min<std::uint32_t>(limit, kNameBytes);
  if (key.QueryValue(name, nullptr, buffer.data(), &size) != platform::kRegOk) return std::nullopt;
  std::u16string text(buffer.data(), size / 2);
  return text.substr(0, text.find(u'\0'));
}

// Leaves `value` alone unless exactly four bytes were read, so a missing or odd-sized value keeps
// the earlier number. A speechSpeed still at 0 is raised to 1 by the dialog's clamp.
void QueryNumber(const RegistryKey& key, std::u16string_view name, std::int32_t& value) {
  std::uint32_t read = 0;
  std::uint32_t size = sizeof read;
  if (key.QueryValue(name, nullptr, &read, &size) == platform::kRegOk && size == sizeof read) {
    value = static_cast<std::int32_t>(read);
  }
}

// A REG_SZ of exactly `bytes` bytes: the text cut to fit (a surrogate pair whole), the
// terminator and zero fill.
long SetText(RegistryKey& key, std::u16string_view name, std::u16string_view text, std::uint32_t bytes) {
  // `bytes` must not exceed 64, because SetValue is told to take that many from this buffer. fSize
  // passes 4: one letter and its terminator.
  std::array<char16_t, kNameBytes / 2> buffer{};
  BoundedCopy(buffer.data(), std::min<std::size_t>(bytes, kNameBytes) / 2, text);
  return key.SetValue(name, platform::kRegSz, buffer.data(), bytes);
}

}  // namespace

std::int32_t OptionsFontSizeOf(std::u16string_view fSize) {
  if (fSize == u"S") return 12;
  if (fSize == u"L") return 24;
  return 16;
}

std::u16string FSizeTextOf(std::int32_t fontSize) {
  if (fontSize == 12) return u"S";
  if (fontSize == 16) return u"M";
  return u"L";
}

int OptionsApp::Run() {
  // A second start leaves here, before EndOptions, so it writes no settings.
  if (!TakeSingleInstance(u"Setwick", kOptionsCaption)) return 0;
  if (StartOptions()) {
    OptionsDialog dialog(*this);
    dialog.DoModal();
  }
  EndOptions();
  return 0;
}

bool OptionsApp::StartOptions() {
  nameJ.clear();
  nameC.clear();
  nameP.clear();
  return Start(kOptionsCaption);
}

std::int32_t OptionsApp::FontSizeOf(std::u16string_view fSize) const { return OptionsFontSizeOf(fSize); }

void OptionsApp::ReadOptionSettings() {
  RegistryKey key;
  if (RegistryKey::Open(RegRoot::LocalMachine, kOptionKey, key) == platform::kRegOk) {
    for (auto [name, value] : {std::pair{u"Name_J", &nameJ}, std::pair{u"Name_C", &nameC}, std::pair{u"Name_P", &nameP}}) {
      // A name that cannot be read stays empty, since StartOptions cleared it before the settings
      // are read.
      if (auto text = QueryText(key, name, kNameBytes)) {
        *value = *text;
      } else if (!platform::SetAsideKeysPending()) {  // a key set aside is told of once, at start-up
        platform::MessageBox(0, u"error", u"Setwick", platform::kMbOk | platform::kMbIconStop);
      }
    }
    if (auto text = QueryText(key, u"fSize", 4)) fSizeText = *text;
    QueryNumber(key, u"Sprakelspd", speechSpeed);
    QueryNumber(key, u"BG_COLOR", backgroundChoice);
    settingsRead = true;
    return;
  }
  // The defaults go into the members before the key is created, so the program runs with them even
  // when Create fails. "L" gives a font size of 24.
  fSizeText = u"L";
  speechSpeed = 5;
  backgroundChoice = 3;
  settingsRead = true;
  if (RegistryKey::Create(RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk) return;
  SetText(key, u"fSize", fSizeText, 4);
  key.SetDword(u"Sprakelspd", 5);
  for (const char16_t* name : {u"Name_J", u"Name_C", u"Name_P"}) SetText(key, name, u"", kNameBytes);
  key.SetDword(u"BG_COLOR", 3);
}

void OptionsApp::LoadConversionData() {
  // What fails to load is met as empty data by the dialogs that use it.
  const std::filesystem::path resources = platform::ResourceFolder();
  engine::LoadGbUnicodeTables(resources, gbTables);
  engine::LoadQxUnicodeTables(resources, qxTables);
  // Depends on isFanTi, so the product key has to be read before this runs.
  if (isFanTi == 1) engine::LoadScriptTables(resources, scriptTables);
  engine::LoadJpToQxTable(resources, jpToQx);
  pinyinDictionaries.OpenPinyinDictionaries(dictionaryFolder);
}

bool OptionsApp::WriteUserNames() {
  RegistryKey key;
  if (RegistryKey::Open(RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk) return true;
  bool stored = true;
  for (auto [name, value] : {std::pair{u"Name_J", &nameJ}, std::pair{u"Name_C", &nameC}, std::pair{u"Name_P", &nameP}}) {
    // SetText stands left of the && so that the remaining names are still written after one was
    // refused.
    stored = SetText(key, name, *value, kNameBytes) == platform::kRegOk && stored;
  }
  return stored;
}

bool OptionsApp::WriteSpeechSpeed() {
  RegistryKey key;
  if (RegistryKey::Open(RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk) return false;
  // The flag changes only once the key is open. A key that does not open returns false with the
  // flag as it was, which lets callers tell a refused value from an absent key.
  speedUnsaved = key.SetDword(u"Sprakelspd", static_cast<std::uint32_t>(speechSpeed)) != platform::kRegOk;
  return !speedUnsaved;
}

void OptionsApp::ReportNotSaved(std::u16string_view text) {
  platform::MessageBox(0, text, u"Setwick", platform::kMbOk | platform::kMbIconExclamation);
}

// With settings set aside, fSize is skipped if the size is still the one fSizeText gives ("L" and
// 24, say) and no speed is pending. The speed retry runs even when fSize was refused, and one box
// covers both.
void OptionsApp::EndOptions() {
  pinyinDictionaries.ClosePinyinDictionaries();
  if (settingsRead) {
    RegistryKey key;
    // Settings set aside at start-up are not written over until the user changes one.
    const bool unchanged = settingsSetAside && fontSize == FontSizeOf(fSizeText) && !speedUnsaved;
    // A key that is gone is not made again: only a value the store refused is reported.
    bool stored = unchanged || RegistryKey::Open(RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk ||
                  SetText(key, u"fSize", FSizeTextOf(fontSize), 4) == platform::kRegOk;
    if (speedUnsaved) stored = WriteSpeechSpeed() && stored;
    if (!stored) ReportNotSaved(kSettingsNotSaved);
  }
  speech.Exit();
}

}  // namespace karavel::companions
