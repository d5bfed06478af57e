#pragma once
// The analysis stage of a line: the lattice analyser and the morpheme file. Where the analysis
// finds no path or fails, the line gives no morphemes (the parser then sees only the end line).
#include "karavel/tolvane/engine.h"

namespace karavel::tolvane {

// Sets stages.analyse and stages.resetAnalysis.
void AddAnalysisStage(PipelineStages& stages);

}  // namespace karavel::tolvane
