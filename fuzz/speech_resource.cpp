// The speech data file Resource.irf as any bytes: its directory, the sub-resources inside it and
// what each module reads from them. An engine is created over it and reads a short text aloud;
// damaged data gives an error code or odd sound, never a crash or a hang.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "karavel/speech/engine.h"
#include "karavel/speech/params.h"
#include "karavel/speech/resource.h"

using namespace karavel::speech;

namespace {

struct Image {
  const std::uint8_t* data;
  std::size_t size;
};

bool ReadImage(void* context, void* destination, std::uint32_t offset, std::uint32_t n) {
  const auto* image = static_cast<const Image*>(context);
  if (std::uint64_t{offset} + n > image->size) return false;
  std::memcpy(destination, image->data + offset, n);
  return true;
}

std::uint16_t DropAudio(void*, std::uint16_t, const void*, std::uint32_t) { return 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static std::vector<PageTag> pages(kHostPageCount + kHostSparePages);
  static std::vector<std::uint8_t> pageBuffer(std::size_t{kHostPageCount + kHostSparePages} * kHostPageSize);
  static std::vector<std::uint64_t> work(kHostWorkAreaSize / sizeof(std::uint64_t));
  Image image{data, size};
  ResourceDescriptor d;
  d.context = &image;
  d.read = ReadImage;
  d.size = static_cast<std::uint32_t>(size);
  d.page_table = pages.data();
  d.page_buffer = pageBuffer.data();
  d.page_size = kHostPageSize;
  d.page_count = kHostPageCount;
  d.spare_pages = kHostSparePages;
  TtsInstance* tts = nullptr;
  if (TtsCreate(&tts, work.data(), kHostWorkAreaSize, nullptr, &d, 1) != kTtsOk) return 0;
  static const std::string text = "你好，3元。ok";
  std::uint16_t code = TtsSetParam(tts, kIdAudioCallback, CallbackValue(&DropAudio));
  if (code == kTtsOk) code = TtsSetParam(tts, kIdInputCodePage, 65001);
  if (code == kTtsOk) code = TtsSetParam(tts, kIdTextAddress, reinterpret_cast<ParamValue>(text.data()));
  if (code == kTtsOk) code = TtsSetParam(tts, kIdTextLength, static_cast<ParamValue>(text.size()));
  if (code == kTtsOk) TtsRun(tts);
  TtsDestroy(tts);
  return 0;
}
