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
  std::intptr_t WindowProc(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;

  void SetBackgroundColour(int n);
  void UpdateMenuChecks(int which);
  void SwitchScript(bool toTraditional);
  void ExitApplication();
  void ExitCleanup();
  void OnResetRequest();
  void LayoutMenuButtons();

 private:
  void OpenPage(const std::u16string& kind);
  void LoadMenuButtonBitmaps(bool landscape);
  void SaveIfDirty();

  PhrasebookApp& app_;
  bool landscape_;           // the orientation last laid out
  bool buttonsAttached_ = false;
};

}  // namespace karavel::phrasebook
