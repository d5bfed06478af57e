#include "karavel/engine/analyser/lattice_array.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace karavel::lattice_memory {
namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

bool Large(std::size_t bytes) { return bytes >= kLargePage; }
std::size_t RoundedUp(std::size_t bytes) { return (bytes + kLargePage - 1) / kLargePage * kLargePage; }

}  // namespace

void* Allocate(std::size_t bytes) {
  if (!Large(bytes)) return ::operator new(bytes);
  if (bytes > static_cast<std::size_t>(-1) - kLargePage) throw std::bad_alloc();
  std::size_t rounded = RoundedUp(bytes);
  void* block = std::aligned_alloc(kLargePage, rounded);
  if (block == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  madvise(block, rounded, MADV_HUGEPAGE);  // only advice: ordinary pages serve where it is refused
#endif
  return block;
}

void Free(void* block, std::size_t bytes) noexcept {
  if (block == nullptr) return;
  if (!Large(bytes)) {
    ::operator delete(block);
    return;
  }
  std::free(block);
}

}  // namespace karavel::lattice_memory
