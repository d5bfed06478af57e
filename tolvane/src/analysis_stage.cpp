#include "karavel/tolvane/analysis_stage.h"

#include <memory>

#include "karavel/engine/analyser/lattice.h"
#include "karavel/engine/analyser/morph_file.h"
#include "karavel/platform/message_box.h"

namespace karavel::tolvane {

void AddAnalysisStage(PipelineStages& stages) {
  // The lattice's arrays and lookups live from line to line, until the analyser is set up again.
  auto lattice = std::make_shared<Lattice>();
  stages.analyse = [lattice](AnalyzerWorkArea& area, const engine::JpToQxTable& kanji, std::FILE* morph) {
    if (AnalyzeSentence(area, *lattice, kanji)) {
      WriteMorphemeFile(area, *lattice, morph);
      return;
    }
    if (lattice->failure_message.empty()) return;  // an empty sentence
    if (lattice->failure_message == kOutOfMemoryMessage) platform::MessageBeep(platform::kMbIconStop);
    platform::MessageBox(0, lattice->failure_message, kAnalyserCaption, platform::kMbIconExclamation);
    lattice->failure_message.clear();
  };
  stages.resetAnalysis = [lattice]() {
    ReleaseLattice(*lattice);
    lattice->lookups.Clear();
  };
}

}  // namespace karavel::tolvane
