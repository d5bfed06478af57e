#pragma once
// The storage of the lattice's large arrays: blocks of a fixed number of entries, added one at a
// time as the lattice grows. Entries never move, nothing is copied when the array grows, and a
// line never holds more than one block beyond what it uses, so the memory of a long line stays in
// proportion to its lattice (a doubling array would hold up to three times that while it copies).
// Entries are not initialised until written; the blocks are kept for the next line.
//
// A block's pages are made present when the block is taken (where the system can), in one call:
// touching fresh memory a page at a time costs far more than building the lattice on it.
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <vector>

namespace karavel {

namespace lattice_memory {
// Whole pages, present at once; throws std::bad_alloc.
void* AllocateBlock(std::size_t bytes);
void FreeBlock(void* block, std::size_t bytes) noexcept;
}  // namespace lattice_memory

template <typename T>
class LatticeArray {
 public:
  static constexpr std::size_t kBlockBits = 10;
  static constexpr std::size_t kBlockEntries = std::size_t(1) << kBlockBits;  // a run within one block

  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

  LatticeArray() = default;
  ~LatticeArray() { Free(); }
  LatticeArray(const LatticeArray&) = delete;
  LatticeArray& operator=(const LatticeArray&) = delete;
  LatticeArray(LatticeArray&& other) noexcept : blocks_(std::move(other.blocks_)) { other.blocks_.clear(); }
  LatticeArray& operator=(LatticeArray&& other) noexcept {
    if (this != &other) {
      Free();
      blocks_ = std::move(other.blocks_);
      other.blocks_.clear();
    }
    return *this;
  }

  T& operator[](std::size_t i) { return blocks_[i >> kBlockBits][i & (kBlockEntries - 1)]; }
  const T& operator[](std::size_t i) const { return blocks_[i >> kBlockBits][i & (kBlockEntries - 1)]; }
  // The entries there is room for: whole blocks.
  std::size_t size() const { return blocks_.size() << kBlockBits; }
  // Makes room for at least `entries` (never gives room back).
  void resize(std::size_t entries) {
    if (entries > size()) Grow(entries);  // mostly there is room already
  }
  void assign(std::size_t entries, const T& value) {
    resize(entries);
    for (std::size_t i = 0; i < entries; ++i) (*this)[i] = value;
  }
  // Where a run that begins at `first` lies (the run must not cross a block's end).
  T* RunAt(std::size_t first) { return &(*this)[first]; }
  const T* RunAt(std::size_t first) const { return &(*this)[first]; }
  // Where a run of `count` entries may begin at or after `first` without crossing a block's end.
  static std::size_t RunStart(std::size_t first, std::size_t count) {
    const std::size_t in_block = first & (kBlockEntries - 1);
    return in_block + count <= kBlockEntries ? first : first - in_block + kBlockEntries;
  }

 private:
  static constexpr std::size_t kBlockBytes = kBlockEntries * sizeof(T);
  [[gnu::noinline]] void Grow(std::size_t entries) {
    while (size() < entries) {
      blocks_.reserve(blocks_.size() + 1);
      blocks_.push_back(static_cast<T*>(lattice_memory::AllocateBlock(kBlockBytes)));
    }
  }
  void Free() noexcept {
    for (T* block : blocks_) lattice_memory::FreeBlock(block, kBlockBytes);
    blocks_.clear();
  }
  std::vector<T*> blocks_;
};

}  // namespace karavel
