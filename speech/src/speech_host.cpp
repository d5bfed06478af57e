/*
 * Runs a speech engine on a worker thread and lets clients steer it through a mailbox that holds
 * one command at a time. A client posts a command and blocks until the worker answers or a timeout
 * passes. The worker takes commands in Run while idle; during speech the engine's run call
 * occupies the thread, so commands are served from inside its callbacks and while the last audio
 * drains. InitSpeechHost must succeed before commands can be posted, and ShutdownSpeechHost joins
 * the worker before it frees the buffers the engine was given.
 */
#include "karavel/speech/speech_host.h"

#include <pthread.h>
#include <sched.h>

#include <cstdio>
#include <cstring>

#include "karavel/platform/files.h"
#include "karavel/platform/window.h"

namespace karavel::speech {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTakeSlice = std::chrono::milliseconds(10);

// Ids the host manages itself: its callbacks, the text it hands over, and its state.
bool HostManaged(std::uint32_t id) {
  switch (id) {
    case kIdNotifyCallback: case kHostStateId: case kIdTextAddress: case kIdTextLength: case kIdInputPullCallback:
    case kIdProgressCallback: case kIdAudioCallback: case kIdEventCallback:
      return true;
    default:
      return false;
  }
}

// Removes and dispatches one window message sent or posted to the worker's thread.
void DispatchOneMessage() {
  platform::Message message;
  if (platform::PeekMessage(message, true)) platform::DispatchMessage(message);
}

bool ReadImage(void* context, void* destination, std::uint32_t offset, std::uint32_t n) {
  const auto& image = *static_cast<const std::string*>(context);
  // The sum is taken in 64 bits: offset 0xFFFFFFF0 plus 0x20 would wrap to 0x10 in 32 bits and
  // pass the check. A range past the end copies nothing.
  if (std::uint64_t{offset} + n > image.size()) return false;
  std::memcpy(destination, image.data() + offset, n);
  return true;
}

// The whole file; none when it cannot be read, is too large for the engine's 32-bit offsets, or
// is too short to hold a directory (an empty image would be given the size 0, "no size given",
// and read as zeros).
std::optional<std::string> ReadResourceFile(std::u16string_view device_path) {
  std::optional<std::string> bytes = platform::ReadFileBytes(device_path);
  if (bytes && (bytes->size() > 0xFFFFFFFFu || bytes->size() < kResourceDirectoryHead)) return std::nullopt;
  return bytes;
}

void SetWorkerPriority(std::thread& worker, int kind) {
  // Only the idle kind can be had without privileges; the others keep the default priority.
  if (kind != 0) return;
  sched_param param{};
  pthread_setschedparam(worker.native_handle(), SCHED_IDLE, &param);
}

}  // namespace

const EngineApi& RealEngine() {
  static const EngineApi api{
      [](TtsInstance** out, void* work, std::size_t size, void* user, const ResourceDescriptor* d, std::uint32_t n) {
        return TtsCreate(out, work, size, user, d, n);
      },
      TtsDestroy, TtsRun, TtsExit, TtsGetParam, TtsSetParam};
  return api;
}

// Mailbox.

std::uint16_t HostMailbox::PostHostCommand(HostCommand& command) {
  std::unique_lock lock(mutex_);
  if (!changed_.wait_until(lock, Clock::now() + timeouts_.command, [&] { return !slot_busy_ || quit_; }) || quit_) {
    return kTtsWrongState;
  }
  slot_busy_ = true;
  const std::uint64_t ticket = ++next_ticket_;
  waiting_ticket_ = ticket;
  result_.reset();
  pending_ = Taken{command, ticket};
  changed_.notify_all();
  const bool answered =
      changed_.wait_until(lock, Clock::now() + timeouts_.command, [&] { return result_.has_value() || closed_; });
  std::uint16_t code = kTtsWrongState;
  if (answered && result_) {
    code = result_->first;
    command.second = result_->second;
  } else if (pending_ && pending_->ticket == ticket) {
    pending_.reset();  // never taken: nothing will answer it
  }
  result_.reset();
  // Forgetting the ticket makes a late answer harmless to the next client: if ticket 4 times out
  // and 5 is then posted, a result for 4 no longer matches and PostHostResult drops it.
  waiting_ticket_ = 0;
  slot_busy_ = false;
  changed_.notify_all();
  return code;
}

