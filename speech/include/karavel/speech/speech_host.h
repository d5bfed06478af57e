#pragma once
// The speech host: one engine instance on a worker thread of its own, fed through a one-slot
// command mailbox, playing its audio through the wave player. Client threads post a command and
// wait for its result; the worker serves commands between engine steps, inside the engine's
// callbacks. Every wait has a time limit.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "karavel/speech/engine.h"
#include "karavel/speech/wave_player.h"

namespace karavel::speech {

class ThreadBase {
 public:
  virtual void Run() = 0;

 protected:
  ~ThreadBase() = default;
};

// The engine operations the host drives; tests give a scripted engine instead of the real one.
struct EngineApi {
  std::uint16_t (*create)(TtsInstance** out, void* work_area, std::size_t work_size, void* host_user,
                          const ResourceDescriptor* descriptors, std::uint32_t count);
  std::uint16_t (*destroy)(TtsInstance* instance);
  std::uint16_t (*run)(TtsInstance* instance);
  std::uint16_t (*exit)(TtsInstance* instance);
  std::uint16_t (*get)(TtsInstance* instance, std::uint32_t id, ParamValue* value);
  std::uint16_t (*set)(TtsInstance* instance, std::uint32_t id, ParamValue value);
};
const EngineApi& RealEngine();

enum HostCommandCode : std::uint32_t {
  kHostSpeak = 0,
  kHostStream = 1,
  kHostStop = 2,
  kHostPause = 3,
  kHostResume = 4,
  kHostQuery = 5,
  kHostGetParam = 6,
  kHostSetParam = 7,
};

// Host state as the query gives it, and the notification id the host reports it under.
enum HostState : std::uint32_t { kHostIdle = 0, kHostRunning = 1, kHostPaused = 2 };
inline constexpr std::uint32_t kHostStateId = 255;

struct HostCommand {
  std::uint32_t code = 0;
  ParamValue first = 0;
  ParamValue second = 0;  // the worker writes the value of a query or get here
};

struct HostTimeouts {
  std::chrono::milliseconds command{10000};   // a client waiting for the slot or its result
  std::chrono::milliseconds drain{5000};      // the drain after a reading
  std::chrono::milliseconds shutdown{10000};  // the worker ending
};

// The one-slot mailbox. A command is copied in, so a client that gives up waiting leaves nothing
// behind for the worker to touch; its late result is dropped.
class HostMailbox {
 public:
  struct Taken {
    HostCommand command;
    std::uint64_t ticket;
  };

  explicit HostMailbox(HostTimeouts timeouts) : timeouts_(timeouts) {}

  // Client: posts and waits for the result; kTtsWrongState when the worker does not answer in time.
  std::uint16_t PostHostCommand(HostCommand& command);
  // Worker: waits for a command (in slices, calling `idle` between them); nullopt on quit.
  std::optional<Taken> TakeHostCommand(const std::function<void()>& idle);
  // Worker: true when a command (or quit) is waiting.
  bool PeekHostCommand();
  void PostHostResult(std::uint64_t ticket, std::uint16_t result, ParamValue value);
  void RequestQuit();
  // After the worker has ended: a client still waiting gets kTtsWrongState at once.
  void Close();

 private:
  const HostTimeouts timeouts_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool quit_ = false;
  bool closed_ = false;
  bool slot_busy_ = false;                 // a client holds the slot until it has its result
  std::optional<Taken> pending_;           // posted, not yet taken
  std::uint64_t next_ticket_ = 0;
  std::uint64_t waiting_ticket_ = 0;       // the client's command whose result is awaited
  std::optional<std::pair<std::uint16_t, ParamValue>> result_;
};

class SpeechHost : public ThreadBase, public WavePlayer {
 public:
  // With no device the platform's default output is used.
  explicit SpeechHost(std::unique_ptr<audio::WaveOutDevice> device = nullptr, const EngineApi& engine = RealEngine(),
                      HostTimeouts timeouts = {}, WaveTimeouts wave_timeouts = {});
  virtual ~SpeechHost();

