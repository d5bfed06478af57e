#pragma once
// The analysis stage of a line: the lattice analyser and the morpheme file, when the build holds
// the analyser; without it a line gives no morphemes (the parser then sees only the end line).
#include "karavel/tolvane/engine.h"

namespace karavel::tolvane {

// Sets stages.analyse and stages.resetAnalysis.
void AddAnalysisStage(PipelineStages& stages);

}  // namespace karavel::tolvane
