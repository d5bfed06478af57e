/*
 * Fills the two analysis hooks of the pipeline, so the engine runs one line's analysis and its
 * reset without knowing which build it is in. With the analyser, both hooks share one lattice:
 * analyse fills it and writes its morphemes, and the reset empties it.
 */
#include "karavel/tolvane/analysis_stage.h"

#include <memory>

#if KARAVEL_TOLVANE_HAS_ANALYSER
#include "karavel/engine/analyser/lattice.h"
#include "karavel/engine/analyser/morph_file.h"
#include "karavel/platform/message_box.h"
#endif

namespace karavel::tolvane {

#if KARAVEL_TOLVANE_HAS_ANALYSER

void AddAnalysisStage(PipelineStages& stages) {
  // The lattice's arrays and lookups live from line to line, until the analyser is set up again.
  auto lattice = std::make_shared<Lattice>();
  // The shared pointer is copied into both hooks, so the lattice outlives this function.
  stages.analyse = [lattice](AnalyzerWorkArea& area, const engine::JpToQxTable& kanji, std::FILE* morph) {
    if (AnalyzeSentence(area, *lattice, kanji)) {
      WriteMorphemeFile(area, *lattice, morph);
      return;
    }
    if (lattice->failure_message.empty()) return;  // an empty sentence
    if (lattice->failure_message == kOutOfMemoryMessage) platform::MessageBeep(platform::kMbIconStop);
    platform::MessageBox(0, lattice->failure_message, kAnalyserCaption, platform::kMbIconExclamation);
    // An empty message marks an empty sentence above, so stale text could be reported again.
    lattice->failure_message.clear();
  };
  stages.resetAnalysis = [lattice]() {
    ReleaseLattice(*lattice);
    lattice->lookups.Clear();
  };
}

#else

void AddAnalysisStage(PipelineStages& stages) {
  stages.analyse = [](AnalyzerWorkArea&, const engine::JpToQxTable&, std::FILE*) {};
  stages.resetAnalysis = []() {};
}

#endif

}  // namespace karavel::tolvane
