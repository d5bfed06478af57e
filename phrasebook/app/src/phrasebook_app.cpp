/*
 * Ties the program together: it owns the database and the translation link, runs the main menu
 * dialog until it closes, and returns the exit code left in the shared state. Code that changes
 * phrases or history sets the dirty flag, and SaveChanges clears it once both are stored.
 */
#include "karavel/phrasebook/app/phrasebook_app.h"

#include "karavel/phrasebook/app/companion_reaper.h"
#include "karavel/phrasebook/app/date_time_dialog.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/app/speech.h"
#include "karavel/phrasebook/app/translation_request.h"
#include "karavel/platform/message_box.h"
#include "karavel/platform/process.h"

namespace karavel::phrasebook {

PhrasebookApp::PhrasebookApp(ui::UiThread& thread, DataFileStore& files)
    : ui(thread), database(files), translation(std::make_unique<TranslationLink>()) {}

PhrasebookApp::~PhrasebookApp() = default;

int PhrasebookApp::Run() {
  MainMenuDialog dialog(*this);
  dialog.DoModal();
  return exitCode;
}

bool PhrasebookApp::SaveChanges() {
  if (!dirty) return true;
  const bool fanTi = settings.isFanTi == 1;
  // Phrases that were loaded damaged are not written back, yet count as saved, so that the flag
  // can still clear. The history is tried even when the phrases fail.
  const bool phrasesSaved = database.LoadedDamaged() || database.SavePhraseFile(fanTi);
  const bool historySaved = database.SaveSearchHistory(fanTi);
  dirty = !(phrasesSaved && historySaved);
  return !dirty;
}

int PhrasebookApp::MessageBox(std::u16string_view text, std::u16string_view caption, ui::BoxButtons buttons,
                              ui::BoxIcon icon) {
  const std::uint32_t owner = mainDialog ? mainDialog->window : 0;
  return platform::MessageBox(owner, text, caption.empty() ? platform::ProgramTitle() : std::u16string(caption),
                              static_cast<unsigned>(buttons) | static_cast<unsigned>(icon));
}

}  // namespace karavel::phrasebook
