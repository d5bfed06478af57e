// sprakel: the hidden speech server.
#include "karavel/platform/process.h"
#include "karavel/speech/speech_server.h"

// The power library carries its own copy of the platform, which this program's exported copy
// overrides by design; AddressSanitizer would report the twin definitions as an ODR violation.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }

int main(int argc, char** argv) {
  karavel::platform::InitProcess(argc, argv);
  karavel::speech::SpeechHost host;
  const int code = karavel::speech::RunSpeechServer(host, karavel::platform::CommandLine());
  // The worker ends here, not from a static destructor.
  karavel::speech::ShutdownSpeechHost(host);
  return code;
}
