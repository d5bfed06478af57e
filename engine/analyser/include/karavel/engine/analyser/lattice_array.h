#pragma once
// The storage of the lattice's large arrays. A long line's lattice runs to tens of megabytes;
// touching that much fresh memory a 4 KB page at a time costs far more than building the lattice,
// so blocks of 2 MB and more are asked for in large pages where the system offers them. Smaller
// blocks come from the ordinary heap.
#include <cstddef>
#include <new>
#include <vector>

namespace karavel {

namespace lattice_memory {
void* Allocate(std::size_t bytes);
void Free(void* block, std::size_t bytes) noexcept;
}  // namespace lattice_memory

template <typename T>
struct LargePageAllocator {
  using value_type = T;
  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) {
    if (n > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
    return static_cast<T*>(lattice_memory::Allocate(n * sizeof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept { lattice_memory::Free(p, n * sizeof(T)); }

  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const noexcept {
    return true;
  }
};

template <typename T>
using LatticeArray = std::vector<T, LargePageAllocator<T>>;

}  // namespace karavel
