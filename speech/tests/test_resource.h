#pragma once
// A resource image in memory with the host's kind of descriptor, for the engine tests.
#include <cstring>
#include <string_view>
#include <vector>

#include "karavel/speech/resource.h"
#include "karavel/speechres/container.h"

namespace karavel::speech::testing {

struct TestResource {
  std::vector<std::uint8_t> image;
  std::vector<PageTag> page_table;
  std::vector<std::uint8_t> page_buffer;
  int reads = 0;          // calls of the read callback
  int outside_reads = 0;  // of which asked for bytes beyond the image: never right

  explicit TestResource(std::vector<std::uint8_t> bytes, std::uint32_t page_size = kHostPageSize,
                        std::uint32_t page_count = kHostPageCount, std::uint32_t spare = kHostSparePages)
      : image(std::move(bytes)),
        page_table(page_count + spare),
        page_buffer(std::size_t{page_count + spare} * page_size),
        page_size_(page_size),
        page_count_(page_count),
        spare_(spare) {}

  static TestResource FromManifest(std::string_view manifest) {
    return TestResource(speechres::BuildContainer(manifest, "."));
  }

  static bool Read(void* context, void* destination, std::uint32_t offset, std::uint32_t n) {
    auto* self = static_cast<TestResource*>(context);
    ++self->reads;
    if (std::uint64_t{offset} + n > self->image.size()) {
      ++self->outside_reads;
      return false;
    }
    std::memcpy(destination, self->image.data() + offset, n);
    return true;
  }

  ResourceDescriptor Descriptor(bool cached = true) {
    ResourceDescriptor d;
    d.context = this;
    d.read = Read;
    d.size = static_cast<std::uint32_t>(image.size());
    if (cached) {
      d.page_table = page_table.data();
      d.page_buffer = page_buffer.data();
      d.page_size = page_size_;
      d.page_count = page_count_;
      d.spare_pages = spare_;
    }
    return d;
  }

 private:
  std::uint32_t page_size_, page_count_, spare_;
};

// A work area for arena and engine tests, 8-byte aligned.
struct WorkArea {
  explicit WorkArea(std::size_t size) : words((size + 7) / 8), size(size) {}
  void* data() { return words.data(); }
  std::vector<std::uint64_t> words;
  std::size_t size;
};

}  // namespace karavel::speech::testing
