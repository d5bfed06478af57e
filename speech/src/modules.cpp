// The engine's modules as they exist in this build. Each module joins the table here when it is
// made: decoding, text side, front end, processor and back end.
#include "karavel/speech/modules.h"

namespace karavel::speech {

const EngineModules& DefaultEngineModules() {
  static const EngineModules modules{};
  return modules;
}

}  // namespace karavel::speech
