#pragma once
// Reading Chinese aloud inside the phrase book's own process.
//
// SEAM: the in-process speech engine and its host are not linked into the phrase book yet. Until
// they are, InitSpeech reports success and SpeakCurrentText does nothing (what it would read stays
// in the app's current Chinese text), so that start-up goes on quietly; the in-process speech work
// replaces src/speech.cpp.
#include "karavel/phrasebook/app/phrasebook_app.h"

namespace karavel::phrasebook {

bool InitSpeech(PhrasebookApp& app);
void SpeakCurrentText(PhrasebookApp& app);

}  // namespace karavel::phrasebook
