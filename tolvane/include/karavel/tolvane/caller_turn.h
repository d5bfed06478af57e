#pragma once
// Callers of the engine take turns. The engine has one request mapping and one reply mapping, so
// two callers at once would read each other's text. Every caller (the shell client, the phrase
// book) holds the turn from before it looks for or starts the engine, through writing the request
// and sending UM_TRANSLATE, until it has read the reply. Only the holder ever starts an engine, so
// two callers that find none at the same moment still start one engine between them.
//
// The turn is the named mutex "Tolvane_Caller". It is taken and given back on one thread, through
// one handle; a caller that dies gives it back with its handle.
#include <functional>
#include <optional>
#include <string_view>

#include "karavel/platform/named_objects.h"

namespace karavel::tolvane {

inline constexpr std::u16string_view kCallerMutexName = u"Tolvane_Caller";

class CallerTurn {
 public:
  // Waits at most timeoutMs for the turn; nullopt when another caller keeps it that long (busy) or
  // the mutex cannot be made. `idle` runs between short waits: a caller with windows serves its
  // messages there, since the engine may be announcing an earlier reply to one of them and waits
  // for it.
  static std::optional<CallerTurn> Take(int timeoutMs, const std::function<void()>& idle = {});

  CallerTurn(CallerTurn&& other) noexcept = default;
  CallerTurn& operator=(CallerTurn&& other) noexcept = default;
  ~CallerTurn();

  // Gives the turn back (also done when the turn is destroyed).
  void Release();

 private:
  explicit CallerTurn(platform::NamedMutex mutex) : mutex_(std::move(mutex)) {}
  std::optional<platform::NamedMutex> mutex_;
};

}  // namespace karavel::tolvane
