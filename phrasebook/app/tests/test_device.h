#pragma once
// A device with a storage card holding a small phrase book data set.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "karavel/phrasebook/data_format.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/ui/driver.h"

namespace karavel::phrasebook::testing {

inline constexpr const char* kProduct = "Storage Card/Quilmera/Karavel";

inline void WriteUtf16(const platform::testing::ScopedDevice& device, const std::string& relative,
                       std::u16string_view text) {
  device.WriteFsFile(std::string(kProduct) + "/" + relative, EncodeUtf16Le(text));
}

// The speech host starts over any readable resource file; what it would read aloud is not what
// these devices are for (a missing file is reported at start-up).
inline void WriteSpeechResource(const platform::testing::ScopedDevice& device) {
  device.WriteFsFile(std::string(kProduct) + "/ChTTSData/Resource.irf", "not a speech resource");
}
inline void RemoveSpeechResource(const platform::testing::ScopedDevice& device) {
  std::filesystem::remove(device.Fs() / kProduct / "ChTTSData/Resource.irf");
}

// Two scenes (駅 with a sub-scene, ホテル), three phrases, one dish category and a proper noun.
inline void WritePhraseBook(const platform::testing::ScopedDevice& device) {
  const std::u16string phrases =
      u"1駅\t1切符\t\t\t<東京>までの切符を下さい。\t请给我去（东京）的票。\tqǐng gěi wǒ qù (dōngjīng) de piào.\t-1\t1\t-1"
      u"\t東京\t东京\tdōngjīng\t大阪\t大阪\tdàbǎn\n"
      u"1駅\t\t\t\t駅はどこですか？\t车站在哪里？\tchēzhàn zài nǎlǐ?\t1\t-1\t-1\n"
      u"2ホテル\t\t\t\tチェックアウトは何時ですか？\t几点退房？\tjǐ diǎn tuìfáng?\t-1\t1\t-1\n"
      u"--END--";
  for (const char* name : {"Data/k_文例.txt", "Data/k_文例b.txt", "Data/k_文例r.txt", "Data/h_文例.txt",
                           "Data/h_文例b.txt", "Data/h_文例r.txt"}) {
    WriteUtf16(device, name, phrases);
  }
  WriteUtf16(device, "Data/料理.txt",
             u"1麺類\t\t\tラーメン\t拉面\t拉麵\tlāmiàn\t中国の麺\tCu001.jpg\n");
  WriteUtf16(device, "Data/置換用リスト.txt", u"1都市\t\t\t\t北京\t北京\t北京\tběijīng\n");
  WriteUtf16(device, "Data/k_memo.txt", u"\uFEFFこんにちは\n你好\nnǐ hǎo\n");
  device.WriteFsFile(std::string(kProduct) + "/img_low/icon_wendrick-a.gif", "GIF89a");
  WriteSpeechResource(device);
}

// The wendrick of this build on the device, under the headless driver.
inline std::unique_ptr<ui::Driver> StartWendrick(const platform::testing::ScopedDevice& device) {
  ui::Driver::Options options;
  options.program = WENDRICK_PROGRAM;
  options.deviceRoot = device.Root();
  options.timeout = std::chrono::seconds(20);
  std::string error;
  auto driver = ui::Driver::Start(options, &error);
  EXPECT_TRUE(driver) << error;
  return driver;
}

}  // namespace karavel::phrasebook::testing
