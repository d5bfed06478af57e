/*
 * Maps zero-filled blocks straight from the kernel and unmaps them, with the caller keeping each
 * size.
 */
#include "karavel/engine/analyser/lattice_array.h"

#include <sys/mman.h>

namespace karavel::lattice_memory {

void* AllocateBlock(std::size_t bytes) {
  // MAP_POPULATE faults pages in now, not at first use.
  void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
  if (block == MAP_FAILED) throw std::bad_alloc();
  return block;
}

void FreeBlock(void* block, std::size_t bytes) noexcept {
  // A size short by whole pages would leave the tail mapped.
  if (block != nullptr) munmap(block, bytes);
}

}  // namespace karavel::lattice_memory
