/*
 * Carries the mini dictionary from its single-instance check through start-up and one modal dialog
 * to the exit step. The overrides fill the application object with settings, tables and the open
 * dictionary, and the dialog works on that same object by reference. LoadConversionData builds its
 * paths from dictionaryFolder, so that must be set before it runs.
 */
#include "karavel/companions/dictionary/dictionary_app.h"

#include "karavel/companions/dictionary/dictionary_dialog.h"

#include <array>

#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "karavel/platform/registry.h"
#include "karavel/platform/resources.h"

namespace karavel::companions {

namespace {

using platform::RegistryKey;
using platform::RegRoot;

}  // namespace

std::int32_t DictionaryFontSizeOf(std::u16string_view fSize) {
  if (fSize == u"S") return 12;
  if (fSize == u"M") return 16;
  return 20;
}

// The lambda delays building the dialog until Run calls it, after start-up has succeeded.
DictionaryApp::DictionaryApp(ui::UiThread& thread)
    : DictionaryApp(thread, [](DictionaryApp& app) { return std::make_unique<DictionaryDialog>(app); }) {}

// A refused instance returns before EndDictionary, so it never calls speech.Exit; a failed
// start-up still does.
int DictionaryApp::Run() {
  if (!TakeSingleInstance(u"Glossel", kDictionaryCaption)) return 0;
  if (StartDictionary()) {
    if (std::unique_ptr<ui::Dialog> dialog = makeDialog_ ? makeDialog_(*this) : nullptr) dialog->DoModal();
  }
  EndDictionary();
  return 0;
}

void DictionaryApp::ReadOptionSettings() {
  RegistryKey key;
  if (RegistryKey::Open(RegRoot::LocalMachine, kOptionKey, key) == platform::kRegOk) {
    std::array<char16_t, 2> text{};
    std::uint32_t size = sizeof text;
    if (key.QueryValue(u"fSize", nullptr, text.data(), &size) == platform::kRegOk) {
      // The size comes back in bytes: "S" with its terminator is 4, giving two characters, and the
      // next line cuts at the terminator.
      fSizeText.assign(text.data(), size / 2);
      fSizeText = fSizeText.substr(0, fSizeText.find(u'\0'));
    }
    std::uint32_t colour = 0;
    if (key.QueryDword(u"BG_COLOR", colour) == platform::kRegOk) backgroundChoice = static_cast<std::int32_t>(colour);
    return;
  }
  // The defaults go into the members first, so they hold even when the key cannot be created.
  fSizeText = u"L";
  backgroundChoice = 3;
  if (RegistryKey::Create(RegRoot::LocalMachine, kOptionKey, key) != platform::kRegOk) return;
  const std::array<char16_t, 2> large{u'L', u'\0'};
  key.SetValue(u"fSize", platform::kRegSz, large.data(), sizeof large);
  key.SetDword(u"BG_COLOR", 3);
}

void DictionaryApp::LoadConversionData() {
  dictionaryBase = dictionaryFolder + u"JCMAIN";
  historyFile = dictionaryFolder + u"HISTORY.txt";
  // What fails to load is met as empty data by the dialog that uses it.
  const platform::ResourceResult gbToUnicode = platform::LoadResource("CVDATA", "GB-UNI");
  if (gbToUnicode.found) gbTables.SetGbToUnicode(gbToUnicode.bytes);
  const ResourceLoader resources = ProgramResourceLoader();
  std::string error;
  LoadPartOfSpeechTable(resources, partsOfSpeech, error);
  LoadConjugationTable(resources, conjugations, error);
  if (isFanTi == 1) engine::LoadScriptTables(platform::ResourceFolder(), scriptTables);
  // The object is made even if the path does not resolve, since lookups take it by reference.
  dictionary = std::make_unique<JcDictionary>();
  if (const auto base = platform::ResolveDevicePath(dictionaryBase)) OpenDictionary(*dictionary, base->string());
}

void DictionaryApp::EndDictionary() { speech.Exit(); }

}  // namespace karavel::companions
