#pragma once
// The phrase book program: its application-wide state, alive from start-up to exit, and the run
// of its one main dialog.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "karavel/phrasebook/data_file_store.h"
#include "karavel/phrasebook/phrase_database.h"
#include "karavel/phrasebook/settings.h"
#include "karavel/ui/dialog.h"

namespace karavel::phrasebook {

class MainMenuDialog;
class DateTimeDialog;
class PageDialog;
struct TranslationLink;
class SpeechOutput;
class CompanionReaper;

// Messages the main dialog receives (all sent).
inline constexpr unsigned kUmPhrasebookAction = 0x400;  // wParam 0 read aloud, 1 notes, 2 re-read settings
inline constexpr unsigned kUmResetPhrasebook = 0x403;
inline constexpr unsigned kUmSaveSettings = 0x405;
// The translation engine's reply to a page dialog.
inline constexpr unsigned kUmTranslationReady = 0x401;

// The caption of the main, page and version dialogs; other programs find the main dialog by it.
inline constexpr std::u16string_view kCaption = u"ウェンドリック 中国";

struct Rgb {
  std::uint8_t r = 255, g = 255, b = 255;
  bool operator==(const Rgb&) const = default;
};

// State of the open page dialog that the page code shares (the page kind itself is
// PhraseDatabase::PageKind).
struct PageState {
  PageDialog* dialog = nullptr;        // the page dialog currently open
  std::u16string savedPageKind;
  bool parallelReachedByChoosing = false;
  bool searchRunning = false;
  bool directInput = false;
  bool firstSearchLayout = true;
  std::u16string pendingAlternative;   // the pending parenthesised alternative
  std::uint32_t replyWindow = 0;       // the window the translation's reply goes to
  bool replyReceived = false;
  std::size_t untranslated = 0;        // characters of the direct input the engine was not given
};

// The page dialog's timer that ends the wait for a translation, and its length.
inline constexpr std::uintptr_t kTranslationTimer = 8888;
inline constexpr unsigned kTranslationWaitMs = 8000;

class PhrasebookApp {
 public:
  explicit PhrasebookApp(ui::UiThread& ui, DataFileStore& files = DeviceDataFiles());
  ~PhrasebookApp();

  // Runs the main menu modally for the whole life of the program; the process's exit code.
  int Run();

  ui::UiThread& ui;

  // Platform and screen, probed at start-up.
  bool smartPhoneEdition = false;
  bool specialModel = false;
  bool wideScreen = false;
  bool vgaScreen = false;
  int osMajor = 0, osMinor = 0;

  std::u16string dataFolder;   // "\<card>\Quilmera\Karavel"
  std::u16string dataUrlBase;  // "file:" + dataFolder

  Rgb background{255, 204, 102};
  std::u16string backgroundText = u"#ffcc66";

  bool dirty = false;          // phrase data changed since the last save
  // Settings found damaged were set aside: the defaults in use are not written until the user
  // changes a setting.
  bool settingsHeld = false;
  bool exitConfirm = true;     // cleared only by a reset request
  std::u16string currentChinese;  // what reading aloud speaks
  std::unique_ptr<SpeechOutput> speech;  // made at start-up unless a test put a double here

  PhrasebookSettings settings;
  PhraseDatabase database;
  PageState page;

  MainMenuDialog* mainDialog = nullptr;
  // The date and time dialog, made at its first use and kept to the end (date_time_dialog.h).
  std::unique_ptr<DateTimeDialog> dateTimeDialog;
  int exitCode = 0;

  // The translation engine's window, and what the page holds of it (translation_request.h).
  std::uint32_t engineWindow = 0;
  std::unique_ptr<TranslationLink> translation;

  // The companions started (options, dictionary), collected when they end (companion_reaper.h).
  std::unique_ptr<CompanionReaper> companions;

  // Writes the phrase data and the search history of the current script when they changed. False
  // when something could not be written: it stays changed, so that the next save tries again.
  // Phrase data loaded from a damaged file is never written (the user was told at start-up).
  bool SaveChanges();

  // A message box owned by the main dialog; an empty caption shows the program's title.
  int MessageBox(std::u16string_view text, std::u16string_view caption, ui::BoxButtons buttons, ui::BoxIcon icon);
  // The wait cursor for the span of a scope.
  struct WaitCursor {
    explicit WaitCursor(PhrasebookApp& app) : ui(app.ui) { ui.waitCursor = true; }
    ~WaitCursor() { ui.waitCursor = false; }
    ui::UiThread& ui;
  };
};

}  // namespace karavel::phrasebook
