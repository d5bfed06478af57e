#pragma once
// Handing typed Japanese to the translation engine (the direct input of a slot) and taking its
// reply. A page uses only an engine it started itself: the engine answers the window named on its
// command line, so an engine started for another window would answer someone else.
#include <cstdint>
#include <optional>
#include <string_view>

#include "karavel/phrasebook/app/phrasebook_app.h"
#include "karavel/platform/named_objects.h"
#include "karavel/platform/process.h"
#include "karavel/tolvane/caller_turn.h"

namespace karavel::phrasebook {

class PageDialog;

// What the page holds of the engine between its requests.
struct TranslationLink {
  std::optional<platform::FileMapping> requestMapping;  // held until the page closes
  std::optional<tolvane::CallerTurn> turn;              // from the request until its reply is read
  std::optional<platform::Process> startedEngine;       // an engine this page started
  bool ownsEngine = false;                              // app.engineWindow is the page's own engine
};

// Writes the request and wakes the page's engine or starts one for the page's reply window; the
// reply comes as UM_TRANSLATION_READY. False when nothing could be handed over (a box says why; the
// page's timer then reports the missing reply).
bool SendTranslationRequest(PhrasebookApp& app, std::u16string_view japanese);
// UM_TRANSLATION_READY on the page dialog.
void OnTranslationReply(PageDialog& d, std::uintptr_t wParam);
// The page's timer 8888: the reply did not come in time.
void OnTranslationTimer(PageDialog& d);
// At page close and exit: the page's engine is asked to close and the request mapping let go.
void CloseTranslationEngine(PhrasebookApp& app);

}  // namespace karavel::phrasebook
