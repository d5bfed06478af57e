/*
 * Shows the program's name, version and subtitle in a small dialog, painted in the background
 * colour the main menu last chose and closed by its single soft key.
 */
#include "karavel/phrasebook/app/about_dialog.h"

#include "karavel/platform/codepage.h"

namespace karavel::phrasebook {

AboutDialog::AboutDialog(PhrasebookApp& app)
    : ui::Dialog(app.ui, kAboutTemplate, std::u16string(kCaption)), app_(app) {
  // Three lines below one another, centred in the 240-pixel screen.
  AddControl(ui::ControlKind::Static, 1031, std::u16string(kCaption)).Move({20, 24, 220, 44});
  AddControl(ui::ControlKind::Static, 1032, u"Version 1.11").Move({20, 50, 220, 70});
  AddControl(ui::ControlKind::Static, 1033, u"日本語・中国語 旅行会話集").Move({20, 84, 220, 104});
}

bool AboutDialog::OnInitDialog() {
  SetSoftKeyBar(ui::SoftKeyBar{236, ui::MenuItem{u"戻る", kAboutBack, false, {}}, ui::MenuItem{}});
  return true;
}

void AboutDialog::OnCommand(int id, int code) {
  // Back leaves through OnOK, as a confirmation would; every other command goes to the base class.
  if (id == kAboutBack) return OnOK();
  ui::Dialog::OnCommand(id, code);
}

std::string AboutDialog::BackgroundColour() const { return Utf16ToUtf8(app_.backgroundText); }

}  // namespace karavel::phrasebook
