#pragma once
// A small phrase book made with the phrase builder, on a device's storage card: two scenes, a slot
// with plain alternatives, a slot with several placeholders, a proper-noun slot, two dishes.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "karavel/phrasebook/data_format.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/files.h"
#include "phrase_description.h"
#include "test_device.h"

namespace karavel::phrasebook::testing {

inline constexpr const char* kBuiltPhrases =
    "@ 1駅 > ・切符\n"
    "<東京>までの切符を下さい。 | 请给我去（东京）的票。 | 請給我去（東京）的票。 | Qǐng gěi wǒ qù （Dōngjīng） de piào.\n"
    "+ 大阪 | 大阪 | 大阪 | Dàbǎn\n"
    "駅はどこですか？ | 车站在哪里？ | 車站在哪裡？ | Chēzhàn zài nǎlǐ? | freq\n"
    "@ 1駅 > ・案内\n"
    "<（都市名）>行きはどのホームですか？ | 去（）的车在哪个站台？ | 去（）的車在哪個月台？ | Qù （） de chē zài nǎge zhàntái?\n"
    "@ 2食事 > ・注文\n"
    "<水>をください。 | 请给我（水）。 | 請給我（水）。 | Qǐng gěi wǒ （shuǐ）.\n"
    "+ お茶 | 茶 | 茶 | chá\n"
    "+ コーラ | 可乐 | 可樂 | kělè\n"
    "<（ホテル名）>までお願いします。 | 请到（）。 | 請到（）。 | Qǐng dào （）. | freq\n"
    "+ （駅名）\n"
    "+ 空港 | 机场 | 機場 | jīchǎng\n";

inline constexpr const char* kBuiltNouns =
    "@ ホテル名 > 北京\n"
    "北京飯店 | 北京饭店 | 北京飯店 | Běijīng Fàndiàn\n"
    "@ 駅名 > 北京\n"
    "北京駅 | 北京站 | 北京站 | Běijīng Zhàn\n"
    "北京西駅 | 北京西站 | 北京西站 | Běijīng Xī Zhàn\n"
    "@ 都市名 > 華北\n"
    "天津 | 天津 | 天津 | Tiānjīn\n";

inline constexpr const char* kBuiltDishes =
    "@ 点心\n"
    "餃子 | 饺子 | 餃子 | jiǎozi | 小麦粉の皮で餡を包んだ料理。 | Cu_jiaozi.gif\n"
    "焼売 | 烧卖 | 燒賣 | shāomài | 蒸した点心。\n";

inline constexpr const char* kBuiltMemo =
    "J: ここに書いてください\nS: 请写在这里\nT: 請寫在這裡\nP: Qǐng xiě zài zhèlǐ\n";

inline constexpr std::u16string_view kDataPath = u"\\Storage Card\\Quilmera\\Karavel\\Data\\";

// Writes the built phrase book (phrase files with their backups and reset copies) to the device.
inline void WriteBuiltPhraseBook(const platform::testing::ScopedDevice& device) {
  const builder::BuildResult built =
      builder::BuildPhraseData(builder::Sources{kBuiltPhrases, kBuiltNouns, kBuiltDishes, kBuiltMemo});
  ASSERT_TRUE(built.errors.empty()) << built.errors.front();
  const builder::DataFiles& f = built.files;
  const std::pair<const char*, const std::u16string*> files[] = {
      {"k_文例.txt", &f.phrasesSimplified},   {"k_文例b.txt", &f.phrasesSimplified},
      {"k_文例r.txt", &f.phrasesSimplified},  {"h_文例.txt", &f.phrasesTraditional},
      {"h_文例b.txt", &f.phrasesTraditional}, {"h_文例r.txt", &f.phrasesTraditional},
      {"料理.txt", &f.dishes},                 {"置換用リスト.txt", &f.properNouns},
      {"k_memo.txt", &f.memoSimplified},      {"h_memo.txt", &f.memoTraditional}};
  for (const auto& [name, text] : files) WriteUtf16(device, std::string("Data/") + name, *text);
  WriteSpeechResource(device);
}

// The lines of a phrase file on the device, split into their TAB-separated fields.
inline std::vector<std::vector<std::u16string>> PhraseFileFields(std::u16string_view name) {
  std::vector<std::vector<std::u16string>> lines;
  const std::optional<std::string> bytes = platform::ReadFileBytes(std::u16string(kDataPath) + std::u16string(name));
  if (!bytes) return lines;
  const std::u16string text = DecodeUtf16Le(*bytes).text;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(u'\n', start)) != std::u16string::npos; start = end + 1) {
    std::vector<std::u16string> fields{{}};
    for (char16_t c : std::u16string_view(text).substr(start, end - start)) {
      if (c == u'\t') fields.emplace_back();
      else fields.back() += c;
    }
    lines.push_back(std::move(fields));
  }
  return lines;
}

// The fields of the line whose Japanese (field 5) begins with `japanese`.
inline std::vector<std::u16string> PhraseLineFields(std::u16string_view name, std::u16string_view japanese) {
  for (auto& fields : PhraseFileFields(name)) {
    if (fields.size() > 4 && fields[4].starts_with(japanese)) return fields;
  }
  return {};
}

}  // namespace karavel::phrasebook::testing
