// The speech server's request file Sprakel.tmp as any bytes (another program writes it): the
// requester's handle and the text, cut to the server's buffer and always terminated there.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "karavel/speech/speech_server.h"

using namespace karavel::speech;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const SpeechRequest request = ParseSpeechRequest(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!request.text) return 0;
  std::size_t length = 0;
  while (length < kTextBufferUnits && request.text[length] != 0) ++length;
  if (length == kTextBufferUnits) std::abort();  // no terminator inside the buffer
  return 0;
}
