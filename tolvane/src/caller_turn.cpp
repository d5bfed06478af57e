/*
 * Polls a named mutex in short slices until it is taken or the deadline passes, running the
 * caller's callback between slices; the returned object then holds the mutex until released or
 * destroyed.
 */
#include "karavel/tolvane/caller_turn.h"

#include <algorithm>
#include <chrono>

namespace karavel::tolvane {
namespace {

// Short enough that a waiting caller answers its windows promptly.
constexpr int kWaitSliceMs = 20;

}  // namespace

std::optional<CallerTurn> CallerTurn::Take(int timeoutMs, const std::function<void()>& idle) {
  std::optional<platform::NamedMutex> mutex = platform::NamedMutex::Create(kCallerMutexName);
  if (!mutex) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(timeoutMs, 0));
  while (true) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (mutex->Wait(static_cast<int>(std::clamp<long long>(left, 0, kWaitSliceMs)))) {
      return CallerTurn(std::move(*mutex));
    }
    // `left` predates the wait, so a timeout of 0 or less still gets one zero-length try before
    // giving up.
    if (left <= 0) return std::nullopt;
    if (idle) idle();
  }
}

CallerTurn::~CallerTurn() { Release(); }

void CallerTurn::Release() {
  // Lets the destructor run after an explicit Release without giving the mutex back twice.
  if (!mutex_) return;
  mutex_->Release();
  mutex_.reset();
}

}  // namespace karavel::tolvane