// Blocks until a command or a quit arrives, and quit wins over a command still pending. After each
// slice of 10 ms without either, idle runs with the mutex released, so clients can post meanwhile;
// the loop then checks both conditions again.
std::optional<HostMailbox::Taken> HostMailbox::TakeHostCommand(const std::function<void()>& idle) {
  std::unique_lock lock(mutex_);
  while (true) {
    if (quit_) return std::nullopt;
    if (pending_) {
      Taken taken = *pending_;
      pending_.reset();
      return taken;
    }
    if (!changed_.wait_for(lock, kTakeSlice, [&] { return quit_ || pending_.has_value(); }) && idle) {
      lock.unlock();
      idle();
      lock.lock();
    }
  }
}

// Also true on quit, so that ServeHostCommands goes on to TakeHostCommand and gets the empty
// result that signals the end.
bool HostMailbox::PeekHostCommand() {
  std::lock_guard lock(mutex_);
  return quit_ || pending_.has_value();
}

void HostMailbox::PostHostResult(std::uint64_t ticket, std::uint16_t result, ParamValue value) {
  std::lock_guard lock(mutex_);
  if (ticket != waiting_ticket_ || result_) return;  // the client has given up on it
  result_.emplace(result, value);
  changed_.notify_all();
}

void HostMailbox::RequestQuit() {
  std::lock_guard lock(mutex_);
  quit_ = true;
  changed_.notify_all();
}

// Releases a client still waiting for an answer. This belongs after the worker has ended, when no
// result can come any more.
void HostMailbox::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  changed_.notify_all();
}

// Host.

SpeechHost::SpeechHost(std::unique_ptr<audio::WaveOutDevice> device, const EngineApi& engine, HostTimeouts timeouts,
                       WaveTimeouts wave_timeouts)
    : WavePlayer(std::move(device), wave_timeouts), engine_api_(engine), timeouts_(timeouts),
      idle_hook_(DispatchOneMessage) {}

// The worker uses this object's members, and destroying a std::thread that is still joinable
// terminates the program, so it is joined first.
SpeechHost::~SpeechHost() { ShutdownSpeechHost(*this); }

void SpeechHost::Owe(std::uint64_t ticket, std::uint16_t result, ParamValue value) {
  owed_ticket_ = ticket;
  owed_result_ = result;
  owed_value_ = value;
}

// The worker's whole life. The engine gets this as its user pointer, which the adapters cast back
// to the host. The loop ends when the mailbox reports quit, and the engine is destroyed here, on
// the thread that ran it, while its buffers still exist.
void SpeechHost::Run() {
  TtsInstance* engine = nullptr;
  engine_api_.create(&engine, work_area_.data(), kHostWorkAreaSize, this, descriptors_.data(),
                     static_cast<std::uint32_t>(descriptors_.size()));
  engine_ = engine;  // null when creation failed: every command then answers kTtsBadInstance
  engine_api_.set(engine_, kIdNotifyCallback, CallbackValue(NotifyAdapter));
  engine_api_.set(engine_, kIdInputPullCallback, CallbackValue(PullAdapter));
  engine_api_.set(engine_, kIdProgressCallback, CallbackValue(ProgressAdapter));
  engine_api_.set(engine_, kIdEventCallback, CallbackValue(EventAdapter));
  engine_api_.set(engine_, kIdAudioCallback, CallbackValue(AudioAdapter));
  engine_api_.set(engine_, kIdInputCodePage, 1200);
  while (auto taken = mailbox_->TakeHostCommand(idle_hook_)) HandleCommand(*taken);
  engine_api_.destroy(engine_);
  engine_ = nullptr;
  CloseWave();
}

// Handles a command taken while nothing is being spoken, so stop, pause and resume end in the
// default case with kTtsWrongState. The owed answer may change hands: speak with ticket 7 is
// answered early by Speak, a stop with ticket 8 arriving during the run is recorded by Owe, and
// the final post then answers 8.
void SpeechHost::HandleCommand(const HostMailbox::Taken& taken) {
  reply_owed_ = true;
  Owe(taken.ticket, kTtsOk);
  HostCommand command = taken.command;
  switch (command.code) {
    case kHostSpeak:
    case kHostStream:
      Speak(taken);
      break;
    case kHostQuery:
      owed_value_ = kHostIdle;
      break;
    case kHostGetParam:
    case kHostSetParam:
      owed_result_ = Parameter(command);
      owed_value_ = command.second;
      break;
    default:
      owed_result_ = kTtsWrongState;
  }
  if (reply_owed_) mailbox_->PostHostResult(owed_ticket_, owed_result_, owed_value_);
}

