/*
 * Hands out one caller-supplied block of memory as a stack with two ends: lasting blocks come down
 * from the top, temporary ones go up from the bottom, and an allocation fails with null once the
 * gap between them is too small. Sizes are rounded the same way on allocation and release, so
 * blocks must be freed last in, first out, with the size they were requested with. While a
 * sub-arena is pushed, top allocations and frees go to it instead of the main arena.
 */
#include "karavel/speech/arena.h"

#include <algorithm>
#include <cassert>

namespace karavel::speech {
namespace {

void NoteUse(TtsArena* arena) {
  arena->lowest_gap = std::min(arena->lowest_gap, static_cast<std::size_t>(arena->top - arena->bottom));
}

std::byte* SubArenaFloor(SubArena* sub) { return reinterpret_cast<std::byte*>(sub) + ArenaRound(sizeof(SubArena)); }

}  // namespace

bool ArenaInit(TtsContext** out, void* work, std::size_t size) {
  *out = nullptr;
  const auto raw = reinterpret_cast<std::uintptr_t>(work);
  const std::uintptr_t aligned = (raw + kArenaAlign - 1) & ~std::uintptr_t{kArenaAlign - 1};
  const std::size_t header = ArenaRound(sizeof(TtsArena));
  if (!work || size < aligned - raw + header + ArenaRound(sizeof(TtsContext))) return false;
  // Rounding the usable size down puts the end on an aligned address too, so subtracting rounded
  // sizes keeps the top blocks aligned.
  const std::size_t usable = (size - (aligned - raw)) & ~(kArenaAlign - 1);

  auto* arena = new (reinterpret_cast<void*>(aligned)) TtsArena{};
  arena->start = reinterpret_cast<std::byte*>(aligned) + header;
  arena->bottom = arena->start;
  arena->end = reinterpret_cast<std::byte*>(aligned) + usable;
  arena->top = arena->end;
  arena->lowest_gap = arena->capacity();
  *out = ArenaNew<TtsContext>(arena, TtsContext{arena});
  return *out != nullptr;
}

void ArenaRelease(TtsContext* context) { ArenaDelete(context->arena, context); }

void* ArenaAlloc(TtsArena* arena, std::size_t n) {
  n = ArenaRound(n);
  if (SubArena* sub = arena->current) {
    if (static_cast<std::size_t>(sub->top - SubArenaFloor(sub)) < n) return nullptr;
    sub->top -= n;
    return sub->top;
  }
  if (static_cast<std::size_t>(arena->top - arena->bottom) < n) return nullptr;
  arena->top -= n;
  NoteUse(arena);
  return arena->top;
}

// Blocks are given back by size; debug builds check that the block really is the one at the top
// (or bottom), so that a module freeing out of order fails at once instead of corrupting others.
void ArenaFree(TtsArena* arena, [[maybe_unused]] void* block, std::size_t n) {
  n = ArenaRound(n);
  std::byte*& top = arena->current ? arena->current->top : arena->top;
  assert(n == 0 || block == top);
  top += n;
}

void* ArenaAllocTemp(TtsArena* arena, std::size_t n) {
  n = ArenaRound(n);
  // Temporary blocks come from the main arena even while a sub-arena is pushed.
  if (static_cast<std::size_t>(arena->top - arena->bottom) < n) return nullptr;
  void* block = arena->bottom;
  arena->bottom += n;
  NoteUse(arena);
  return block;
}

void ArenaFreeTemp(TtsArena* arena, [[maybe_unused]] void* block, std::size_t n) {
  n = ArenaRound(n);
  assert(n == 0 || static_cast<std::byte*>(block) + n == arena->bottom);
  arena->bottom -= n;
}

std::size_t ArenaFreeSpace(const TtsArena* arena) {
  if (SubArena* sub = arena->current) return static_cast<std::size_t>(sub->top - SubArenaFloor(sub));
  return static_cast<std::size_t>(arena->top - arena->bottom);
}

SubArena* SubArenaCreate(TtsArena* arena, std::size_t n) {
  const std::size_t size = ArenaRound(n) + ArenaRound(sizeof(SubArena));
  void* block = ArenaAlloc(arena, size);
  if (!block) return nullptr;
  return new (block) SubArena{nullptr, static_cast<std::byte*>(block) + size};
}

void SubArenaPush(TtsArena* arena, SubArena* sub) {
  sub->previous = arena->current;
  arena->current = sub;
}

void SubArenaPop(TtsArena* arena) {
  if (arena->current) arena->current = arena->current->previous;
}

// Pop the sub-arena first: ArenaFree works on the current one, which must be the same as when this
// one was created. Blocks still held inside stay valid and become the topmost blocks of the arena
// around it.
void SubArenaRelease(TtsArena* arena, SubArena* sub) {
  // The sub-arena's bytes run from its start up to its own top; an empty one is its whole block.
  ArenaFree(arena, sub, static_cast<std::size_t>(sub->top - reinterpret_cast<std::byte*>(sub)));
}

}  // namespace karavel::speech
