#include "karavel/phrasebook/app/speech.h"

namespace karavel::phrasebook {

bool InitSpeech(PhrasebookApp&) { return true; }

void SpeakCurrentText(PhrasebookApp&) {}

}  // namespace karavel::phrasebook