void SpeechHost::Speak(const HostMailbox::Taken& taken) {
  const HostCommand& c = taken.command;
  std::uint16_t r = kTtsOk;
  if (c.code == kHostSpeak) {
    r = engine_api_.set(engine_, kIdInputMode, 0);
    if (r == kTtsOk) r = engine_api_.set(engine_, kIdTextAddress, c.first);
    if (r == kTtsOk) r = engine_api_.set(engine_, kIdTextLength, c.second);
  } else {
    r = engine_api_.set(engine_, kIdInputMode, 1);
  }
  if (r == kTtsOk) r = OnHostNotify(kHostStateId, kHostRunning);
  owed_result_ = r;
  // The reply is still owed here, so HandleCommand passes the failure to the client.
  if (r != kTtsOk) return;

  mailbox_->PostHostResult(taken.ticket, kTtsOk, 0);  // the client's HostSpeak returns now
  // Must be false before run starts: AudioAdapter drops audio while a reply is owed. Once speech
  // is under way, true means that a stop was accepted or a pause failed.
  reply_owed_ = false;
  if (engine_api_.run(engine_) != kTtsOk) {
    FadeOutWave();
  } else {
    // Play the queued audio to its end, still serving commands; a stalled device is given up.
    const auto deadline = Clock::now() + timeouts_.drain;
    while (!reply_owed_ && !DrainWave(1)) {
      if (ServeHostCommands() != kTtsOk || Clock::now() > deadline) {
        FadeOutWave();
        break;
      }
    }
  }
  // Reached after a finished, failed or stopped run alike. A stopping client is answered after
  // this, so its HostStop returns with the device already dealt with.
  OnHostNotify(kHostStateId, kHostIdle);
}

std::uint16_t SpeechHost::Parameter(HostCommand& command) {
  const auto id = static_cast<std::uint32_t>(command.first);
  if (command.code == kHostGetParam) return engine_api_.get(engine_, id, &command.second);
  return engine_api_.set(engine_, id, command.second);
}

// Success defers the answer to HandleCommand, after the run has ended. A refusal by the engine
// goes to the client at once, and kTtsOk is still returned because the callback that served the
// command has not itself failed.
std::uint16_t SpeechHost::AcceptStop(std::uint64_t ticket) {
  FadeOutWave();
  const std::uint16_t r = engine_api_.exit(engine_);
  if (r == kTtsOk) {
    reply_owed_ = true;  // answered once the run has ended
    Owe(ticket, kTtsOk);
  } else {
    mailbox_->PostHostResult(ticket, r, 0);
  }
  return kTtsOk;
}

// Called from the callbacks and the drain loop; handles at most one command per call. The value
// 0xFFFF stands for quit, and the adapters hand it to the engine in place of kTtsOk. A second
// speak, or a resume without a pause, gets kTtsWrongState.
std::uint16_t SpeechHost::ServeHostCommands() {
  if (!mailbox_->PeekHostCommand()) return kTtsOk;
  auto taken = mailbox_->TakeHostCommand(idle_hook_);
  if (!taken) return 0xFFFF;
  HostCommand c = taken->command;
  switch (c.code) {
    case kHostStop:
      return AcceptStop(taken->ticket);
    case kHostPause:
      return ServeWhilePaused(taken->ticket);
    case kHostQuery:
      mailbox_->PostHostResult(taken->ticket, kTtsOk, kHostRunning);
      return kTtsOk;
    case kHostGetParam:
    case kHostSetParam: {
      const std::uint16_t r = Parameter(c);
      mailbox_->PostHostResult(taken->ticket, r, c.second);
      return kTtsOk;
    }
    default:
      mailbox_->PostHostResult(taken->ticket, kTtsWrongState, 0);
      return kTtsOk;
  }
}

