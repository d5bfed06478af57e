// The demo voice says every phrase of the demo phrase set, with each alternative in its slot, and
// every dish name as the phrase book writes its pinyin: the same syllables with the same tones.
// The phrase book's pinyin carries the spoken tones of 一 and 不 and the citation tones
// otherwise, so a third tone the voice says as a second before another third tone agrees.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "spoken_engine.h"

namespace karavel::speech::testing {
namespace {

struct Line {
  std::string chinese;
  std::string pinyin;
};

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = line.find(" | ", start);
    out.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
    if (bar == std::string::npos) return out;
    start = bar + 3;
  }
}

// Puts an alternative into the first slot (the text between the full-width brackets).
std::string FillSlot(const std::string& text, const std::string& filling) {
  const std::size_t open = text.find("（"), close = text.find("）");
  if (open == std::string::npos || close == std::string::npos || close < open) return text;
  return text.substr(0, open + 3) + filling + text.substr(close);
}

// The phrases with each of their alternatives, and the dishes: simplified Chinese and pinyin.
std::vector<Line> DemoLines(const char* path, std::size_t chineseField, std::size_t pinyinField, bool slots) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::vector<Line> lines;
  Line phrase;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    const bool alternative = line[0] == '+';
    const std::vector<std::string> f = Fields(alternative ? line.substr(2) : line);
    if (f.size() <= pinyinField) continue;
    if (!alternative) {
      phrase = {f[chineseField], f[pinyinField]};
      lines.push_back(phrase);
    } else if (slots) {
      lines.push_back({FillSlot(phrase.chinese, f[1]), FillSlot(phrase.pinyin, f[3])});
    }
  }
  return lines;
}

struct Syllable {
  std::string letters;  // "v" for ü
  int tone;             // 1-4, 5 for the neutral tone
};

// Tone-marked pinyin as letters and the tone each marked vowel carries; spaces, punctuation and
// apostrophes are dropped.
struct MarkedLetters {
  std::string letters;
  std::vector<int> tones;  // per letter: 1-4 on a marked vowel, 0 otherwise
};

MarkedLetters ReadPinyin(const std::string& pinyin) {
  static const struct {
    const char* marked;
    char plain;
    int tone;
  } kMarks[] = {
      {"ā", 'a', 1}, {"á", 'a', 2}, {"ǎ", 'a', 3}, {"à", 'a', 4}, {"ē", 'e', 1}, {"é", 'e', 2}, {"ě", 'e', 3},
      {"è", 'e', 4}, {"ī", 'i', 1}, {"í", 'i', 2}, {"ǐ", 'i', 3}, {"ì", 'i', 4}, {"ō", 'o', 1}, {"ó", 'o', 2},
      {"ǒ", 'o', 3}, {"ò", 'o', 4}, {"ū", 'u', 1}, {"ú", 'u', 2}, {"ǔ", 'u', 3}, {"ù", 'u', 4}, {"ǖ", 'v', 1},
      {"ǘ", 'v', 2}, {"ǚ", 'v', 3}, {"ǜ", 'v', 4}, {"ü", 'v', 0}, {"Ā", 'a', 1}, {"Á", 'a', 2}, {"Ǎ", 'a', 3},
      {"À", 'a', 4}, {"Ē", 'e', 1}, {"É", 'e', 2}, {"Ě", 'e', 3}, {"È", 'e', 4}, {"Ō", 'o', 1}, {"Ó", 'o', 2},
      {"Ǒ", 'o', 3}, {"Ò", 'o', 4},
  };
  MarkedLetters out;
  for (std::size_t i = 0; i < pinyin.size();) {
    const char c = pinyin[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
      out.letters += static_cast<char>(c | 0x20);
      out.tones.push_back(0);
      ++i;
      continue;
    }
    bool marked = false;
    for (const auto& m : kMarks) {
      const std::string_view mark(m.marked);
      if (pinyin.compare(i, mark.size(), mark) == 0) {
        out.letters += m.plain;
        out.tones.push_back(m.tone);
        i += mark.size();
        marked = true;
        break;
      }
    }
    if (!marked) ++i;
  }
  return out;
}

// The voice's syllable name as pinyin spells it (lue for lüe is written lüe).
std::string AsWritten(std::string name) {
  if (name == "lue" || name == "nue") name[1] = 'v';
  return name;
}

