#pragma once
// The engine process: one hidden window of class and title QUILMERA_TOLVANE, the reply mapping
// "Tolvane_Res" held for the process's life, the first request served during start-up, then the
// message loop until WM_CLOSE.
#include "karavel/tolvane/engine.h"

namespace karavel::tolvane {

// Runs the process (InitProcess must have been called); returns its exit code.
int RunEngineProcess(PipelineStages stages = DefaultStages());

}  // namespace karavel::tolvane