// Holds the engine inside its callback until resume, stop or quit. Each round first posts the
// answer to the previous command, then waits for the next: the first post answers the pause
// itself, and a query's kHostPaused goes out at the top of the following round. Resume leaves the
// loop with its ticket unanswered, to be answered once audio runs again.
std::uint16_t SpeechHost::ServeWhilePaused(std::uint64_t ticket) {
  PauseWave();
  std::uint16_t r = OnHostNotify(kHostStateId, kHostPaused);
  if (r == kTtsOk) {
    std::uint16_t result = kTtsOk;
    ParamValue value = 0;
    while (true) {
      mailbox_->PostHostResult(ticket, result, value);
      auto taken = mailbox_->TakeHostCommand(idle_hook_);
      if (!taken) return 0xFFFF;
      ticket = taken->ticket;
      HostCommand c = taken->command;
      result = kTtsOk;
      value = 0;
      // Tested ahead of the switch because a break inside the switch would leave just the switch
      // and keep the loop paused.
      if (c.code == kHostResume) break;
      switch (c.code) {
        case kHostStop: {
          FadeOutWave();
          const std::uint16_t exit = engine_api_.exit(engine_);
          if (exit == kTtsOk) {
            reply_owed_ = true;
            Owe(ticket, kTtsOk);
            return kTtsOk;
          }
          result = exit;
          break;
        }
        case kHostQuery: value = kHostPaused; break;
        case kHostGetParam:
        case kHostSetParam:
          result = Parameter(c);
          value = c.second;
          break;
        default: result = kTtsWrongState;
      }
    }
    // Comes before ResumeWave on purpose: OnHostNotify closes the wave device unless it is paused,
    // which would cut the resume off from its queued audio.
    r = OnHostNotify(kHostStateId, kHostRunning);
    if (r == kTtsOk) {
      ResumeWave();
      mailbox_->PostHostResult(ticket, kTtsOk, 0);
      return kTtsOk;
    }
  }
  FadeOutWave();
  reply_owed_ = true;
  Owe(ticket, r);
  return r;
}

std::uint16_t SpeechHost::OnHostNotify(std::uint32_t id, ParamValue value) {
  if (id == kHostStateId && value == kHostIdle) engine_api_.exit(engine_);
  // The queued audio is played to its end and the device closed; a paused device is kept as it is
  // (pause and resume), since it would never play to its end.
  if (!paused()) CloseWave();
  return kTtsOk;
}

std::uint16_t SpeechHost::OnHostProgress(std::uint32_t, std::uint32_t) { return kTtsOk; }

std::uint16_t SpeechHost::OnHostInputPull(void*, std::uint32_t*) { return 1; }

std::uint16_t SpeechHost::OnHostAudio(std::uint16_t format_code, const void* data, std::uint32_t bytes) {
  WriteWaveAudio(format_code, data, bytes);
  return kTtsOk;
}

std::uint16_t SpeechHost::OnHostEvent(ParamValue, ParamValue, ParamValue, ParamValue, ParamValue) { return kTtsOk; }

// Like the other adapters, serves a waiting command before the host's own handler, since these
// callbacks are where the worker regains control during a run. A result other than kTtsOk skips
// the handler and goes straight back to the engine.
std::uint16_t SpeechHost::NotifyAdapter(void* user, std::uint32_t id, ParamValue value) {
  auto* host = static_cast<SpeechHost*>(user);
  const std::uint16_t r = host->ServeHostCommands();
  return r != kTtsOk ? r : host->OnHostNotify(id, value);
}

std::uint16_t SpeechHost::PullAdapter(void* user, void* destination, std::uint32_t* count) {
  auto* host = static_cast<SpeechHost*>(user);
  const std::uint16_t r = host->ServeHostCommands();
  return r != kTtsOk ? r : host->OnHostInputPull(destination, count);
}

std::uint16_t SpeechHost::ProgressAdapter(void* user, std::uint32_t position, std::uint32_t length) {
  auto* host = static_cast<SpeechHost*>(user);
  const std::uint16_t r = host->ServeHostCommands();
  return r != kTtsOk ? r : host->OnHostProgress(position, length);
}

// If a pause is served here, the call does not return until it ends, and this block is queued
// after the resume.
std::uint16_t SpeechHost::AudioAdapter(void* user, std::uint16_t format, const void* data, std::uint32_t bytes) {
  auto* host = static_cast<SpeechHost*>(user);
  const std::uint16_t r = host->ServeHostCommands();
  if (r != kTtsOk) return r;
  if (host->reply_owed_) return kTtsOk;  // a stop is being answered: the audio is dropped
  return host->OnHostAudio(format, data, bytes);
}

std::uint16_t SpeechHost::EventAdapter(void* user, ParamValue a, ParamValue b, ParamValue c, ParamValue d,
                                       ParamValue e) {
  auto* host = static_cast<SpeechHost*>(user);
  const std::uint16_t r = host->ServeHostCommands();
  return r != kTtsOk ? r : host->OnHostEvent(a, b, c, d, e);
}

// Entry points.

