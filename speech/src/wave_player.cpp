/*
 * Plays blocks of PCM audio through a wave device without gaps in its supply. The writing side
 * copies audio into a ring of buffers, while the device's callback refills each returned header
 * with the next filled buffer, or with silence. Counting semaphores pass the buffers between the
 * two sides. The first buffer after a start is held back until a second is committed or the ring
 * is drained, which keeps one buffer in reserve. WavePlayer sits on top and reopens the device
 * when the format code changes.
 */
#include "karavel/speech/wave_player.h"

#include <cstdio>
#include <cstring>

#include "karavel/speech/output.h"

namespace karavel::speech {
namespace {

using Clock = std::chrono::steady_clock;

// Eight-bit PCM is unsigned, so its zero level lies in the middle of the range.
constexpr std::uint8_t kSilence8Bit = 128;

// Wraps inside the ring and so never reaches index kRingBuffers, the extra buffer that holds
// silence.
int Next(int index) { return (index + 1) % WaveOutRing::kRingBuffers; }

}  // namespace

// Semaphore.

bool CountingSemaphore::TryAcquire() {
  std::lock_guard lock(mutex_);
  if (count_ == 0) return false;
  --count_;
  return true;
}

// Takes a count that is already there even when the deadline has passed. On a timeout the count is
// unchanged.
bool CountingSemaphore::AcquireUntil(Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  if (!available_.wait_until(lock, deadline, [&] { return count_ > 0; })) return false;
  --count_;
  return true;
}

bool CountingSemaphore::Release(int n) {
  std::lock_guard lock(mutex_);
  // All or nothing: a release that would pass the maximum adds no part of n.
  if (n < 0 || count_ + n > maximum_) return false;
  count_ += n;
  available_.notify_all();
  return true;
}

// Overwrites the count whatever it was, which ResetWave uses to bring the ring back to a known
// state.
void CountingSemaphore::Set(int count) {
  std::lock_guard lock(mutex_);
  count_ = count;
  available_.notify_all();
}

int CountingSemaphore::count() const {
  std::lock_guard lock(mutex_);
  return count_;
}

// The high byte of the code picks the sample width, 1 for 8 bits and 2 for 16. Other kinds, or a
// rate of zero, give no format.
std::optional<audio::WaveFormat> FormatOfCode(std::uint16_t format_code) {
  const int kind = format_code >> 8;
  const std::uint32_t rate = FormatRate(format_code);
  if ((kind != 1 && kind != 2) || rate == 0) return std::nullopt;
  return audio::PcmFormat(rate, kind == 1 ? 8 : 16);
}

// Ring.

WaveOutRing::WaveOutRing(std::unique_ptr<audio::WaveOutDevice> device, WaveTimeouts timeouts)
    : device_(device ? std::move(device) : audio::OpenDefaultWaveOutput()), timeouts_(timeouts) {}

WaveOutRing::~WaveOutRing() { CloseWaveDevice(); }

bool WaveOutRing::OpenWaveDevice(const std::optional<audio::WaveFormat>& format) {
  device_open_ = false;
  // No format means that the device is to stay closed, which counts as success.
  if (!format) return true;
  const std::uint32_t align = format->block_align;
  // A tenth of a second, rounded down to whole sample blocks. At 22050 bytes a second and blocks
  // of 2 this is 2205 / 2 = 1102 blocks, or 2204 bytes.
  buffer_size_ = align ? align * ((format->average_bytes_per_second / 10) / align) : 0;
  if (buffer_size_ == 0) return false;
  format_ = format;
  for (auto& b : buffers_) b.assign(buffer_size_, 0);
  if (format->bits_per_sample == 8) std::memset(buffers_[kRingBuffers].data(), kSilence8Bit, buffer_size_);
  // A device that cannot be opened is reported and leaves the player closed: blocks are dropped
  // instead of waiting for buffers that would never come back.
  if (!device_->Open(*format, [this](audio::WaveHeader* h) { WaveOutCallback(h); })) {
    std::fprintf(stderr, "speech: the wave device does not open at %u Hz\n", format->samples_per_second);
    for (auto& b : buffers_) b.clear();
    format_.reset();
    return false;
  }
  device_open_ = true;
  device_->SetVolume(0xFFFFFFFF);
  PrimeWave();
  return true;
}

void WaveOutRing::PrimeWave() {
  // Held over the whole start, so a callback for the first header waits until the indices and
  // flags are set.
  std::lock_guard lock(section_);
  for (auto& h : headers_) {
    // Silence goes out first because the device asks for audio only by returning headers. With
    // none in flight the callback would never run.
    h = audio::WaveHeader{buffers_[kRingBuffers].data(), buffer_size_, kSilenceTag};
    device_->Write(&h);
  }
  read_ = write_ = 2;
  fill_ = 0;
  active_ = true;
  preroll_ = true;
  paused_ = false;
}

void WaveOutRing::WaveOutCallback(audio::WaveHeader* h) {
  std::lock_guard lock(section_);
  // Comes before the test of active_, so that buffers returned during a reset are counted as well.
  // Silence took no slot and gives none back.
  if (h->user == kRingTag) free_.Release();
  if (!active_) return;
  if (filled_.TryAcquire()) {
    *h = audio::WaveHeader{buffers_[read_].data(), lengths_[read_], kRingTag};
    read_ = Next(read_);
  } else {
    *h = audio::WaveHeader{buffers_[kRingBuffers].data(), buffer_size_, kSilenceTag};
  }
  device_->Write(h);
}

void WaveOutRing::QueueWave(const std::uint8_t* data, std::uint32_t bytes) {
  // Only whole sample blocks are accepted. The open flag is tested first because format_ is empty
  // while the device is closed.
  if (!device_open_ || bytes == 0 || bytes % format_->block_align != 0) return;
  while (bytes > 0) {
    // A slot is needed only to begin a buffer; a partly filled one already owns its slot. The
    // first buffer takes the pre-roll token, and finding the token gone ends the pre-roll.
    if (fill_ == 0) {
      bool have_slot = false;
      if (preroll_) {
        have_slot = preroll_token_.TryAcquire();
        preroll_ = have_slot;
      }
      if (!have_slot && !free_.AcquireUntil(Clock::now() + timeouts_.writer)) {
        std::fprintf(stderr, "speech: the wave device takes no more audio; a block is dropped\n");
        // Only the rest of the block is lost. What was already copied stays queued.
        return;
      }
    }
    const std::uint32_t take = std::min(bytes, buffer_size_ - fill_);
    std::memcpy(buffers_[write_].data() + fill_, data, take);
    fill_ += take;
    data += take;
    bytes -= take;
    if (fill_ == buffer_size_) CommitWaveBuffer();
  }
}

void WaveOutRing::CommitWaveBuffer() {
  if (fill_ == 0) return;
  // The length must be stored before the release below, which lets the callback read it. It may be
  // shorter than buffer_size_.
  lengths_[write_] = fill_;
  fill_ = 0;
  write_ = Next(write_);
  if (preroll_) {
    // The first buffer is counted here instead of in filled_, so the callback does not see it yet.
    // Committing the second makes the first playable.
    held_.Release();
  } else {
    filled_.Release();
  }
}

// Owning each slot proves that no buffer is queued or playing. The callers first turn an unused
// pre-roll token into a free slot, as the count could not be reached otherwise. One deadline
// covers the whole wait.
bool WaveOutRing::TakeAllSlots(Clock::time_point deadline) {
  int taken = 0;
  while (taken < kRingBuffers && free_.AcquireUntil(deadline)) ++taken;
  if (taken == kRingBuffers) return true;
  // Out of time: the slots go back, the first as the pre-roll token.
  if (taken > 0) {
    preroll_token_.Release();
    free_.Release(taken - 1);
  }
  return false;
}

// Plays out what is queued and starts afresh. A negative limit means the default drain time. On a
// timeout it returns false and the remaining audio keeps playing.
bool WaveOutRing::DrainWave(int limit_ms) {
  if (!device_open_) return true;
  CommitWaveBuffer();
  preroll_ = true;
  if (preroll_token_.TryAcquire()) free_.Release();
  // No further buffer will come to push the held one out, so it is handed over here.
  if (held_.TryAcquire()) filled_.Release();
  const auto limit = limit_ms < 0 ? timeouts_.drain : std::chrono::milliseconds(limit_ms);
  if (!TakeAllSlots(Clock::now() + limit)) return false;
  preroll_token_.Release();
  free_.Release(kRingBuffers - 1);
  ResetWave();
  PrimeWave();
  return true;
}

// Scales the buffer's samples linearly down to nothing: c/(c+1), (c-1)/(c+1) … 1/(c+1).
void WaveOutRing::FadeBuffer(int index) {
  std::uint8_t* bytes = buffers_[index].data();
  if (format_->bits_per_sample == 8) {
    const std::int64_t c = lengths_[index];
    for (std::int64_t k = 0; k < c; ++k) {
      // With c = 3 the factors are 3/4, 2/4 and 1/4. A first sample of 228 lies 100 above silence
      // and becomes 128 + 75 = 203.
      bytes[k] = static_cast<std::uint8_t>(kSilence8Bit + (bytes[k] - kSilence8Bit) * (c - k) / (c + 1));
    }
    return;
  }
  const std::int64_t c = lengths_[index] / 2;
  for (std::int64_t k = 0; k < c; ++k) {
    std::int16_t s;
    std::memcpy(&s, bytes + 2 * k, 2);
    s = static_cast<std::int16_t>(s * (c - k) / (c + 1));
    std::memcpy(bytes + 2 * k, &s, 2);
  }
}

void WaveOutRing::FadeOutWave() {
  if (!device_open_) return;
  // A paused device returns no buffers, so there is no point in fading and waiting; the queue is
  // simply reset.
  if (!paused_) {
    CommitWaveBuffer();
    preroll_ = true;
    {
      // Keeps the callback from taking a buffer while the queue is cut down and its samples are
      // changed.
      std::lock_guard lock(section_);
      if (preroll_token_.TryAcquire()) free_.Release();
      // Of the buffers not yet given to the device only the next one stays, faded out.
      int pending = 0;
      while (filled_.TryAcquire()) ++pending;
      if (held_.TryAcquire()) ++pending;
      if (pending > 0) {
        FadeBuffer(read_);
        write_ = Next(read_);
        // With three buffers pending, two go back as free and one stays to be played. Writing
        // resumes right behind it.
        free_.Release(pending - 1);
        filled_.Release();
      }
    }
    // Waits outside the lock, because the callback needs it to give the slots back.
    if (TakeAllSlots(Clock::now() + timeouts_.drain)) {
      preroll_token_.Release();
      free_.Release(kRingBuffers - 1);
    }
  }
  ResetWave();
  PrimeWave();
}

void WaveOutRing::ResetWave() {
  CommitWaveBuffer();
  {
    // The lock ends before the device is reset, since the callbacks that the reset causes take it
    // too. With active_ false they do not write their headers again.
    std::lock_guard lock(section_);
    active_ = false;
  }
  device_->Reset();  // both headers come back through the callback
  // Nothing is in flight now: every buffer is free again and the pre-roll token is back.
  filled_.Set(0);
  held_.Set(0);
  preroll_token_.Set(1);
  free_.Set(kRingBuffers - 1);
}

void WaveOutRing::CloseWaveDevice() {
  if (!device_open_) return;
  ResetWave();
  device_->Close();
  // The headers point into these buffers, so they are emptied only after the device has let go of
  // them.
  for (auto& b : buffers_) b.clear();
  format_.reset();
  device_open_ = false;
  paused_ = false;
}

// Waits for the old audio to play out before switching, so the call can block for the drain time.
// Without a format the device stays closed.
void WaveOutRing::SetWaveFormat(const std::optional<audio::WaveFormat>& format) {
  // A paused device would never play its queue to the end: its audio is given up instead.
  if (!paused_) DrainWave(-1);
  CloseWaveDevice();
  OpenWaveDevice(format);
}

void WaveOutRing::PauseWave() {
  if (!device_open_) return;
  device_->Pause();
  paused_ = true;
}

void WaveOutRing::ResumeWave() {
  if (!device_open_ || !paused_) return;
  device_->Restart();
  paused_ = false;
}

// Player.

void WavePlayer::WriteWaveAudio(std::uint16_t format_code, const void* data, std::uint32_t bytes) {
  if (format_code == 0) return;
  const int kind = format_code >> 8;
  if (kind != 1 && kind != 2) return;
  if (format_code != format_code_) {
    SetWaveFormat(FormatOfCode(format_code));
    // Kept even when the device did not open, so later blocks of the same format are dropped
    // without a new attempt.
    format_code_ = format_code;
  }
  QueueWave(static_cast<const std::uint8_t*>(data), bytes);
}

void WavePlayer::CloseWave() {
  SetWaveFormat(std::nullopt);
  // Forgetting the code makes the next block open the device again, even in the same format.
  format_code_ = 0;
}

}  // namespace karavel::speech
