// The parser's output as the transfer takes it in: the parse buffer's lines and the MORPH.TMP
// lines their words point to, both any bytes. Each sentence is read or refused; the reader always
// moves on and ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "karavel/transfer/driver.h"
#include "karavel/transfer/intake.h"
#include "karavel/transfer/records.h"

using namespace karavel::transfer;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = karavel::fuzz::InputParts(data, size, 2);
  static const auto sentence = std::make_unique<JcSentence>();
  std::string morphBytes(parts[1].empty() ? std::string_view("E\n") : parts[1]);  // a stream needs a byte
  std::FILE* morph = fmemopen(morphBytes.data(), morphBytes.size(), "r");
  if (morph == nullptr) return 0;
  ParseBuffer buffer(parts[0]);
  for (std::size_t steps = 0;; ++steps) {
    const std::size_t before = buffer.Position();
    std::memset(static_cast<void*>(sentence.get()), 0, sizeof(JcSentence));  // as the transfer does
    const int result = LoadParsedSentence(*sentence, buffer, morph);
    FreeSentenceLists(*sentence);
    if (result == kBufferEnd || result == kNoMemory) break;
    if (buffer.Position() <= before || steps > parts[0].size()) std::abort();  // stuck
  }
  std::fclose(morph);
  return 0;
}