  void Run() override;
  virtual std::uint16_t OnHostNotify(std::uint32_t id, ParamValue value);
  virtual std::uint16_t OnHostProgress(std::uint32_t position, std::uint32_t length);
  virtual std::uint16_t OnHostInputPull(void* destination, std::uint32_t* count);
  virtual std::uint16_t OnHostAudio(std::uint16_t format_code, const void* data, std::uint32_t bytes);
  virtual std::uint16_t OnHostEvent(ParamValue a, ParamValue b, ParamValue c, ParamValue d, ParamValue e);

  // Called by the worker each time it has waited a slice for a command; the programs pass their
  // message pump here (the worker dispatches window messages sent to its own thread).
  void SetIdleHook(std::function<void()> hook) { idle_hook_ = std::move(hook); }
  bool started() const { return mailbox_ != nullptr; }

 private:
  friend void InitSpeechHost(SpeechHost&, const std::vector<std::u16string>&, int, int);
  friend void ShutdownSpeechHost(SpeechHost&);
  friend std::uint16_t PostToHost(SpeechHost&, HostCommand&);

  void HandleCommand(const HostMailbox::Taken& taken);
  void Speak(const HostMailbox::Taken& taken);
  std::uint16_t ServeHostCommands();
  std::uint16_t ServeWhilePaused(std::uint64_t ticket);
  std::uint16_t AcceptStop(std::uint64_t ticket);
  std::uint16_t Parameter(HostCommand& command);
  void Owe(std::uint64_t ticket, std::uint16_t result, ParamValue value = 0);

  static std::uint16_t NotifyAdapter(void* user, std::uint32_t id, ParamValue value);
  static std::uint16_t PullAdapter(void* user, void* destination, std::uint32_t* count);
  static std::uint16_t ProgressAdapter(void* user, std::uint32_t position, std::uint32_t length);
  static std::uint16_t AudioAdapter(void* user, std::uint16_t format, const void* data, std::uint32_t bytes);
  static std::uint16_t EventAdapter(void* user, ParamValue a, ParamValue b, ParamValue c, ParamValue d, ParamValue e);

  const EngineApi& engine_api_;
  const HostTimeouts timeouts_;
  std::vector<std::uint64_t> work_area_;     // 128000 bytes, 8-byte aligned
  std::string image_;                        // the resource file
  std::vector<ResourceDescriptor> descriptors_;
  std::vector<std::vector<PageTag>> page_tables_;
  std::vector<std::vector<std::uint8_t>> page_buffers_;
  TtsInstance* engine_ = nullptr;
  std::unique_ptr<HostMailbox> mailbox_;
  std::thread worker_;
  std::atomic<bool> worker_done_{false};
  std::mutex done_mutex_;
  std::condition_variable done_changed_;
  std::function<void()> idle_hook_;

  // The reply the worker owes the client: while it is owed, the engine's audio is dropped and the
  // drain after a run is skipped.
  bool reply_owed_ = false;
  std::uint64_t owed_ticket_ = 0;
  std::uint16_t owed_result_ = 0;
  ParamValue owed_value_ = 0;
};

// Reads the first file of the list (a device path) into memory and starts the worker over it; a
// file that cannot be read starts nothing, and every entry point then answers kTtsBadInstance.
// Priority kind: 0 idle, 1 normal, 2 above normal.
void InitSpeechHost(SpeechHost& host, const std::vector<std::u16string>& resource_files, int count, int priority_kind);
void ShutdownSpeechHost(SpeechHost& host);
// Speaks a UTF-16 text (length in characters, -1 = up to the terminator). The text must stay valid
// until the reading has ended. Returns once the run has started, or the error that prevented it.
std::uint16_t HostSpeak(SpeechHost& host, const char16_t* text, int length);
std::uint16_t HostStop(SpeechHost& host);
ParamValue HostQueryStatus(SpeechHost& host, std::uint32_t id);
std::uint16_t HostGetParam(SpeechHost& host, std::uint32_t id, ParamValue* value);
std::uint16_t HostSetParam(SpeechHost& host, std::uint32_t id, ParamValue value);

}  // namespace karavel::speech