void InitSpeechHost(SpeechHost& host, const std::vector<std::u16string>& resource_files, int count,
                    int priority_kind) {
  ShutdownSpeechHost(host);
  if (resource_files.empty() || count < 1) return;
  auto image = ReadResourceFile(resource_files.front());
  if (!image) {
    std::fprintf(stderr, "speech: the resource file cannot be read or is no container; no speech\n");
    return;
  }
  host.image_ = std::move(*image);
  host.work_area_.assign(kHostWorkAreaSize / sizeof(std::uint64_t), 0);
  host.descriptors_.assign(static_cast<std::size_t>(count), ResourceDescriptor{});
  host.page_tables_.assign(static_cast<std::size_t>(count), std::vector<PageTag>(kHostPageCount + kHostSparePages));
  host.page_buffers_.assign(static_cast<std::size_t>(count),
                            std::vector<std::uint8_t>(std::size_t{kHostPageCount + kHostSparePages} * kHostPageSize));
  // The descriptors keep raw pointers into image_ and the page vectors, so none of these may be
  // resized or replaced while the worker lives.
  for (std::size_t i = 0; i < host.descriptors_.size(); ++i) {
    ResourceDescriptor& d = host.descriptors_[i];
    d.context = &host.image_;
    d.read = ReadImage;
    d.size = static_cast<std::uint32_t>(host.image_.size());
    d.page_table = host.page_tables_[i].data();
    d.page_buffer = host.page_buffers_[i].data();
    d.page_size = kHostPageSize;
    d.page_count = kHostPageCount;
    d.spare_pages = kHostSparePages;
  }
  host.mailbox_ = std::make_unique<HostMailbox>(host.timeouts_);
  host.worker_done_ = false;
  // Started last, because Run reads the descriptors and the mailbox straight away.
  host.worker_ = std::thread([&host] {
    host.Run();
    std::lock_guard lock(host.done_mutex_);
    host.worker_done_ = true;
    host.done_changed_.notify_all();
  });
  SetWorkerPriority(host.worker_, priority_kind);
}

// Does nothing without a mailbox, so repeated calls are fine. The timed wait merely decides
// whether to print the message; the join follows either way, and the buffers go after it because
// the engine uses them until it is destroyed.
void ShutdownSpeechHost(SpeechHost& host) {
  if (!host.mailbox_) return;
  host.mailbox_->RequestQuit();
  {
    std::unique_lock lock(host.done_mutex_);
    if (!host.done_changed_.wait_for(lock, host.timeouts_.shutdown, [&] { return host.worker_done_.load(); })) {
      std::fprintf(stderr, "speech: the speech worker is slow to end\n");
    }
  }
  host.worker_.join();  // every wait of the worker is bounded, so this ends
  host.mailbox_->Close();
  host.mailbox_.reset();
  host.descriptors_.clear();
  host.page_tables_.clear();
  host.page_buffers_.clear();
  host.work_area_.clear();
  host.image_.clear();
}

std::uint16_t PostToHost(SpeechHost& host, HostCommand& command) {
  if (!host.mailbox_) return kTtsBadInstance;
  return host.mailbox_->PostHostCommand(command);
}

// A negative length means text ends at a zero unit, and null text then counts as empty. The length
// is in char16_t units and is sent in bytes, so 5 becomes 10. The command carries the text's
// address, and the call can return while speech goes on.
std::uint16_t HostSpeak(SpeechHost& host, const char16_t* text, int length) {
  if (length < 0) length = text ? static_cast<int>(std::char_traits<char16_t>::length(text)) : 0;
  HostCommand c{kHostSpeak, reinterpret_cast<ParamValue>(text), 2 * static_cast<ParamValue>(length)};
  return PostToHost(host, c);
}

std::uint16_t HostStop(SpeechHost& host) {
  HostCommand c{kHostStop, 0, 0};
  return PostToHost(host, c);
}

// For a host-managed id this asks for the host's state instead, whichever of those ids was given.
// The value is written on success alone and may be null.
std::uint16_t HostGetParam(SpeechHost& host, std::uint32_t id, ParamValue* value) {
  HostCommand c = HostManaged(id) ? HostCommand{kHostQuery, 0, 0} : HostCommand{kHostGetParam, id, 0};
  const std::uint16_t r = PostToHost(host, c);
  if (r == kTtsOk && value) *value = c.second;
  return r;
}

std::uint16_t HostSetParam(SpeechHost& host, std::uint32_t id, ParamValue value) {
  if (HostManaged(id)) return kTtsUnknownId;
  HostCommand c{kHostSetParam, id, value};
  return PostToHost(host, c);
}

// Returns 0 on failure, which a caller cannot tell from a value that is 0; HostGetParam keeps the
// two apart.
ParamValue HostQueryStatus(SpeechHost& host, std::uint32_t id) {
  ParamValue value = 0;
  return HostGetParam(host, id, &value) == kTtsOk ? value : 0;
}

}  // namespace karavel::speech
