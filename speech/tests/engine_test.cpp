/*
 * Drives the engine's outer functions through a whole life: creation, parameters, runs, exit and
 * destruction. Most tests create an instance with the fixture, put a lambda in log_.script and
 * call TtsRun, so that the lambda acts from inside the run as a text controller would. Results are
 * read from the event log, from the recorded audio or from variables the lambda captures. Tests
 * that need a faulty argument or resource call TtsCreate themselves instead of going through
 * Create.
 */
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace karavel::speech {
namespace {

using testing::EngineTest;

TEST_F(EngineTest, CreatesModulesInOrderAndDestroysInReverse) {
  ASSERT_EQ(Create(), kTtsOk);
  const std::vector<std::string> created = {
      "create mapping",       "create decoder 936",  "create decoder 950",   "create decoder 437",
      "create decoder 23456", "create decoder 65001", "create decoder 1200", "create decoder 1201",
      "create selector",      "create prompt source", "create prompt list",  "create markup",
      "create pause",         "create chinese",       "create dispatcher",   "create controller"};
  EXPECT_EQ(log_.events, created);
  log_.events.clear();
  // The arena's header sits at the start of the work area, hence the cast. The value is copied
  // while the instance is alive, because destruction changes the arena.
  const std::byte* bottom = reinterpret_cast<TtsArena*>(work_.data())->bottom;
  EXPECT_EQ(TtsDestroy(instance_), kTtsOk);
  // Stops TearDown from destroying the instance again.
  instance_ = nullptr;
  std::vector<std::string> destroyed;
  // Dropping the seven characters of "create " leaves the module's name, so "create mapping"
  // becomes "destroy mapping". Walking backwards gives the reverse order.
  for (auto it = created.rbegin(); it != created.rend(); ++it) destroyed.push_back("destroy " + it->substr(7));
  EXPECT_EQ(log_.events, destroyed);
  const TtsArena* arena = reinterpret_cast<TtsArena*>(work_.data());
  // The work area belongs to the fixture, so the header can still be read after the instance is
  // gone. An empty arena shows that everything taken from it was given back.
  EXPECT_TRUE(arena->empty());
  EXPECT_LE(arena->peak_used(), kHostWorkAreaSize);
  EXPECT_GT(bottom, arena->start);  // the cache records were temporaries
}

TEST_F(EngineTest, CreationFaultsGiveTheirCodes) {
  resource_ = std::make_unique<testing::TestResource>(testing::TestResource::FromManifest(testing::kTwoSpeakers));
  ResourceDescriptor d = resource_->Descriptor();
  // These calls each spoil one thing: the work area, the descriptor, the place for the instance,
  // and then the page buffer inside the descriptor.
  EXPECT_EQ(TtsCreate(&instance_, nullptr, work_.size, nullptr, &d, 1), kTtsBadArgument);
  EXPECT_EQ(TtsCreate(&instance_, work_.data(), work_.size, nullptr, nullptr, 1), kTtsBadArgument);
  EXPECT_EQ(TtsCreate(nullptr, work_.data(), work_.size, nullptr, &d, 1), kTtsBadArgument);
  ResourceDescriptor half = d;
  half.page_buffer = nullptr;
  EXPECT_EQ(TtsCreate(&instance_, work_.data(), work_.size, nullptr, &half, 1), kTtsBadArgument);

  // A known pattern in the work area shows whether a refused call wrote to its start. One byte
  // below the minimum must be turned down before the arena header is laid out.
  std::fill(work_.words.begin(), work_.words.end(), 0x5A5A5A5A5A5A5A5Aull);
  EXPECT_EQ(TtsCreate(&instance_, work_.data(), kMinWorkAreaSize - 1, nullptr, &d, 1), kTtsWorkTooSmall);
  EXPECT_EQ(work_.words[0], 0x5A5A5A5A5A5A5A5Aull);  // nothing touched
  EXPECT_EQ(instance_, nullptr);

  // Too small for everything: reported, never a half-built instance.
  for (std::size_t size : {kMinWorkAreaSize, kMinWorkAreaSize + 1000, std::size_t{22500}}) {
    // Either outcome is accepted at these sizes, as the exact need is not fixed here. What matters
    // is that a failure carries the one code for lack of room, and that a success can be destroyed
    // normally.
    const std::uint16_t code = TtsCreate(&instance_, work_.data(), size, nullptr, &d, 1, testing::StandInModules());
    if (code == kTtsOk) {
      EXPECT_EQ(TtsDestroy(instance_), kTtsOk);
    } else {
      EXPECT_EQ(code, kTtsWorkTooSmall) << size;
    }
    instance_ = nullptr;
  }
}

TEST_F(EngineTest, CorruptResourceFileIsRefused) {
  resource_ = std::make_unique<testing::TestResource>(testing::TestResource::FromManifest(testing::kTwoSpeakers));
  resource_->image.resize(30);
  // Taken after the image is cut to 30 bytes, so that it describes the shortened file.
  ResourceDescriptor d = resource_->Descriptor();
  EXPECT_EQ(TtsCreate(&instance_, work_.data(), work_.size, nullptr, &d, 1), kTtsBadArgument);
  EXPECT_EQ(instance_, nullptr);
  // A refusal after the arena was set up must also give back what was taken from it.
  EXPECT_TRUE(reinterpret_cast<TtsArena*>(work_.data())->empty());
}

TEST_F(EngineTest, FirstAvailableSpeakerInTableOrder) {
  ASSERT_EQ(Create(), kTtsOk);
  // The manifest lists voice 5 first, so 3 shows that the order of entries in the resource does
  // not decide.
  EXPECT_EQ(Get(kIdSpeaker), 3);
  EXPECT_EQ(Get(kIdLanguage), 1);
  EXPECT_EQ(Get(kIdStyle), 2);
  EXPECT_EQ(Get(kIdOutputVoice), 1);
  EXPECT_EQ(Get(kIdVolume), 32767);
  EXPECT_EQ(Get(kIdInputCodePage), 936);
}

TEST_F(EngineTest, NoSpeakerDataStillMakesAnInstance) {
  // The empty EngineModules leaves out the modules as well as the voices, yet creation succeeds
  // and the speaker reads 0.
  ASSERT_EQ(Create("entry {00000000-0000-0000-0000-000000000001} text \"x\"\n", EngineModules{}), kTtsOk);
  EXPECT_EQ(Get(kIdSpeaker), 0);
  EXPECT_EQ(TtsRun(instance_), kTtsOk);  // no text controller: the run ends at once
}

TEST_F(EngineTest, OperationsCheckTheSignature) {
  ASSERT_EQ(Create(), kTtsOk);
  ParamValue v;
  EXPECT_EQ(TtsGetParam(nullptr, kIdSpeed, &v), kTtsBadInstance);
  EXPECT_EQ(TtsGetParam(instance_, kIdSpeed, nullptr), kTtsBadArgument);
  // Flipping one bit is enough to make the instance unrecognisable. The same flip at the end
  // restores it, which TearDown needs in order to destroy it.
  instance_->signature[0] ^= 1;
  EXPECT_EQ(TtsRun(instance_), kTtsBadInstance);
  EXPECT_EQ(TtsSetParam(instance_, kIdSpeed, 0), kTtsBadInstance);
  EXPECT_EQ(TtsDestroy(instance_), kTtsBadInstance);
  instance_->signature[0] ^= 1;
}

TEST_F(EngineTest, RunPassesAudioAndRefusesIdleOnlyChanges) {
  ASSERT_EQ(Create(), kTtsOk);
  UseAudio();
  std::vector<std::uint16_t> codes;
  // The codes are gathered inside the run and compared after it. A nested run, a new audio
  // callback and a new input mode are refused while running; speed may change at that time.
  log_.script = [&](TtsInstance& in) {
    codes.push_back(TtsRun(&in));
    codes.push_back(TtsSetParam(&in, kIdAudioCallback, 0));
    codes.push_back(TtsSetParam(&in, kIdInputMode, 1));
    codes.push_back(TtsSetParam(&in, kIdSpeed, 1000));
    in.gate->SetAudioFormat(&in.audio_sink, 0x0210);
    const std::int16_t block[4] = {1, -2, 3, -4};
    in.audio_sink.WriteAudio(block, sizeof block);
    in.audio_sink.MarkAudioEnd();
  };
  // Outside a run there is nothing to leave, so exit is refused.
  EXPECT_EQ(TtsExit(instance_), kTtsWrongState);
  EXPECT_EQ(TtsRun(instance_), kTtsOk);
  EXPECT_EQ(codes, (std::vector<std::uint16_t>{kTtsWrongState, kTtsWrongState, kTtsWrongState, kTtsOk}));
  // One call brings the samples with their format, and the second is the end mark with format 0.
  EXPECT_EQ(audio_.formats, (std::vector<std::uint16_t>{0x0210, 0}));
  EXPECT_EQ(audio_.samples, (std::vector<std::int16_t>{1, -2, 3, -4}));
  EXPECT_EQ(Get(kIdSpeed), 1000);
  // The log still holds the creation events, so the reset is searched for and not expected at a
  // fixed place.
  EXPECT_NE(std::find(log_.events.begin(), log_.events.end(), "reset selector"), log_.events.end());
}

// A nonzero answer from the audio callback sets run_state to 0 and becomes the result of TtsRun.
// The first block makes calls 1; the second is dropped, so calls stays 1 and blocks_after_stop is
// 1 - 1 = 0.
TEST_F(EngineTest, HostResultStopsTheRunAndIsItsResult) {
  ASSERT_EQ(Create(), kTtsOk);
  UseAudio();
  audio_.answer = 7;
  int blocks_after_stop = 0;
  log_.script = [&](TtsInstance& in) {
    in.audio_sink.SetAudioFormat(0x0210);
    const std::int16_t block[2] = {5, 5};
    in.audio_sink.WriteAudio(block, sizeof block);
    EXPECT_EQ(in.run_state, 0);
    in.audio_sink.WriteAudio(block, sizeof block);  // dropped: the run is stopping
    blocks_after_stop = audio_.calls - 1;
  };
  EXPECT_EQ(TtsRun(instance_), 7);
  EXPECT_EQ(blocks_after_stop, 0);

  audio_.answer = 0;
  // Leaving by TtsExit stops the run as well, but the result stays kTtsOk.
  log_.script = [&](TtsInstance& in) { EXPECT_EQ(TtsExit(&in), kTtsOk); EXPECT_EQ(in.run_state, 0); };
  EXPECT_EQ(TtsRun(instance_), kTtsOk);
}

TEST_F(EngineTest, PullInputReadsThroughTheWindow) {
  ASSERT_EQ(Create(), kTtsOk);
  // Static because the callback is a plain function pointer, made from a lambda that cannot
  // capture. Both are set again here so that a repeated test starts from the beginning.
  static std::string source;
  static std::size_t at;
  source = std::string(600, 'x') + "end";
  at = 0;
  // On entry count holds the room at the destination, on return the bytes delivered. At most 7 are
  // given at a time, and the answer 1 says that the input is over.
  InputPullCallback pull = [](void*, void* destination, std::uint32_t* count) -> std::uint16_t {
    if (at >= source.size()) return 1;
    const std::uint32_t n = std::min<std::uint32_t>({*count, 7, static_cast<std::uint32_t>(source.size() - at)});
    std::memcpy(destination, source.data() + at, n);
    at += n;
    *count = n;
    return 0;
  };
  ASSERT_EQ(TtsSetParam(instance_, kIdInputPullCallback, CallbackValue(pull)), kTtsOk);
  ASSERT_EQ(TtsSetParam(instance_, kIdInputMode, 1), kTtsOk);
  std::string read;
  log_.script = [&](TtsInstance& in) {
    const std::uint8_t* bytes;
    // Peek shows the bytes at hand without consuming them, and 0 means the end. Taking 5 at a time
    // against deliveries of up to 7 makes reads and refills fall out of step, so a lost or doubled
    // byte at a boundary would show in the comparison.
    for (std::uint32_t n; (n = in.input->SourcePeek(&bytes)) > 0;) {
      const std::uint32_t take = std::min<std::uint32_t>(n, 5);
      read.append(reinterpret_cast<const char*>(bytes), take);
      in.input->SourceSkip(take);
    }
    EXPECT_EQ(in.input->SourceTell(), source.size());
  };
  EXPECT_EQ(TtsRun(instance_), kTtsOk);
  EXPECT_EQ(read, source);

  // A host that never delivers anything cannot hold the run.
  InputPullCallback silent = [](void*, void*, std::uint32_t* count) -> std::uint16_t {
    *count = 0;
    return 0;
  };
  ASSERT_EQ(TtsSetParam(instance_, kIdInputPullCallback, CallbackValue(silent)), kTtsOk);
  log_.script = [&](TtsInstance& in) {
    const std::uint8_t* bytes;
    EXPECT_EQ(in.input->SourcePeek(&bytes), 0u);
  };
  EXPECT_EQ(TtsRun(instance_), kTtsOk);
}

TEST_F(EngineTest, TextBufferInput) {
  ASSERT_EQ(Create(), kTtsOk);
  const std::string text = "abc";
  ASSERT_EQ(TtsSetParam(instance_, kIdTextAddress, reinterpret_cast<ParamValue>(text.data())), kTtsOk);
  ASSERT_EQ(TtsSetParam(instance_, kIdTextLength, 3), kTtsOk);
  log_.script = [&](TtsInstance& in) {
    const std::uint8_t* bytes;
    // A failed assertion here leaves only the lambda, not the test.
    ASSERT_EQ(in.input->SourcePeek(&bytes), 3u);
    // Skipping 10 with 3 bytes left stops at the end, so the position is 3 and not 10.
    in.input->SourceSkip(10);
    EXPECT_EQ(in.input->SourceTell(), 3u);
    EXPECT_EQ(in.input->SourcePeek(&bytes), 0u);
  };
  EXPECT_EQ(TtsRun(instance_), kTtsOk);
}

}  // namespace
}  // namespace karavel::speech
