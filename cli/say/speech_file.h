/*
 * Serves a byte image held in memory through a read callback: the constructor fills the image, the
 * descriptor carries raw pointers to it and to the page storage, and ranges are copied out on
 * request.
 */
#pragma once
// A speech data file read whole into memory, with the host's page cache, for TtsCreate.
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "karavel/speech/engine.h"

namespace karavel::say {

class SpeechFile {
 public:
  // Empty when the file cannot be read.
  explicit SpeechFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A stream that failed to open yields no characters, so a zero-length file looks the same as
    // an unreadable one.
    image_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool empty() const { return image_.empty(); }

  // The pointers lead into this object, which must stay alive and in place while the descriptor is
  // used.
  speech::ResourceDescriptor Descriptor() {
    speech::ResourceDescriptor d;
    d.context = &image_;
    d.read = Read;
    d.size = static_cast<std::uint32_t>(image_.size());
    d.page_table = pages_.data();
    d.page_buffer = page_buffer_.data();
    d.page_size = speech::kHostPageSize;
    d.page_count = speech::kHostPageCount;
    d.spare_pages = speech::kHostSparePages;
    return d;
  }

 private:
  static bool Read(void* context, void* destination, std::uint32_t offset, std::uint32_t n) {
    const auto* image = static_cast<const std::vector<std::uint8_t>*>(context);
    // Summed in 64 bits: offset 0xFFFFFFFF with n = 2 would wrap to 1 in 32 bits and pass.
    if (std::uint64_t{offset} + n > image->size()) return false;
    std::memcpy(destination, image->data() + offset, n);
    return true;
  }

  std::vector<std::uint8_t> image_;
  // Sized for the spares too, which page_count leaves out.
  std::vector<speech::PageTag> pages_ = std::vector<speech::PageTag>(speech::kHostPageCount + speech::kHostSparePages);
  std::vector<std::uint8_t> page_buffer_ =
      std::vector<std::uint8_t>(std::size_t{speech::kHostPageCount + speech::kHostSparePages} * speech::kHostPageSize);
};

}  // namespace karavel::say
