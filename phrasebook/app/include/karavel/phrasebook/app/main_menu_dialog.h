#pragma once
// The main menu: seven buttons that open the page dialog or the mini dictionary, and a soft-key
// bar with the options program, the script and background choices, the version and exit.
#include <optional>
#include <string>

#include "karavel/phrasebook/app/phrasebook_app.h"
#include "karavel/ui/dialog.h"

namespace karavel::phrasebook {

// Commands of the main menu.
enum MainCommand : int {
  kButtonFrequent = 1000,
  kButtonScenes = 1001,
  kButtonSearch = 1002,
  kButtonFavourites = 1003,
  kButtonMemo = 1004,
  kButtonDictionary = 1005,
  kCommandOptions = 1006,
  kButtonGourmet = 1008,
  kMenuExit = 32785,
  kMenuOptions = 32788,
  kCommandReset = 32793,
  kMenuOrange = 32802,
  kMenuBlue = 32803,
  kMenuWhite = 32804,
  kMenuSimplified = 32834,
  kMenuTraditional = 32835,
  kMenuVersion = 32846,
};

inline constexpr int kMainMenuTemplate = 102;
inline constexpr int kMainMenuBar = 139;

// The page kind a main-menu button opens, or nullopt for a button that opens none.
std::optional<std::u16string> PageKindOfButton(int id);

class MainMenuDialog : public ui::Dialog {
 public:
  explicit MainMenuDialog(PhrasebookApp& app);
  ~MainMenuDialog() override;

  bool OnInitDialog() override;
  std::string BackgroundColour() const override;
  void OnCommand(int id, int code) override;
  void OnSize() override;
  bool PreTranslateKey(int& vk) override;
  void OnOK() override;
  void OnCancel() override {}
  // The session ends: the exit command's path without its question.
  void OnEndSession() override;
  std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

  // userChange: chosen by the user (the menu), not applied at start-up.
  void SetBackgroundColour(int n, bool userChange);
  void UpdateMenuChecks(int which);
  void SwitchScript(bool toTraditional);
  void ExitApplication();
  // Saves what changed and closes the translation engine; false when the user chose to stay
  // after a save that could not be written.
  bool ExitCleanup();
  void OnResetRequest();
  void LayoutMenuButtons();

 private:
  void OpenPage(const std::u16string& kind);
  void LoadMenuButtonBitmaps(bool landscape);
  // Shipped data of the card that does not match its manifest: said with its device path, and the
  // program ends (exit code 1). False when the data is sound.
  bool RefuseDamagedShippedData(const std::u16string& folder);
  // Says what the last load of the phrase data had to do about damaged files.
  void ReportLoadRecovery();
  // ReadSettings, telling the user once of settings found damaged (and then held back).
  void ReadSettingsAndReport();
  // WriteSettings; while the settings are held, only for a change the user made.
  void SaveSettings(bool userChange);
  // Saves what changed; a save that could not be written is reported, false.
  bool SaveIfDirty();

  PhrasebookApp& app_;
  bool landscape_;           // the orientation last laid out
  bool buttonsAttached_ = false;
};

}  // namespace karavel::phrasebook
