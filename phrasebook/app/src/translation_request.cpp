#include "karavel/phrasebook/app/translation_request.h"

#include <chrono>
#include <string>
#include <thread>

#include "karavel/phrasebook/app/page_content.h"
#include "karavel/phrasebook/app/page_dialog.h"
#include "karavel/phrasebook/app/texts.h"
#include "karavel/phrasebook/pages/pages.h"
#include "karavel/platform/window.h"
#include "karavel/tolvane/protocol.h"

namespace karavel::phrasebook {

namespace {

using platform::WindowHandle;

// How long a request waits for another caller's turn, and for a foreign engine to close.
constexpr int kTurnWaitMs = 8000;
constexpr int kCloseWaitRounds = 50;

void Exclamation(PhrasebookApp& app, std::u16string_view text) {
  app.MessageBox(text, u"", ui::BoxButtons::Ok, ui::BoxIcon::Exclamation);
}

WindowHandle FindEngine() { return platform::FindWindow(tolvane::kEngineWindowName, tolvane::kEngineWindowName); }

// Serves what waits in this thread's queue: an engine may be announcing an earlier reply to us.
void ServeMessages() {
  platform::Message message;
  while (platform::PeekMessage(message)) {
    if (message.message != platform::kWmQuit) platform::DispatchMessage(message);
  }
}

bool WriteRequest(PhrasebookApp& app, std::u16string_view japanese) {
  TranslationLink& link = *app.translation;
  if (!link.requestMapping) {
    link.requestMapping = platform::FileMapping::Create(tolvane::kRequestMappingName, tolvane::kMappingBytes);
    if (!link.requestMapping) {
      Exclamation(app, u"翻訳できません");
      return false;
    }
  }
  platform::MappedView view = link.requestMapping->MapView(true);
  if (!view) {
    Exclamation(app, u"メモリアクセス失敗のためユーザ辞書が使えません。");
    return false;
  }
  tolvane::WriteMappedText(view.data(), view.size(), japanese, tolvane::kRequestLimit);
  return true;
}

// A running engine that this page did not start answers another window: it is closed (we hold the
// callers' turn, so no other caller's request is under way) and waited for, a bounded time.
void CloseForeignEngine(WindowHandle engine) {
  platform::SendMessageWithin(engine, platform::kWmClose, 0, 0, kTurnWaitMs);
  for (int round = 0; round < kCloseWaitRounds && platform::IsWindow(engine); ++round) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// The page's own engine: the one it found before, or one it started whose window came late.
WindowHandle OwnEngine(PhrasebookApp& app) {
  TranslationLink& link = *app.translation;
  if (link.ownsEngine && app.engineWindow != 0 && platform::IsWindow(app.engineWindow)) return app.engineWindow;
  link.ownsEngine = false;
  app.engineWindow = 0;
  if (link.startedEngine && (link.startedEngine->Id() == 0 || link.startedEngine->Running())) {
    if (WindowHandle late = FindEngine()) {
      app.engineWindow = late;
      link.ownsEngine = true;
      return late;
    }
    return 0;
  }
  link.startedEngine.reset();
  return 0;
}

bool StartEngine(PhrasebookApp& app) {
  TranslationLink& link = *app.translation;
  if (WindowHandle foreign = FindEngine()) CloseForeignEngine(foreign);
  const std::u16string commandLine = tolvane::MakeHandleArgument(app.dataFolder + u"\\Pekkarodic\\", app.page.replyWindow);
  link.startedEngine = platform::StartProgram(u"Tolvane.exe", commandLine);
  if (!link.startedEngine) {
    Exclamation(app, u"翻訳エンジンの呼び出しに失敗しました。");
    return false;
  }
  // A new engine translates the waiting request during its start-up and replies on its own.
  for (int round = 0; round < 20; ++round) {
    if (WindowHandle engine = FindEngine()) {
      app.engineWindow = engine;
      link.ownsEngine = true;
      break;
    }
    ServeMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return true;
}

}  // namespace

bool SendTranslationRequest(PhrasebookApp& app, std::u16string_view japanese) {
  TranslationLink& link = *app.translation;
  std::u16string_view text = japanese;
  if (text.size() > tolvane::kRequestLimit) {
    text = text.substr(0, tolvane::WholeUnitPrefix(text, tolvane::kRequestLimit));
    app.MessageBox(texts::kDirectInputCut, u"", ui::BoxButtons::Ok, ui::BoxIcon::Information);
  }
  // The turn is kept from finding the engine until the reply is read.
  if (!link.turn) link.turn = tolvane::CallerTurn::Take(kTurnWaitMs, ServeMessages);
  if (!link.turn || !WriteRequest(app, text)) {
    link.turn.reset();
    return false;
  }
  if (WindowHandle engine = OwnEngine(app)) {
    platform::SendMessageWithin(engine, tolvane::kUmTranslate, tolvane::kTranslateRequest, 0, kTurnWaitMs);
    return true;
  }
  if (!StartEngine(app)) {
    link.turn.reset();
    return false;
  }
  return true;
}

namespace {

std::u16string ReadTranslationReply(PhrasebookApp& app) {
  std::optional<platform::FileMapping> mapping =
      platform::FileMapping::Create(tolvane::kReplyMappingName, tolvane::kMappingBytes);
  if (!mapping) {
    app.MessageBox(u"ファイルマッピングのオープン失敗", u"", ui::BoxButtons::Ok, ui::BoxIcon::None);
    return {};
  }
  platform::MappedView view = mapping->MapView(false);
  if (!view) {
    app.MessageBox(u"MapViewOfFile失敗", u"", ui::BoxButtons::Ok, ui::BoxIcon::None);
    return {};
  }
  return tolvane::ReadMappedText(view.data(), view.size(), tolvane::kReplyLimit);
}

void ShowTranslation(PageDialog& d) {
  PhrasebookApp& app = d.app();
  app.database.PageKind = app.page.savedPageKind;
  app.dirty = true;
  ShowPage(d, pages::ParallelPage);
  d.LayoutPageControls();
  app.ui.waitCursor = false;
}

}  // namespace

void OnTranslationReply(PageDialog& d, std::uintptr_t wParam) {
  PhrasebookApp& app = d.app();
  app.page.replyReceived = true;
  const std::u16string reply = wParam == 0 ? ReadTranslationReply(app) : std::u16string();
  app.translation->turn.reset();
  if (wParam != 0) {
    // Only wParam 0 carries a reply: the typed text stays on the direct-input screen.
    app.ui.waitCursor = false;
    Exclamation(app, u"Translation Failed");
    return;
  }
  const std::optional<tolvane::Reply> halves = tolvane::SplitReply(reply);
  if (PhraseRecord* phrase = app.database.FindPhrase(app.database.currentPhraseId)) {
    app.database.AddDirectInputAlternative(*phrase, MarkUntranslated(d.SearchText(), app.page.untranslated),
                                           halves ? halves->chinese : u"",
                                           halves ? halves->pinyin : u"");
  }
  ShowTranslation(d);
}

void OnTranslationTimer(PageDialog& d) {
  PhrasebookApp& app = d.app();
  if (!app.page.replyReceived) {
    Exclamation(app, u"Translation Failed");
    app.ui.waitCursor = false;
  }
  platform::KillTimer(d.window, kTranslationTimer);
}

void CloseTranslationEngine(PhrasebookApp& app) {
  TranslationLink& link = *app.translation;
  if (app.engineWindow == 0 && link.startedEngine) app.engineWindow = FindEngine();  // its window came late
  if (app.engineWindow != 0 && (link.ownsEngine || link.startedEngine)) {
    platform::SendMessageWithin(app.engineWindow, platform::kWmClose, 0, 0, kTurnWaitMs);
  }
  app.engineWindow = 0;
  link = TranslationLink{};
}

}  // namespace karavel::phrasebook
