/*
 * Starts the programs that accompany the phrase book and shows registry errors in a box. The
 * options and dictionary programs take one path: they are looked for beside this program, given
 * the main window's handle, and handed to a reaper that collects them once they end. The notes
 * program is left to the platform layer.
 */
#include "karavel/phrasebook/app/launchers.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "karavel/phrasebook/app/companion_reaper.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/process.h"
#include "karavel/platform/system_info.h"
#include "karavel/ui/platform_link.h"

namespace karavel::phrasebook {

namespace {

// The phrase book's own folder: its module path cut before "Wendrick.exe" (at most 128 characters).
std::u16string ProgramFolder() {
  std::u16string path = platform::ModuleFileName().substr(0, 128);
  const std::size_t cut = path.rfind(u'\\');
  // The backslash is kept so that a program name can be appended directly; a path without one
  // gives an empty folder.
  return cut == std::u16string::npos ? std::u16string() : path.substr(0, cut + 1);
}

void LaunchCompanion(PhrasebookApp& app, std::u16string_view program) {
  const std::uint32_t mainWindow = app.mainDialog ? ui::WindowOf(*app.mainDialog) : 0;
  // The handle is written as a signed 32-bit decimal, so 0xFFFFFFFE would appear as -2; without a
  // main dialog it is 0.
  const std::u16string commandLine = u"/HANDLE=" + Utf8ToUtf16(std::to_string(static_cast<std::int32_t>(mainWindow)));
  auto process = platform::StartProgram(ProgramFolder() + std::u16string(program), commandLine);
  if (!process) {
    app.MessageBox(u"オプションの呼び出しに失敗しました。", u"", ui::BoxButtons::Ok, ui::BoxIcon::None);
    return;
  }
  if (!app.companions) app.companions = std::make_unique<CompanionReaper>();
  // The process is handed over before the pause below, so one that ends early is still collected.
  app.companions->Watch(*process);
  // No program creates this window: the loop is a pause of two seconds after every start.
  for (int round = 0; round < 20; ++round) {
    if (ui::FindDialogWindow(u"OPTION_TITLE")) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace

bool LaunchNotesProgram(PhrasebookApp& app) {
  // The two device editions name their notes program differently.
  return platform::LaunchNotesProgram(app.smartPhoneEdition ? u"TextNotes.exe" : u"notes.exe");
}

void LaunchOptionsProgram(PhrasebookApp& app) { LaunchCompanion(app, u"Setwick.exe"); }

void LaunchDictionaryProgram(PhrasebookApp& app) { LaunchCompanion(app, u"Glossel.exe"); }

void ShowRegistryError(PhrasebookApp& app, int error) {
  app.MessageBox(platform::SystemErrorText(static_cast<unsigned>(error)), u"Error" + Utf8ToUtf16(std::to_string(error)), ui::BoxButtons::Ok,
                 ui::BoxIcon::Information);
}

}  // namespace karavel::phrasebook
