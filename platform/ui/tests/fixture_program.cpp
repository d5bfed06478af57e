// A small program for the front-end tests: a menu dialog whose button opens a page dialog with an
// HTML view, a combo box and a soft-key bar; a link on the page asks a question in a message box,
// and the "メモ" key shows the combo box's text. "複製" starts another copy of the program, as a
// program starts a companion. "作業" is long work: the wait cursor, the user-interface thread
// busy for FIXTURE_WORK_MS (4 s by default), then the hint says "済み".
#include <spawn.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "karavel/ui/automation.h"
#include "karavel/ui/dialog.h"
#include "karavel/platform/codepage.h"

namespace karavel::ui {
namespace {

class Page : public Dialog {
 public:
  Page(UiThread& ui, std::u16string html) : Dialog(ui, 130, u"ページ"), html_(std::move(html)) {}
  bool OnInitDialog() override {
    AddControl(ControlKind::ComboBox, 1018).items = {u"駅", u"ホテル"};
    HtmlView& view = AddHtmlView(2048);
    view.Move({0, 0, 240, 268});
    view.Handle(kDtmAddTextW, 0, u"");
    view.Handle(kDtmAddTextW, 0, html_.c_str());
    view.Handle(kDtmEndOfSource, 0, nullptr);
    SetSoftKeyBar({141, {u" 戻る ", 32776, false, {}}, {u"メモ", 32837, false, {}}});
    return true;
  }
  void OnCommand(int id, int code) override {
    if (id == 32776) EndDialog(kIdCancel);
    else if (id == 32837) ui().MessageBox(u"メモ " + Find(1018)->text(), u"メモ", BoxButtons::Ok, BoxIcon::None);
    else Dialog::OnCommand(id, code);
  }
  void OnNotify(int, int code, const std::u16string& target) override {
    if (code != kNmHotspot) return;
    int answer = ui().MessageBox(u"リンク " + target + u" ?", u"確認", BoxButtons::YesNo, BoxIcon::Question);
    HtmlView& view = *FindHtmlView(2048);
    view.Handle(kDtmAddTextW, 0, u"");
    std::u16string page = answer == kIdYes ? u"<p>はい " + target + u"</p><a href=\"X_back\">x</a>" : u"<p>いいえ</p>";
    view.Handle(kDtmAddTextW, 0, page.c_str());
    view.Handle(kDtmEndOfSource, 0, nullptr);
  }

 private:
  std::u16string html_;
};

class Menu : public Dialog {
 public:
  using Dialog::Dialog;
  bool OnInitDialog() override {
    AddControl(ControlKind::Button, 1000, u"開く");
    AddControl(ControlKind::Static, 1037, u"説明");
    Control& list = AddControl(ControlKind::ListView, 1040);
    list.columns = {u"訳語", u"品詞"};
    list.font = {u"QF-B5 P Mincho", kChineseBig5Charset, 20, "zh-Hans"};
    list.SetCell(list.InsertRow(u"看"), 1, u"動詞");
    list.SetCell(list.InsertRow(u"观看"), 1, u"動詞");
    AddControl(ControlKind::Button, 1001, u"複製");
    AddControl(ControlKind::Button, 1002, u"作業");
    SetSoftKeyBar({139,
                   {u" オプション ", 32788, false, {}},
                   {u"メニュー", 0, false, {{u"背景色", 0, false, {{u"白色", 32804, true, {}}}}, {u"終了", 32785, false, {}}}}});
    return true;
  }
  void OnCommand(int id, int code) override {
    if (id == 1000) {
      const char* html = std::getenv("FIXTURE_PAGE");
      Page page(ui(), html ? Utf8ToUtf16(html) : u"<a href=\"C_駅\">駅</a>");
      page.DoModal();
    } else if (id == 1001) {
      char self[] = "/proc/self/exe";
      char* argv[] = {self, nullptr};
      pid_t pid = -1;
      ::posix_spawn(&pid, self, nullptr, nullptr, argv, environ);
    } else if (id == 1002) {
      const char* ms = std::getenv("FIXTURE_WORK_MS");
      ui().waitCursor = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(ms ? std::atoi(ms) : 4000));
      ui().waitCursor = false;
      Find(1037)->SetText(u"済み");
    } else if (id == 32785) {
      EndDialog(kIdOk);
    } else {
      Dialog::OnCommand(id, code);
    }
  }
};

}  // namespace
}  // namespace karavel::ui

int main() {
  using namespace karavel::ui;
  UiThread ui;
  auto server = AutomationServer::FromEnvironment(ui);
  if (!server || !server->listening()) return 3;
  if (std::getenv("FIXTURE_FAIL_AT_START")) {
    ui.MessageBox(u"起動できません。", u"fixture", BoxButtons::Ok, BoxIcon::Exclamation);
    return 1;
  }
  Menu menu(ui, 102, u"フィクスチャ");
  return menu.DoModal() == kIdOk ? 0 : 2;
}
