/*
 * Checks the wave player against a device that plays only when a test steps it, so the tests
 * control when buffers come back. The fixture hands the device to the player and keeps a plain
 * pointer for stepping and inspection. Tests either step by hand, to see what is held back at a
 * given moment, or keep a Stepper in scope while calls wait for playback. Elapsed times are
 * compared with limits to show that calls do not wait when waiting is pointless.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "karavel/audio/manual_wave_out.h"
#include "stepper.h"
#include "karavel/speech/wave_player.h"

namespace karavel::speech {
namespace {

using namespace std::chrono_literals;
using audio::ManualWaveOut;

// As the tests below show, the high byte gives the bytes per sample and the low byte the rate in
// kHz; 0Bh stands for 11025 Hz.
constexpr std::uint16_t k16Bit16k = 0x0210;
constexpr std::uint32_t kBuffer = 3200;  // 100 ms at 16000 Hz, 16-bit

class Stepper : public testing::Stepper {
 public:
  explicit Stepper(audio::ManualWaveOut& device) : testing::Stepper(device, std::chrono::microseconds(200)) {}
};

std::vector<std::uint8_t> Block(std::size_t bytes, int seed) {
  std::vector<std::uint8_t> b(bytes);
  // The term i * 7 repeats every 256 bytes, so i / 256 is added to tell the stretches apart: with
  // seed 1, byte 0 is 31 and byte 256 is 32. Lost or swapped pieces then show up in a comparison.
  for (std::size_t i = 0; i < bytes; ++i) b[i] = static_cast<std::uint8_t>(seed * 31 + i * 7 + i / 256);
  return b;
}

class WavePlayerTest : public ::testing::Test {
 protected:
  WavePlayerTest() {
    auto device = std::make_unique<ManualWaveOut>();
    // The pointer is taken before the move, because the player owns the device from then on; it is
    // valid only as long as player_ lives.
    device_ = device.get();
    player_ = std::make_unique<WavePlayer>(std::move(device), WaveTimeouts{200ms, 2000ms});
  }
  // Filters by tag, so the silent priming buffers do not appear in the result.
  std::vector<std::uint8_t> Ring() const { return device_->PlayedBytes(WaveOutRing::kRingTag); }
  void Write(const std::vector<std::uint8_t>& b, std::uint16_t code = k16Bit16k) {
    player_->WriteWaveAudio(code, b.data(), static_cast<std::uint32_t>(b.size()));
  }

  ManualWaveOut* device_;
  std::unique_ptr<WavePlayer> player_;
};

TEST_F(WavePlayerTest, FormatCodeOpensTheDeviceAtItsRate) {
  const auto b = Block(4, 1);
  player_->WriteWaveAudio(0, b.data(), 4);  // a marker: ignored
  EXPECT_FALSE(device_->open());
  player_->WriteWaveAudio(0x030B, b.data(), 4);  // neither 8- nor 16-bit
  EXPECT_FALSE(device_->open());
  player_->WriteWaveAudio(0x020B, b.data(), 3);  // opens; 3 bytes of 16-bit audio are dropped
  ASSERT_TRUE(device_->open());
  EXPECT_EQ(device_->format().samples_per_second, 11025u);
  EXPECT_EQ(device_->format().bits_per_sample, 16);
  EXPECT_EQ(device_->format().channels, 1);
  EXPECT_EQ(device_->queued(), 2u);  // primed with two silent buffers
  EXPECT_TRUE(player_->DrainWave(1));  // nothing was queued
}

TEST_F(WavePlayerTest, FirstBufferWaitsForTheSecondAndOrderIsKept) {
  const auto first = Block(kBuffer, 1), second = Block(kBuffer, 2);
  Write(first);
  device_->StepAll(6);
  EXPECT_TRUE(Ring().empty());  // held back: only silence plays
  Write(second);
  device_->StepAll(4);
  EXPECT_EQ(Ring(), first);  // the second stays back in its turn until a drain
  // Times out because nobody plays, but it has passed the held second buffer on, which the next
  // steps then play.
  EXPECT_FALSE(player_->DrainWave(1));
  device_->StepAll(4);
  auto both = first;
  both.insert(both.end(), second.begin(), second.end());
  EXPECT_EQ(Ring(), both);
}

TEST_F(WavePlayerTest, ManyBuffersPlayInOrderAndDrain) {
  std::vector<std::uint8_t> all;
  {
    Stepper stepper(*device_);
    for (int i = 0; i < 40; ++i) {
      // 40 pieces of 1700 bytes make 68000 bytes, or 21 full buffers and 800 bytes. The writer has
      // to reuse slots, and the drain must send out the partly filled last buffer.
      const auto b = Block(kBuffer / 2 + 100, i);  // pieces that straddle buffers
      all.insert(all.end(), b.begin(), b.end());
      Write(b);
    }
    EXPECT_TRUE(player_->DrainWave(-1));
  }
  EXPECT_EQ(Ring(), all);
  EXPECT_EQ(device_->queued(), 2u);  // primed again
}

TEST_F(WavePlayerTest, DrainWithATimeLimitReleasesTheHeldBuffer) {
  const auto b = Block(kBuffer, 3);
  Write(b);
  EXPECT_FALSE(player_->DrainWave(1));  // the device is not played
  device_->StepAll(4);
  EXPECT_EQ(Ring(), b);  // the drain passed the held buffer on
}

std::vector<std::uint8_t> Level(std::int16_t level) {
  std::vector<std::uint8_t> b(kBuffer);
  for (std::size_t i = 0; i < kBuffer; i += 2) {
    b[i] = static_cast<std::uint8_t>(level);
    b[i + 1] = static_cast<std::uint8_t>(level >> 8);
  }
  return b;
}

TEST_F(WavePlayerTest, FadeOutKeepsOnlyTheNextBufferFaded) {
  // Different levels reveal which buffer each played stretch came from.
  const std::int16_t levels[3] = {10000, 8000, 6000};
  for (std::int16_t level : levels) Write(Level(level));
  {
    Stepper stepper(*device_);
    player_->FadeOutWave();
  }
  // Whatever the device had already taken plays as it was; of the rest only the next buffer
  // plays, faded out linearly.
  const auto ring = Ring();
  ASSERT_EQ(ring.size() % kBuffer, 0u);
  const std::size_t buffers = ring.size() / kBuffer;
  ASSERT_GE(buffers, 1u);
  ASSERT_LE(buffers, 3u);
  for (std::size_t i = 0; i + 1 < buffers; ++i) {
    EXPECT_TRUE(std::equal(ring.begin() + i * kBuffer, ring.begin() + (i + 1) * kBuffer, Level(levels[i]).begin()));
  }
  // The last buffer played is the faded one; how many went before it depends on how far the
  // stepper had come.
  const std::int64_t level = levels[buffers - 1];
  const auto sample = [&](std::size_t k) {
    const std::size_t at = (buffers - 1) * kBuffer + 2 * k;
    return static_cast<std::int16_t>(ring[at] | ring[at + 1] << 8);
  };
  const std::int64_t c = kBuffer / 2;
  // With c = 1600 and level 10000, sample 0 is 10000 * 1600 / 1601 = 9993 and the last one is
  // 10000 / 1601 = 6, both rounded down. The stride of 97 ends at 1552, so the last sample gets a
  // check of its own.
  for (std::int64_t k = 0; k < c; k += 97) EXPECT_EQ(sample(k), level * (c - k) / (c + 1)) << k;
  EXPECT_EQ(sample(c - 1), level / (c + 1));
  EXPECT_EQ(device_->queued(), 2u);
}

TEST_F(WavePlayerTest, FadeOutWithNothingQueuedDoesNotWait) {
  player_->WriteWaveAudio(k16Bit16k, nullptr, 0);  // opens the device, queues nothing
  ASSERT_TRUE(device_->open());
  const auto start = std::chrono::steady_clock::now();
  player_->FadeOutWave();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
}

TEST_F(WavePlayerTest, PauseRestartAndCloseWhilePaused) {
  const auto b = Block(kBuffer, 6);
  // Two writes are needed, since the first buffer is held back until a second one comes.
  Write(b);
  Write(b);
  player_->PauseWave();
  EXPECT_TRUE(device_->paused());
  EXPECT_FALSE(device_->Step());
  player_->ResumeWave();
  EXPECT_TRUE(device_->Step());
  player_->PauseWave();
  const auto start = std::chrono::steady_clock::now();
  player_->CloseWave();  // a paused device would never drain: closed at once
  EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
  EXPECT_FALSE(device_->open());
  EXPECT_EQ(device_->queued(), 0u);  // the reset handed every buffer back
  EXPECT_EQ(player_->format_code(), 0);
}

TEST_F(WavePlayerTest, DeviceThatFailsToOpenDropsAudioWithoutWaiting) {
  device_->FailNextOpen();
  const auto start = std::chrono::steady_clock::now();
  // The failed format is not tried again: only one open was set to fail, so a second attempt would
  // have left the device open. The limit of 150 ms lies below the fixture's shorter timeout of 200
  // ms.
  for (int i = 0; i < 30; ++i) Write(Block(kBuffer, i));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 150ms);
  EXPECT_FALSE(device_->open());
  Write(Block(kBuffer, 1), 0x0208);  // another format opens again
  EXPECT_TRUE(device_->open());
}

TEST_F(WavePlayerTest, StalledDeviceCannotHoldTheWriter) {
  const auto start = std::chrono::steady_clock::now();
  // Three buffers more than there are slots, so the writer must give up waiting for a free one
  // instead of blocking for good.
  for (int i = 0; i < 20; ++i) Write(Block(kBuffer, i));  // 17 slots, nobody plays
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_FALSE(player_->DrainWave(5));
}

TEST_F(WavePlayerTest, FormatChangePlaysTheQueuedAudioFirst) {
  const auto at16k = Block(kBuffer * 2, 7);
  const auto at8k = Block(1600, 8);
  {
    Stepper stepper(*device_);
    Write(at16k);
    Write(at8k, 0x0208);
    EXPECT_EQ(device_->opens(), 2);
    // Holds exactly even while the stepper runs: 1600 bytes are one 100 ms buffer at 8000 Hz, and
    // as the first buffer of the new format it is held back until the drain.
    EXPECT_EQ(Ring(), at16k);
    EXPECT_TRUE(player_->DrainWave(-1));
  }
  auto both = at16k;
  both.insert(both.end(), at8k.begin(), at8k.end());
  EXPECT_EQ(Ring(), both);
  EXPECT_EQ(device_->format().samples_per_second, 8000u);
}

}  // namespace
}  // namespace karavel::speech
