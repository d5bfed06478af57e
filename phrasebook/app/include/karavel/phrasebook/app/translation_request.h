#pragma once
// Handing typed Japanese to the translation engine (the direct input of a slot).
//
// SEAM: the caller side of the translation request is not built yet. Until it is,
// SendTranslationRequest only keeps the text in PhrasebookApp::translationRequestsSent and no reply
// comes, so the page's timer ends the wait; the translation-request work replaces
// src/translation_request.cpp.
#include <string_view>

#include "karavel/phrasebook/app/phrasebook_app.h"

namespace karavel::phrasebook {

// False when the request could not be handed over.
bool SendTranslationRequest(PhrasebookApp& app, std::u16string_view japanese);

}  // namespace karavel::phrasebook
