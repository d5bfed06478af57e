#pragma once
// Setwick, the options program: its start-up (settings and conversion data), the run of its one
// dialog, and its exit step.
#include <cstdint>
#include <functional>
#include <string>

#include "karavel/companions/companion_app.h"
#include "karavel/engine/jp_to_qx.h"
#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/engine/qx_code.h"
#include "karavel/engine/script_tables.h"
#include "karavel/engine/table_file.h"

namespace karavel::companions {

inline constexpr std::u16string_view kOptionsCaption = u"オプション";
inline constexpr const char* kOptionsModule = "setwick";

// A setting or the user's name that the registry did not take (its store full or write-protected);
// the value is kept and written again at the next chance.
inline constexpr std::u16string_view kSettingsNotSaved =
    u"設定を保存できませんでした。\n本体メモリの空き容量と、書き込み禁止になっていないかを確認してください。";
inline constexpr std::u16string_view kUserNameNotSaved =
    u"名前を保存できませんでした。\n本体メモリの空き容量と、書き込み禁止になっていないかを確認してください。";

class OptionsApp : public CompanionApp {
 public:
  explicit OptionsApp(ui::UiThread& thread) : CompanionApp(thread, u"Setwick") {}

  // Start-up, the dialog and the exit step; the process's exit code (0: the program ends).
  int Run();

  std::u16string nameJ, nameC, nameP;
  std::int32_t speechSpeed = 0;
  // Set once start-up has read (or created) the settings: only then does the exit write fSize.
  bool settingsRead = false;
  // The speech speed the registry did not take when it was set: the exit tries it again.
  bool speedUnsaved = false;

  engine::GbUnicodeTables gbTables;
  engine::QxUnicodeTables qxTables;
  engine::ScriptTableSet scriptTables;
  engine::JpToQxTable jpToQx;
  pinyin::PinyinDictionaries pinyinDictionaries;

  bool StartOptions();
  void EndOptions();
  // Name_J, Name_C and Name_P into the existing Option key, 64 bytes each (a key that does not
  // open is not created: nothing is written). False when the store did not take a value.
  bool WriteUserNames();
  // Sprakelspd into the Option key; false when it was not stored.
  bool WriteSpeechSpeed();
  // The box that says a setting was not saved (kSettingsNotSaved or kUserNameNotSaved).
  static void ReportNotSaved(std::u16string_view text);

 protected:
  void ReadOptionSettings() override;
  std::int32_t FontSizeOf(std::u16string_view fSize) const override;
  void LoadConversionData() override;
};

// Font size from an fSize text: "S" 12, "L" 24, anything else 16; and back: 12 "S", 16 "M", else "L".
std::int32_t OptionsFontSizeOf(std::u16string_view fSize);
std::u16string FSizeTextOf(std::int32_t fontSize);

}  // namespace karavel::companions
