#pragma once
// The engine's memory: everything lives inside one work area that the caller supplies. Blocks are
// taken downward from the top and temporaries upward from the bottom; both ends move like stacks,
// so every block is given back in the reverse order of its allocation. A sub-arena is a block
// whose own top serves the allocations made while it is current.
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>

namespace karavel::speech {

// Every size is rounded up to this, so every block is aligned for pointers and 64-bit values.
inline constexpr std::size_t kArenaAlign = 8;

inline constexpr std::size_t ArenaRound(std::size_t n) { return (n + kArenaAlign - 1) & ~(kArenaAlign - 1); }

struct SubArena {
  SubArena* previous;   // the sub-arena that was current before this one was pushed
  std::byte* top;       // lowest byte of this sub-arena's blocks; the header end is its floor
};

struct TtsArena {
  SubArena* current = nullptr;
  std::byte* bottom = nullptr;   // first free byte of the temporaries
  std::byte* top = nullptr;      // lowest byte of the blocks
  std::byte* start = nullptr;    // right behind this header
  std::byte* end = nullptr;      // end of the usable area
  std::size_t lowest_gap = 0;    // smallest distance top - bottom seen: the peak use

  std::size_t capacity() const { return static_cast<std::size_t>(end - start); }
  std::size_t peak_used() const { return capacity() - lowest_gap; }
  bool empty() const { return bottom == start && top == end && current == nullptr; }
};

// Every engine operation takes the context first; it is the first block of the arena.
struct TtsContext {
  TtsArena* arena;
};

// Lays the arena out at the first aligned address of the work area and takes the context cell.
// False when the area cannot even hold the header and the cell.
bool ArenaInit(TtsContext** out, void* work, std::size_t size);
void ArenaRelease(TtsContext* context);

void* ArenaAlloc(TtsArena* arena, std::size_t n);
void ArenaFree(TtsArena* arena, void* block, std::size_t n);
void* ArenaAllocTemp(TtsArena* arena, std::size_t n);
void ArenaFreeTemp(TtsArena* arena, void* block, std::size_t n);
std::size_t ArenaFreeSpace(const TtsArena* arena);

SubArena* SubArenaCreate(TtsArena* arena, std::size_t n);
void SubArenaPush(TtsArena* arena, SubArena* sub);
void SubArenaPop(TtsArena* arena);
void SubArenaRelease(TtsArena* arena, SubArena* sub);

// Typed helpers for records: constructed in a block of the current arena end, destroyed and given
// back in reverse order.
template <class T, class... Args>
T* ArenaNew(TtsArena* arena, Args&&... args) {
  static_assert(alignof(T) <= kArenaAlign);
  void* block = ArenaAlloc(arena, sizeof(T));
  return block ? new (block) T(std::forward<Args>(args)...) : nullptr;
}
template <class T>
void ArenaDelete(TtsArena* arena, T* object) {
  if (!object) return;
  object->~T();
  ArenaFree(arena, object, sizeof(T));
}

}  // namespace karavel::speech
