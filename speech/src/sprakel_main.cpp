// sprakel: the hidden speech server.
#include "karavel/platform/process.h"
#include "karavel/speech/speech_server.h"

int main(int argc, char** argv) {
  karavel::platform::InitProcess(argc, argv);
  karavel::speech::SpeechHost host;
  const int code = karavel::speech::RunSpeechServer(host, karavel::platform::CommandLine());
  // The worker ends here, not from a static destructor.
  karavel::speech::ShutdownSpeechHost(host);
  return code;
}
