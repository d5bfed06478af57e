// Prompt sounds: the gain scaling, the resource header, the list's choice of a source, and play.
#include "karavel/speech/prompt_sounds.h"

#include <gtest/gtest.h>

#include <string>

#include "karavel/speech/gb_literals.h"
#include "karavel/speechres/container.h"
#include "test_resource.h"

namespace karavel::speech {
namespace {

// The factor is in 1/1024 steps, so 1024 leaves samples unchanged. Volume is shifted by 32768
// before use, which makes -32768 silence and 32767 a multiplier of 65535.
TEST(PromptSounds, GainFactor) {
  const struct {
    std::int16_t base;
    std::int32_t level, volume;
    std::int16_t factor;
  } rows[] = {
      {1024, 10000, 32767, 3355},   // 1024 · 65535 / 10000 = 6710, halved
      {1024, 10000, 0, 1677},       // 1024 · 32768 / 10000 = 3355, halved
      {1024, 10000, -32768, 0},
      {1024, 30000, 32767, 1118},   // 1118.5 truncated
      {1024, 32767, 32767, 1024},   // both at their maximum: unchanged
      {1024, 32766, 32767, 1024},   // 1024 · 65535 / 32766 = 2048, halved
      {32767, 1, 32767, 32767},     // saturated
      {-32768, 1, 32767, -32768},
  };
  for (const auto& r : rows) EXPECT_EQ(GainFactor(r.base, r.level, r.volume), r.factor) << r.level << " " << r.volume;
}

TEST(PromptSounds, ScaleSamplesSaturates) {
  std::int16_t s[4] = {1000, -1000, 20000, -20000};
  // 1000 · 3355 / 1024 is 3276.4, and 20000 · 3355 / 1024 is about 65527, beyond 16 bits, so it
  // must clamp instead of wrapping to a negative sample.
  ScaleSamples(s, 4, 10000, 32767);  // × 3355 / 1024
  EXPECT_EQ(s[0], 3276);
  EXPECT_EQ(s[1], -3277);             // the shift rounds toward minus infinity
  EXPECT_EQ(s[2], 32767);
  EXPECT_EQ(s[3], -32768);
  std::int16_t same[2] = {123, -456};
  ScaleSamples(same, 2, 32767, 32767);
  EXPECT_EQ(same[0], 123);
  EXPECT_EQ(same[1], -456);
}

// A prompt-sound resource: magic (or not), level, rate byte, codec byte, two sounds.
speechres::Bytes PromptResource(bool magic, std::uint16_t level, std::uint8_t khz, std::uint8_t mode) {
  speechres::Bytes b(48, 0);
  if (magic) b[0] = 'Z', b[1] = 'Q', b[2] = 'L', b[3] = '4';
  // The level is stored low byte first: 12000 is 0x2EE0, so byte 32 gets E0 and byte 33 gets 2E.
  b[32] = static_cast<std::uint8_t>(level), b[33] = static_cast<std::uint8_t>(level >> 8);
  b[34] = khz, b[35] = mode;
  b[36] = 2;
  // Both words hold 48, the length of the whole buffer, so the header is followed by no sample
  // data.
  b[40] = 48;
  b[44] = 48;
  return b;
}

constexpr Guid kPrompts = MakeGuid("00000000-0000-0000-0000-0000000000E0");

class PromptBankTest : public ::testing::Test {
 protected:
  // Sets the arena and the resource up; the stream is opened by Stream().
  void Open(const speechres::Bytes& data) {
    speechres::ContainerBuilder top;
    top.Add(kPrompts, data);
    resource_ = std::make_unique<testing::TestResource>(top.Build());
    // The arena comes first because the set is allocated in it. A test may call Open again once
    // the old set is closed, since this starts the arena afresh over the same work area.
    EXPECT_TRUE(ArenaInit(&ctx_, work_.data(), work_.size));
    InitResourceCache(&cache_, resource_->Descriptor());
    set_ = OpenResourceSet(ctx_, &cache_, 1);
  }
  ResStream* Stream() { return OpenResourceByGuid(ctx_, set_, kPrompts); }
  void TearDown() override {
    // Only a test that stopped early still has a set here; a finished round closes it and clears
    // the pointer, so it is not closed twice.
    if (set_) CloseResourceSet(ctx_, set_);
  }

  testing::WorkArea work_{16384};
  TtsContext* ctx_ = nullptr;
  std::unique_ptr<testing::TestResource> resource_;
  ResourceCache cache_;
  ResourceSet* set_ = nullptr;
};

TEST_F(PromptBankTest, HeaderProbeOpenAndPlay) {
  const struct {
    bool magic;
    std::uint16_t level;
    std::uint8_t mode;
    bool accepted;
    std::uint16_t bank_level;
  } rows[] = {
      {true, 12000, 20, true, 12000},
      {true, 12000, 21, true, 12000},
      {true, 0, 20, true, kDefaultPromptLevel},
      {false, 12000, 21, true, kDefaultPromptLevel},  // no magic: the stored level is not read
      {true, 12000, 22, false, 0},
      {true, 12000, 19, false, 0},
  };
  for (const auto& r : rows) {
    Open(PromptResource(r.magic, r.level, 16, r.mode));
    PromptSoundSource* source = PromptSoundSource::Create(ctx_, nullptr, nullptr);
    PromptSoundList* list = PromptSoundList::Create(ctx_, &source, 1);
    // Measured after the source and the list exist but before the stream, so the later comparison
    // covers just what the stream and the bank took.
    const std::size_t free = ArenaFreeSpace(ctx_->arena);
    ResStream* stream = Stream();
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(source->Probe(ctx_, stream), r.accepted) << int{r.mode};
    PromptSoundBank* bank = list->Open(ctx_, stream);
    ASSERT_EQ(bank != nullptr, r.accepted) << int{r.mode};
    if (bank) {
      EXPECT_EQ(bank->level, r.bank_level);
      EXPECT_EQ(bank->format_code, 0x210);
      EXPECT_EQ(bank->frame_size, r.mode == 20 ? 20 : 24);
      EXPECT_EQ(bank->low_rate, r.mode == 20);
      EXPECT_EQ(bank->sound_count, 2u);
      EXPECT_EQ(bank->PlayWhole(ctx_, 0), kTtsReservedId);
      EXPECT_EQ(bank->PlayRange(ctx_, 1, 2, 100), kTtsReservedId);
      // The bank owns the stream once it is open: closing the bank alone brings the free space
      // back to its earlier value.
      bank->Close(ctx_);
    } else {
      // A refused stream stays with the caller, who must close it.
      CloseResStream(ctx_, stream);
    }
    EXPECT_EQ(ArenaFreeSpace(ctx_->arena), free);
    // The list goes before the source it was built over, and the set is closed last.
    list->Destroy(ctx_);
    source->Destroy(ctx_);
    CloseResourceSet(ctx_, set_);
    set_ = nullptr;
  }
}

}  // namespace
}  // namespace karavel::speech
