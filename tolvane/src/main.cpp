// tolvane: the hidden translation engine.
#include "karavel/platform/process.h"
#include "karavel/tolvane/engine_process.h"

int main(int argc, char** argv) {
  karavel::platform::InitProcess(argc, argv);
  return karavel::tolvane::RunEngineProcess();
}
