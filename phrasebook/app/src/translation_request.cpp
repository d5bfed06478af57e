#include "karavel/phrasebook/app/translation_request.h"

namespace karavel::phrasebook {

bool SendTranslationRequest(PhrasebookApp& app, std::u16string_view japanese) {
  app.translationRequestsSent.emplace_back(japanese);
  return true;
}

}  // namespace karavel::phrasebook
