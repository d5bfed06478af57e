/*
 * Declares a dialog with its own set-up, background colour and command handling, built around a
 * reference to the program's shared state.
 */
#pragma once
// The version dialog.
#include "karavel/phrasebook/app/phrasebook_app.h"
#include "karavel/ui/dialog.h"

namespace karavel::phrasebook {

inline constexpr int kAboutTemplate = 184;
inline constexpr int kAboutBack = 1007;

class AboutDialog : public ui::Dialog {
 public:
  explicit AboutDialog(PhrasebookApp& app);
  bool OnInitDialog() override;
  std::string BackgroundColour() const override;
  void OnCommand(int id, int code) override;

 private:
  // Held by reference and not owned, so the app must outlive the dialog.
  PhrasebookApp& app_;
};

}  // namespace karavel::phrasebook