// Cuts the pinyin into the voice's syllables; empty when the letters do not follow them.
std::vector<Syllable> Align(const MarkedLetters& pinyin, const std::vector<std::string>& readings) {
  std::vector<Syllable> out;
  std::size_t at = 0;
  for (const std::string& r : readings) {
    const std::string name = AsWritten(r.substr(0, r.size() - 1));
    if (pinyin.letters.compare(at, name.size(), name) != 0) return {};
    int tone = 5;
    for (std::size_t k = at; k < at + name.size(); ++k) {
      if (pinyin.tones[k] != 0) tone = pinyin.tones[k];
    }
    out.push_back({name, tone});
    at += name.size();
  }
  if (at != pinyin.letters.size()) return {};
  return out;
}

// The disagreements of one line, as "said ... written ..."; empty when the voice agrees.
std::string Disagreement(SpokenEngine& engine, const Line& line) {
  std::vector<std::string> readings;
  for (const SpokenUtterance& u : engine.Say(line.chinese)) readings.insert(readings.end(), u.readings.begin(), u.readings.end());
  std::string said;
  for (const std::string& r : readings) said += (said.empty() ? "" : " ") + r;
  const std::vector<Syllable> written = Align(ReadPinyin(line.pinyin), readings);
  if (written.empty() || written.size() != readings.size()) return "said " + said + ", written " + line.pinyin;
  for (std::size_t i = 0; i < readings.size(); ++i) {
    const int spoken = readings[i].back() - '0';
    const bool thirdBeforeThird = written[i].tone == 3 && spoken == 2 && i + 1 < written.size() && written[i + 1].tone == 3;
    if (spoken != written[i].tone && !thirdBeforeThird) return "said " + said + ", written " + line.pinyin;
  }
  return "";
}

void ExpectAgreement(const std::vector<Line>& lines, std::size_t atLeast) {
  EXPECT_GE(lines.size(), atLeast);
  SpokenEngine engine;
  ASSERT_EQ(engine.code(), kTtsOk);
  int disagreements = 0;
  for (const Line& line : lines) {
    const std::string d = Disagreement(engine, line);
    if (d.empty()) continue;
    ++disagreements;
    ADD_FAILURE() << line.chinese << ": " << d;
  }
  EXPECT_EQ(disagreements, 0);
}

TEST(SpokenPhrases, EveryDemoPhraseIsSaidAsItsPinyinIsWritten) {
  ExpectAgreement(DemoLines(KARAVEL_DEMO_PHRASES, 1, 3, true), 200);
}

TEST(SpokenPhrases, EveryDishNameIsSaidAsItsPinyinIsWritten) {
  ExpectAgreement(DemoLines(KARAVEL_DEMO_DISHES, 1, 3, false), 25);
}

// The check itself: a wrong tone, a wrong syllable and a missing syllable are all caught.
TEST(SpokenPhrases, TheCheckCatchesWrongTonesAndSyllables) {
  SpokenEngine engine;
  ASSERT_EQ(engine.code(), kTtsOk);
  EXPECT_EQ(Disagreement(engine, {"你好", "nǐ hǎo"}), "");
  EXPECT_NE(Disagreement(engine, {"你好", "nǐ hào"}), "");
  EXPECT_NE(Disagreement(engine, {"你好", "nǐ hǎi"}), "");
  EXPECT_NE(Disagreement(engine, {"你好", "nǐ"}), "");
  EXPECT_NE(Disagreement(engine, {"不会", "bù huì"}), "");
}

// Words whose everyday reading is not their characters' first dictionary reading, and characters
// that once had no reading at all (虐, 疟, 嗯 in GB2312; 咾 outside it): each is read, never dropped.
TEST(SpokenWords, EverydayReadingsAndNoCharacterDropped) {
  SpokenEngine engine;
  ASSERT_EQ(engine.code(), kTtsOk);
  const struct {
    const char* text;
    const char* readings;
  } rows[] = {
      {"佛教", "fo2 jiao4"},          {"茄子", "qie2 zi5"},          {"担担面", "dan4 dan4 mian4"},
      {"炸酱面", "zha2 jiang4 mian4"}, {"啥", "sha2"},                {"虐待", "nue4 dai4"},
      {"疟疾", "nue4 ji2"},           {"咕咾肉", "gu1 lao3 rou4"},
  };
  for (const auto& row : rows) EXPECT_EQ(engine.Readings(row.text), row.readings) << row.text;
  EXPECT_EQ(engine.Readings("嗯").size(), 3u) << "嗯 is said";
}

}  // namespace
}  // namespace karavel::speech::testing
