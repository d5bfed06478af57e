#pragma once
// Glossel, the mini dictionary: its start-up (settings, conversion data, the dictionary), the run
// of its main dialog and its exit step.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "karavel/companions/companion_app.h"
#include "karavel/engine/dictionary/jc_dictionary.h"
#include "karavel/engine/grammar/analyzer_work_area.h"
#include "karavel/engine/qx_code.h"
#include "karavel/engine/script_tables.h"

namespace karavel::companions {

inline constexpr const char* kDictionaryModule = "glossel";
inline constexpr std::u16string_view kDictionaryCaption = u"Tolvane Pekkaro V2";

// Font size from an fSize text: "S" 12, "M" 16, anything else 20.
std::int32_t DictionaryFontSizeOf(std::u16string_view fSize);

class DictionaryApp : public CompanionApp {
 public:
  // Makes the main dialog, run modally once start-up has succeeded.
  using DialogFactory = std::function<std::unique_ptr<ui::Dialog>(DictionaryApp&)>;

  DictionaryApp(ui::UiThread& thread, DialogFactory makeDialog)
      : CompanionApp(thread, u"Glossel"), makeDialog_(std::move(makeDialog)) {}
  // With its own dialog, DictionaryDialog.
  explicit DictionaryApp(ui::UiThread& thread);

  // Start-up, the dialog and the exit step; the process's exit code (0: the program ends).
  int Run();

  std::u16string dictionaryBase, historyFile;

  engine::GbUnicodeTables gbTables;
  engine::ScriptTableSet scriptTables;
  PartOfSpeechTable partsOfSpeech{};
  ConjugationTable conjugations{};
  std::unique_ptr<JcDictionary> dictionary;

  bool StartDictionary() { return Start(kDictionaryCaption); }
  void EndDictionary();

 protected:
  void ReadOptionSettings() override;
  std::int32_t FontSizeOf(std::u16string_view fSize) const override { return DictionaryFontSizeOf(fSize); }
  void LoadConversionData() override;

 private:
  DialogFactory makeDialog_;
};

}  // namespace karavel::companions
