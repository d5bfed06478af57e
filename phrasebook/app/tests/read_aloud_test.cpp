// wendrick reading a dish aloud through the real speech host, the demo device's speech data and the
// WAV file device, compared with what karavel-say makes of the same text at the same settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "driver_pages.h"
#include "installed_demo_device.h"
#include "karavel/phrasebook/app/main_menu_dialog.h"
#include "karavel/phrasebook/settings.h"
#include "karavel/platform/registry.h"
#include "karavel/ui/driver.h"

namespace karavel::phrasebook {
namespace {

namespace fs = std::filesystem;
using testing::Document;
using testing::Has;
using testing::LinkBefore;
using testing::WaitUntil;

constexpr int kRate = 16000;
constexpr std::size_t kPrimedSamples = kRate / 5;  // the device's two primed buffers: 200 ms
constexpr std::size_t kFrame = kRate / 50;         // 20 ms

std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t U32(const std::string& b, std::size_t at) {
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
  return v;
}
std::uint16_t U16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// A 16 kHz 16-bit mono PCM file whose header gives its final size; nullopt otherwise (not such a
// file, or still being written).
std::optional<std::vector<std::int16_t>> CompleteWav(const fs::path& file) {
  const std::string b = ReadBytes(file);
  if (b.size() < 44 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 8, "WAVEfmt ") != 0) return std::nullopt;
  if (U16(b, 20) != 1 || U16(b, 22) != 1 || U32(b, 24) != kRate || U16(b, 34) != 16) return std::nullopt;
  const std::uint32_t data = U32(b, 40);
  if (data == 0 || data != b.size() - 44 || U32(b, 4) != data + 36) return std::nullopt;
  std::vector<std::int16_t> samples(data / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(U16(b, 44 + 2 * i));
  return samples;
}

double FrameDbfs(const std::int16_t* s, std::size_t n) {
  double sum = 0;
  for (std::size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
  return 10 * std::log10(std::max(sum / n, 1e-9) / (32768.0 * 32768.0));
}

struct Loudness {
  std::size_t frames = 0;  // whole 20 ms frames
  std::size_t loud = 0;    // of them above -40 dBFS
  bool clipped = false;
};

Loudness Measure(const std::vector<std::int16_t>& s) {
  Loudness l;
  for (std::size_t at = 0; at + kFrame <= s.size(); at += kFrame, ++l.frames) l.loud += FrameDbfs(&s[at], kFrame) > -40;
  l.clipped = std::any_of(s.begin(), s.end(), [](std::int16_t v) { return v == 32767 || v == -32768; });
  return l;
}

TEST(ReadAloud, ADishIsReadThroughTheSpeechHostIntoAWavFile) {
  testing::InstalledDemoDevice demo;
  // Speed 4: 4 × 32768 / 9 − 32768 = −18205; the pitch is level 4: 4 × 65535 / 9 − 32768 = −3642.
  platform::RegistryKey key;
  ASSERT_EQ(platform::RegistryKey::Create(platform::RegRoot::LocalMachine, kOptionKey, key), platform::kRegOk);
  ASSERT_EQ(key.SetDword(u"Sprakelspd", 4), platform::kRegOk);
  const fs::path audio = demo.device().Root() / "audio";
  auto d = demo.StartWendrick({"KARAVEL_AUDIO=wav:" + audio.string()});
  ASSERT_TRUE(d);
  ASSERT_EQ(d->Top()["template"].AsInt(), kMainMenuTemplate);

  d->Press(kButtonGourmet);
  d->Link("K_点心");
  const std::string dish = LinkBefore(Document(*d), "O_", "小籠包");
  ASSERT_FALSE(dish.empty()) << Document(*d);
  d->Link(dish);
  ASSERT_TRUE(Has(Document(*d), "小笼包") && Has(Document(*d), "href=\"V_\"")) << Document(*d);
  d->Link("V_");

  // What the engine makes at the same settings, without the host, the wave player and the device.
  const fs::path say = demo.device().Root() / "say.wav";
  const fs::path resource = demo.device().Fs() / "Storage Card/Quilmera/Karavel/ChTTSData/Resource.irf";
  const std::string command = std::string("'") + KARAVEL_SAY_PROGRAM + "' --speed -18205 --pitch -3642 --volume 32767" +
                              " --resource '" + resource.string() + "' -o '" + say.string() + "' 小笼包";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const auto expected = CompleteWav(say);
  ASSERT_TRUE(expected);

  // The reading after each file's primed silence, joined; the files' headers follow what is written.
  std::size_t files = 0;
  const auto recorded = [&] {
    std::vector<std::int16_t> reading;
    files = 0;
    for (int n = 1;; ++n) {
      char name[32];
      std::snprintf(name, sizeof name, "wave-%04d.wav", n);
      const auto samples = CompleteWav(audio / name);
      if (!samples || samples->size() <= kPrimedSamples) break;
      reading.insert(reading.end(), samples->begin() + kPrimedSamples, samples->end());
      ++files;
    }
    return reading;
  };
  EXPECT_TRUE(WaitUntil([&] { return recorded().size() >= expected->size(); }, std::chrono::seconds(30)));
  EXPECT_EQ(testing::ExitAsAUser(*d), 0);

  const std::vector<std::int16_t> reading = recorded();
  ASSERT_GE(files, 1u);
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "wave-%04d.wav", n);
    if (!fs::exists(audio / name)) break;
    const auto samples = CompleteWav(audio / name);
    ASSERT_TRUE(samples) << name;
    ASSERT_GT(samples->size(), kPrimedSamples) << name;
    EXPECT_TRUE(std::all_of(samples->begin(), samples->begin() + kPrimedSamples, [](std::int16_t v) { return v == 0; }))
        << name << " starts with the primed silence";
  }

  // Every sample reached the files, none twice, in order.
  EXPECT_EQ(reading.size(), expected->size());
  EXPECT_TRUE(reading == *expected) << "the file holds other samples than the engine made";
  // And it is speech, not silence: a hand-set floor for 小笼包, three syllables over about a second.
  const Loudness l = Measure(reading);
  EXPECT_GE(l.loud * 20, 600u) << "at least 600 ms above -40 dBFS, of " << l.frames * 20 << " ms";
  EXPECT_GE(l.loud * 100, l.frames * 60) << l.loud << " loud frames of " << l.frames;
  EXPECT_FALSE(l.clipped);
}

}  // namespace
}  // namespace karavel::phrasebook
