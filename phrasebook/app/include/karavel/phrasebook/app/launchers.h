#pragma once
// The programs the phrase book starts, and the messages it reports failures with.
#include "karavel/phrasebook/app/phrasebook_app.h"

namespace karavel::phrasebook {

// "TextNotes.exe" on the SmartPhone edition, "notes.exe" elsewhere, through the shell.
bool LaunchNotesProgram(PhrasebookApp& app);
// Setwick.exe / Glossel.exe beside the phrase book, with "/HANDLE=<main dialog>" as command line.
void LaunchOptionsProgram(PhrasebookApp& app);
void LaunchDictionaryProgram(PhrasebookApp& app);

// The registry error box: caption "Error<n>", the system's text for error n, information icon.
void ShowRegistryError(PhrasebookApp& app, int error);

}  // namespace karavel::phrasebook
