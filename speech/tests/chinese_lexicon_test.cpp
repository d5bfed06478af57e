/*
 * Builds small lexicon and dictionary modules with the writers, packs them into a container image
 * and hands it to a front-end fixture, then checks what lookup, segmentation and the full run make
 * of them. LookupLexicon results are held in arrays indexed by word length minus one, while
 * Segment stops before the chunk stages so that word lengths and readings can be examined on their
 * own. Some tests change written bytes or lay out a record by hand, and so depend on the exact
 * binary layout. Tests that feed a second text to the same fixture call Reset in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "chinese_fixture.h"
#include "karavel/speech/chinese_lexicon.h"
#include "karavel/speech/chinese_stages.h"
#include "karavel/speechres/chinese_lexicon_writer.h"

namespace karavel::speech {
namespace {

using speechres::DictionaryWord;
using speechres::GbChar;
using speechres::LexiconSource;
using speechres::LexiconWord;
using testing::ChineseFrontEndFixture;
using testing::Gb;

GbChar C(const char* utf8) {
  const auto gb = Gb(utf8);
  return static_cast<GbChar>(gb[0] << 8 | gb[1]);
}
std::vector<GbChar> Cs(std::string_view utf8) { return testing::Chars(utf8); }
std::uint16_t R(const char* syllable) { return speechres::ReadingCode(syllable); }
std::vector<std::uint16_t> Rs(std::initializer_list<const char*> syllables) { return testing::Syllables(syllables); }

// An empty module is left out of the container, which is how a test runs without a lexicon or
// without a dictionary.
std::vector<std::uint8_t> Image(const speechres::Bytes& lexicon, const speechres::Bytes& dictionary = {}) {
  speechres::ContainerBuilder builder;
  if (!lexicon.empty()) builder.Add(kMandarinLexiconId, lexicon);
  if (!dictionary.empty()) builder.Add(kWordDictionaryId, dictionary);
  return builder.Build();
}

// Word lengths of the chunk (before it is run) as digits, e.g. "21" for a word and a single.
std::string Words(const FrontEndWork& work) {
  std::string out;
  // A word's length stands at its first syllable and the other syllables of the word hold 0, so
  // skipping the zeros lists the words in order.
  for (std::size_t i = 0; i < work.syllable_count; ++i) {
    if (work.word_length[i] > 0) out += std::to_string(work.word_length[i]);
  }
  return out;
}

// Segments the text as one run and leaves the chunk unfinished.
void Segment(ChineseFrontEndFixture& f, std::string_view utf8) {
  f.Append(kChineseRun, Gb(utf8));
  CloseRun(f.ctx, &f.fe, &f.sentence->work);
}

TEST(ChineseLexiconTest, EveryReadingWeightShapeAndReferenceReadsBack) {
  LexiconSource source;
  source.characters[C("长")] = Rs({"Chang2", "Zhang3"});
  source.characters[C("火")] = Rs({"Huo3"});
  source.characters[C("车")] = Rs({"Che1", "Ju1"});
  source.characters[C("站")] = Rs({"Zhan4"});
  source.words = {
      {Cs("长"), Rs({"Zhang3"}), 7, "v", 0},            // main reading, weight and category
      {Cs("火车"), Rs({"Huo3", "Che1"}), 200, "nv", 0},
      {Cs("车长"), Rs({"Che1", "Zhang3"}), 3, "", 0},   // second readings of both
      {Cs("火车站"), Rs({"Huo3", "Che1", "Zhan4"}), 12, "nvadq", 0x23},
      {Cs("长长火车"), Rs({"Chang2", "Zhang3", "Huo3", "Ju1"}), 252, "", 0x44},
      {Cs("长火车站"), Rs({"Chang2", "Huo3", "Che1", "Zhan4"}), 0, "", 0x14},
  };
  ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(source)));
  ASSERT_NE(f.fe.lexicon, nullptr);

  // Goes from a reading number back to a syllable code through the phone pair and the tone id: id
  // 7 less the base gives tone 3. The list is that of the text's first character, so numbers at
  // later positions must not be resolved with it.
  auto reading = [&](std::uint32_t list, std::uint8_t number) {
    PhoneId initial, final;
    std::uint8_t tone;
    SetReadingFromLexicon(&f.fe, list, number, &initial, &final, &tone);
    return MakeSyllableCode(FindMandarinSyllable(initial, final), static_cast<std::uint8_t>(tone - kMandarinToneBase));
  };
  LexiconMatch m;
  const auto huo = Gb("火车站");
  LookupLexicon(f.ctx, &f.fe, huo.data(), 3, &m);
  // The top byte of a reference is the word's length, and entry n - 1 stands for the first n
  // characters: here 火, 火车 and 火车站.
  EXPECT_EQ(m.reference[0] >> 24, 1u);
  EXPECT_EQ(m.reference[1] >> 24, 2u);
  EXPECT_EQ(m.reference[2] >> 24, 3u);
  EXPECT_EQ(m.weight[1], 200);
  EXPECT_EQ(m.shape[1], 2);
  EXPECT_EQ(m.weight[2], 12);
  EXPECT_EQ(m.shape[2], 0x23);
  // 火 has readings but no one-character word in the source, so it gets the default weight of 1.
  EXPECT_EQ(m.weight[0], 1);
  std::uint8_t codes[8];
  ASSERT_EQ(ReadCategoryString(&f.fe, 0, codes), 1u);  // the default "n"
  EXPECT_EQ(codes[0], 6);

  const auto chang = Gb("长长火车");
  LookupLexicon(f.ctx, &f.fe, chang.data(), 4, &m);
  EXPECT_EQ(reading(m.reading_list, m.readings[0][0]), R("Zhang3"));  // the one-character word
  EXPECT_EQ(m.weight[0], 7);
  EXPECT_EQ(m.reference[3] >> 24, 4u);
  EXPECT_EQ(m.weight[3], 252);
  EXPECT_EQ(m.shape[3], 0x44);
  EXPECT_EQ(m.readings[3][0], 1);  // Chang2 comes second once Zhang3 is the main reading
  EXPECT_EQ(m.readings[3][1], 0);
  EXPECT_EQ(m.readings[3][3], 1);  // 车's second reading
  EXPECT_EQ(m.reference[1], 0u);   // no word 长长

  const auto changHuo = Gb("长火车站");
  LookupLexicon(f.ctx, &f.fe, changHuo.data(), 4, &m);
  EXPECT_EQ(m.shape[3], 0x14);
  // Weight 0 is a real value, so a missing word has to be recognised by its zero reference and not
  // by its weight.
  EXPECT_EQ(m.weight[3], 0);
  const auto cheChang = Gb("车长");
  LookupLexicon(f.ctx, &f.fe, cheChang.data(), 2, &m);
  EXPECT_EQ(m.weight[1], 3);
  EXPECT_EQ(reading(m.reading_list, m.readings[1][0]), R("Che1"));
  EXPECT_EQ(m.readings[1][1], 0);  // the reading numbers belong to each character's own list
  EXPECT_EQ(m.readings[1][0], 0);

  // The whole run: segmentation takes the readings the words give.
  Segment(f, "长长火车车长");
  // The four-character word and 车长 cover the run, and 车 is read ju1 in the first and che1 in the
  // second because each word brings its own reading numbers.
  EXPECT_EQ(Words(f.sentence->work), "42");
  EXPECT_EQ(f.ChunkReadings(), "chang2 zhang3 huo3 ju1 che1 zhang3");
}

TEST(ChineseLexiconTest, LongCategoryStringsAreExtendedAndKeepTheListsFindable) {
  LexiconSource source;
  source.characters[C("甲")] = Rs({"Jia3"});
  source.characters[C("乙")] = Rs({"Yi3"});
  source.characters[C("丙")] = Rs({"Bing3"});
  const char* categories[] = {"a", "b", "c", "d", "e", "f", "g", "h", "k", "m", "o", "p", "q", "r", "s", "nvadqp"};
  // Sixteen category strings push "nvadqp" past the numbers a head can hold.
  int i = 0;
  // The texts share three first characters, so several entries follow one another in the same
  // lists and a misjudged size of one would hide those after it.
  for (const char* text : {"甲乙", "甲丙", "乙甲", "乙丙", "丙甲", "丙乙", "甲乙丙", "甲丙乙", "乙甲丙",
                           "乙丙甲", "丙甲乙", "丙乙甲", "甲甲", "乙乙", "丙丙", "甲乙甲"}) {
    std::vector<std::uint16_t> readings;
    for (GbChar c : Cs(text)) readings.push_back(source.characters[c][0]);
    source.words.push_back({Cs(text), readings, i % 4 * 4, categories[i], 0});
    ++i;
  }
  ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(source)));
  for (const LexiconWord& w : source.words) {
    std::vector<std::uint8_t> text;
    for (GbChar c : w.text) text.insert(text.end(), {static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)});
    LexiconMatch m;
    LookupLexicon(f.ctx, &f.fe, text.data(), w.text.size(), &m);
    EXPECT_EQ(m.reference[w.text.size() - 1] >> 24, w.text.size()) << w.categories;
    EXPECT_EQ(m.weight[w.text.size() - 1], w.weight) << w.categories;
  }
}

TEST(ChineseLexiconTest, WordDictionaryReadsBackItsWords) {
  // A row is text, readings, sub-word lengths and category. The lengths add up to the word, as 3 +
  // 2 + 2 = 7 in the last row, and a reading of 0 means that the character has none of its own.
  std::vector<DictionaryWord> words = {
      {Cs("北京站"), Rs({"Bei3", "Jing1", "Zhan4"}), {2, 1}, 6},
      {Cs("北京西站"), {R("Bei3"), 0, R("Xi1"), R("Zhan4")}, {2, 2}, 6},
      {Cs("北京"), Rs({"Bei3", "Jing1"}), {2}, 10},
      {Cs("天安门广场东侧"), Rs({"Tian1", "An1", "Men2", "Guang3", "Chang3", "Dong1", "Ce4"}), {3, 2, 2}, 6},
  };
  ChineseFrontEndFixture f(Image({}, speechres::WriteWordDictionary(words)));
  WordDictionary* wd = &f.fe.word_dictionary;
  ASSERT_NE(wd->stream, nullptr);
  const auto station = Gb("北京西站前");
  // The search leaves its match in wd and the Dict functions read it from there, so their results
  // belong to the latest search.
  ASSERT_TRUE(SearchWordDictionary(wd, station.data(), station.size()));
  EXPECT_EQ(DictWordLength(wd), 4u);  // the longest
  EXPECT_EQ(DictWordCategory(wd), 6);
  ASSERT_EQ(DictSubWordCount(wd), 2u);
  EXPECT_EQ(DictSubWordLength(wd, 1), 2u);
  char buffer[16];
  ASSERT_EQ(DictCharReading(wd, 2, buffer), 3u);
  EXPECT_EQ(std::string(buffer, 3), "xi1");
  EXPECT_EQ(DictCharReading(wd, 1, buffer), 0u);  // no own reading
  const auto city = Gb("北京人");
  // 北京人 leaves the longer words after the second character, so the search falls back to the last
  // complete word it passed, 北京.
  ASSERT_TRUE(SearchWordDictionary(wd, city.data(), city.size()));
  EXPECT_EQ(DictWordLength(wd), 2u);
  EXPECT_EQ(DictWordCategory(wd), 10);
  const auto square = Gb("天安门广场东侧");
  ASSERT_TRUE(SearchWordDictionary(wd, square.data(), square.size()));
  EXPECT_EQ(DictWordLength(wd), 7u);
  ASSERT_EQ(DictCharReading(wd, 6, buffer), 3u);  // the seventh character's mark is in a second byte
  EXPECT_EQ(std::string(buffer, 3), "ce4");
  const auto shorter = Gb("天安门广场");
  EXPECT_FALSE(SearchWordDictionary(wd, shorter.data(), shorter.size()));
  const auto one = Gb("北");
  EXPECT_FALSE(SearchWordDictionary(wd, one.data(), one.size()));
}

// Two characters 甲乙 with single weights wA and wB and the word's weight w.
struct CostRow {
  int w, wA, wB;
  const char* words;
};

TEST(ChineseSegmentationTest, AWordBeatsTwoSinglesUpToTheirCostsAndTiesGoToTheLongerWord) {
  // Two single characters cost their weights plus 284 and the word its weight plus 110. With 40
  // and 40 the singles come to 364, so weight 255 (365) loses; with 10 and 15 they come to 309, so
  // 199 ties and the word is kept.
  const CostRow rows[] = {
      {254, 40, 40, "2"},   // w + 110 = wA + wB + 284: a tie
      {255, 40, 40, "11"},
      {0, 1, 1, "2"},
      {200, 10, 15, "11"},  // 310 > 309
      {199, 10, 15, "2"},
  };
  for (const CostRow& row : rows) {
    LexiconSource source;
    source.words = {{Cs("甲"), Rs({"Jia3"}), row.wA, "", 0},
                    {Cs("乙"), Rs({"Yi3"}), row.wB, "", 0},
                    {Cs("甲乙"), Rs({"Jia3", "Yi3"}), row.w, "", 0}};
    ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(source)));
    Segment(f, "甲乙");
    EXPECT_EQ(Words(f.sentence->work), row.words) << row.w << " " << row.wA << " " << row.wB;
  }
}

LexiconSource NumberLexicon() {
  LexiconSource source;
  // The loop gives san1 to all four characters and the lines after it replace it for three, so
  // san1 remains for 三 alone. The two words overlap at 十, which lets 三十五 be cut in two ways with
  // equal word weights.
  for (const char* c : {"三", "十", "五", "万"}) source.characters[C(c)] = Rs({"San1"});
  source.characters[C("十")] = Rs({"Shi2"});
  source.characters[C("五")] = Rs({"Wu3"});
  source.characters[C("万")] = Rs({"Wan4"});
  source.words = {{Cs("十五"), Rs({"Shi2", "Wu3"}), 0, "", 0}, {Cs("三十"), Rs({"San1", "Shi2"}), 0, "", 0}};
  return source;
}

TEST(ChineseSegmentationTest, AUnitBetweenDigitsOfASpelledNumberStaysAlone) {
  ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(NumberLexicon())));
  Segment(f, "三十五万");
  // Adjacent literals join into one string, so 211 is compared, one digit for each word.
  EXPECT_EQ(Words(f.sentence->work), "2" "1" "1");  // 三十 | 五 | 万: not 三 | 十五 | 万
  f.Reset();
  Segment(f, "十五万");  // at the run's start the unit may join
  EXPECT_EQ(Words(f.sentence->work), "21");
}

TEST(ChineseSegmentationTest, APrivateCodeKeepsItsReadingAndShowsAsABox) {
  ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(NumberLexicon())));
  std::vector<std::uint8_t> text = Gb("三");
  // The private code carries lv with tone 4 in two bytes in place of a character. The sentence
  // text then shows a box at bytes 2 and 3, right after 三.
  const auto code = testing::PrivateCode(FindMandarinSyllableByName("lv", 2), 4);
  text.insert(text.end(), code.begin(), code.end());
  f.Append(kChineseRun, text);
  f.Run();
  EXPECT_EQ(f.Readings(), "san1 lv4");
  EXPECT_EQ(std::vector<std::uint8_t>(f.sentence->text + 2, f.sentence->text + 4), Gb("□"));
  // The text's characters start at syllable 2, after two leading entries, so 3 is the private
  // code.
  EXPECT_EQ(f.Syllable(3).category, kOutsideCategory);
}

TEST(ChineseSegmentationTest, TaiwanRulesReadTheirCharactersInsideLexiconWords) {
  LexiconSource source;
  source.words = {{Cs("睡着"), Rs({"Shui4", "Zhao2"}), 0, "", 0}};
  for (int taiwan : {0, 1}) {
    ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(source)));
    // Set before segmentation, since the rule is applied there: the word stays whole and 着 alone
    // changes from zhao2 to zhe5.
    f.fe.taiwan_rules = taiwan;
    Segment(f, "睡着");
    EXPECT_EQ(Words(f.sentence->work), "2");
    EXPECT_EQ(f.ChunkReadings(), taiwan ? "shui4 zhe5" : "shui4 zhao2");
  }
}

TEST(ChineseSegmentationTest, ADictionaryWordWinsOnlyWhenStrictlyCheaper) {
  const std::vector<DictionaryWord> dictionary = {{Cs("甲乙"), {R("Ka3"), 0}, {1, 1}, 9}};
  // The dictionary word costs as much as a lexicon word of weight 0, so at 0 the tie goes to the
  // lexicon and at 1 the dictionary is cheaper by one.
  for (int weight : {0, 1}) {
    LexiconSource source;
    source.words = {{Cs("甲乙"), Rs({"Jia3", "Yi3"}), weight, "", 0}};
    ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(source), speechres::WriteWordDictionary(dictionary)));
    Segment(f, "甲乙");
    // The dictionary word reads 甲 as ka3 and takes the lexicon's reading for 乙.
    EXPECT_EQ(f.ChunkReadings(), weight == 0 ? "jia3 yi3" : "ka3 yi3") << weight;
    EXPECT_EQ(f.Syllable(2).category, weight == 0 ? 0 : 9);
    EXPECT_EQ(f.sentence->work.flags[1] & kFixedReadingFlag, weight == 0 ? 0 : kFixedReadingFlag);
  }
}

TEST(ChineseSegmentationTest, CharactersWithoutAReadingOrOutsideTheLexiconAreSilent) {
  LexiconSource source;
  source.characters[C("甲")] = {};
  source.characters[C("乙")] = Rs({"Yi3"});
  source.characters[C("丙")] = Rs({"Bing3", "Bing4"});  // the first record: its words look like a slot
  ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(source)));
  f.Read("甲乙丁");
  EXPECT_EQ(f.Readings(), " yi3 ");
  f.Reset();
  // A pseudo character past the 55 Cantonese-only ones has no slot: silent, not the bytes after
  // the slot table.
  f.Append(kChineseRun, {0xB0 + 55, 0xFF, 0xB0 + 71, 0xFF});
  f.Run();
  EXPECT_EQ(f.Readings(), " ");
  ChineseFrontEndFixture none;  // no lexicon at all
  none.Read("乙");
  EXPECT_EQ(none.Readings(), "");
  EXPECT_EQ(none.sentence->syllable_count, 3);
}

// Classes and split marks as the writer stores them, on entries of every length, with words after
// them in the same lists that must still be found.
TEST(ChineseLexiconTest, ClassesAndSplitMarksFromTheWriterReadBack) {
  struct Entry {
    const char* text;
    std::initializer_list<const char*> readings;
    const char* categories;
    const char* classes;
    std::vector<std::uint8_t> values;
    bool split;
  };
  // The words of 甲 fill lists of two, three and four characters with classed, split and plain
  // entries mixed, so an entry whose size is misread hides the next.
  const Entry entries[] = {
      {"甲", {"Jia3"}, "n", "xg", {200, 191}, false},
      {"甲乙", {"Jia3", "Yi3"}, "v", "abc", {10, 255, 4}, true},
      {"甲丙", {"Jia3", "Bing3"}, "v", "", {}, false},
      {"甲乙丙", {"Jia1", "Yi3", "Bing3"}, "nvad", "xyz", {178, 20, 33}, true},
      {"甲乙乙", {"Jia3", "Yi3", "Yi3"}, "n", "", {}, false},
      {"甲乙丙丁", {"Jia3", "Yi3", "Bing3", "Ding1"}, "n", "pqrst", {2, 4, 255, 0, 1}, false},
      {"甲乙丙甲", {"Jia3", "Yi3", "Bing3", "Jia3"}, "vn", "k", {224}, true},
      {"丙甲", {"Bing3", "Jia3"}, "n", "q", {182}, false},
  };
  LexiconSource source;
  for (const Entry& e : entries) {
    LexiconWord w{Cs(e.text), Rs(e.readings), 0, e.categories, 0};
    w.classes = e.classes;
    w.class_values = e.values;
    w.split = e.split;
    source.words.push_back(w);
  }
  ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(source)));
  for (const Entry& e : entries) {
    const auto text = Gb(e.text);
    const std::size_t length = text.size() / 2;
    LexiconMatch m;
    LookupLexicon(f.ctx, &f.fe, text.data(), length, &m);
    const std::uint32_t reference = m.reference[length - 1];
    ASSERT_EQ(reference >> 24, length) << e.text;
    std::uint8_t letters[9], values[9], codes[8], weights[8];
    const std::size_t n = ReadWordClasses(f.ctx, &f.fe, reference, letters, values);
    EXPECT_EQ(std::string(letters, letters + n), e.classes) << e.text;
    EXPECT_EQ(std::vector<std::uint8_t>(values, values + n), e.values) << e.text;
    EXPECT_EQ(IsSplitEntry(&f.fe, reference), e.split) << e.text;
    const std::size_t c = ReadCategoryCandidates(f.ctx, &f.fe, reference, codes, weights);
    EXPECT_EQ(c, std::string(e.categories).size()) << e.text;
  }
  Segment(f, "甲乙丙丁丙甲");
  EXPECT_EQ(Words(f.sentence->work), "42");
  // jia3 comes from the four-character word; its three-character beginning 甲乙丙 would give jia1.
  EXPECT_EQ(f.ChunkReadings(), "jia3 yi3 bing3 ding1 bing3 jia3");
}

}  // namespace
}  // namespace karavel::speech

namespace karavel::speech {
namespace {

// Writes little-endian and does not grow the vector, so at + 3 must lie inside it.
void PutU32At(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // The top byte is cast first because a byte of 0x80 or more shifted by 24 as an int would pass
  // the int range.
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}
// The slot table follows an 8-byte header. It is ordered by trail byte from 0xA1, with 72 lead
// bytes from 0xB0 in each row: 甲, code 0xBCD7, gives 54 * 72 + 12 = 3900 and so offset 15608.
std::size_t SlotAt(GbChar c) { return 8 + 4 * (((c & 0xFF) - 0xA1) * 72 + ((c >> 8) - 0xB0)); }

struct DamageRow {
  const char* what;
  void (*damage)(std::vector<std::uint8_t>& lexicon, std::vector<std::uint8_t>& dictionary);
  const char* readings;  // before the chunk stages
  const char* text = "甲乙";
};

TEST(ChineseDamagedDataTest, DamagedModulesReadSilentOrAreSkipped) {
  LexiconSource source;
  source.characters[C("乙")] = Rs({"Yi3", "Yi2"});
  source.words = {{Cs("甲乙"), Rs({"Jia3", "Yi3"}), 1, "", 0}, {Cs("甲丙"), Rs({"Jia3", "Bing3"}), 0, "", 0}};
  const std::vector<DictionaryWord> dictionary = {{Cs("甲乙"), {R("Ka3"), 0}, {2}, 6}};
  // The intact row reads ka3, since the dictionary word beats a lexicon word of weight 1. Rows
  // that damage the lexicon clear the dictionary, which would otherwise supply ka3; rows that
  // damage the dictionary expect the lexicon's jia3 yi3.
  const DamageRow rows[] = {
      {"intact", [](auto&, auto&) {}, "ka3 yi3"},
      {"truncated lexicon",
       [](auto& lexicon, auto& dictionary) {
         lexicon.resize(U32At(lexicon, SlotAt(C("甲"))) + 3);  // inside 甲's record, before 乙's
         dictionary.clear();
       },
       " "},
      {"slot past the stream",
       [](auto& lexicon, auto& dictionary) {
         PutU32At(lexicon, SlotAt(C("甲")), 0x7FFFFFF0);
         dictionary.clear();
       },
       " yi3"},
      {"count larger than its list",
       [](auto& lexicon, auto& dictionary) {
         const std::uint32_t record = U32At(lexicon, SlotAt(C("甲")));
         // Byte 3 is the high byte of the record's second u16; 63 fills its bits 8 to 13 and
         // leaves the top two clear.
         lexicon[record + 3] = 63;  // W: two-character words in 63 u16 words
         dictionary.clear();
       },
       "jia3 ", "甲仔"},  // 仔 sorts after every word of 甲: the walk passes the list's end
      {"cyclic dictionary child",
       [](auto&, auto& dictionary) {
         // The u32 at 12 points to a table whose first entry is a node offset, counted from the
         // base held at 16. In a node the edge is at 1, the child at 3 and the sibling at 7.
         const std::uint32_t base = U32At(dictionary, 16);
         const std::uint32_t first = U32At(dictionary, U32At(dictionary, 12));
         PutU32At(dictionary, base + first + 3, first);  // the node is its own child
       },
       "jia3 yi3"},
      {"cyclic dictionary sibling",
       [](auto&, auto& dictionary) {
         const std::uint32_t base = U32At(dictionary, 16);
         const std::uint32_t first = U32At(dictionary, U32At(dictionary, 12));
         // This writes four bytes, so it also clears the lower half of the child offset at 3; as
         // the edge never matches, that child is not followed. The sibling at 7 is untouched until
         // the next line.
         PutU32At(dictionary, base + first + 1, 0xA1A1);  // an edge that never matches
         PutU32At(dictionary, base + first + 7, first);
       },
       "jia3 yi3"},
      {"dictionary header past the stream",
       [](auto&, auto& dictionary) { PutU32At(dictionary, 12, 0x10000000); },
       "jia3 yi3"},
  };
  for (const DamageRow& row : rows) {
    speechres::Bytes lexicon = speechres::WriteChineseLexicon(source);
    speechres::Bytes words = speechres::WriteWordDictionary(dictionary);
    row.damage(lexicon, words);
    ChineseFrontEndFixture f(Image(lexicon, words));
    Segment(f, row.text);
    EXPECT_EQ(f.ChunkReadings(), row.readings) << row.what;
    // The rest of the run must cope with whatever segmentation left: two characters plus two
    // leading entries make 4 even when they are silent.
    f.Run();
    EXPECT_EQ(f.sentence->syllable_count, 4) << row.what;
  }
}

TEST(ChineseFrontEndMemoryTest, ARunGivesItsTemporariesBack) {
  ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(NumberLexicon())));
  std::string text;
  for (int i = 0; i < 63; ++i) text += i % 3 ? "十" : "三";  // 126 bytes
  const std::byte* bottom = f.ctx->arena->bottom;
  const std::size_t peakBefore = f.ctx->arena->peak_used();
  f.Read(text);
  EXPECT_EQ(f.sentence->syllable_count, 65);
  // The bottom must return to where it was, while the peak keeps the highest use and so shows that
  // memory was taken in between.
  EXPECT_EQ(f.ctx->arena->bottom, bottom);
  EXPECT_GT(f.ctx->arena->peak_used(), peakBefore);  // segmentation's temporary was taken
  RecordProperty("arena_peak_used", static_cast<int>(f.ctx->arena->peak_used()));
  std::printf("arena peak use after a 126-byte chunk: %zu bytes\n", f.ctx->arena->peak_used());
}

}  // namespace
}  // namespace karavel::speech

namespace karavel::speech {
namespace {

TEST(ChineseLexiconTest, CategoryCandidatesReadBack) {
  LexiconSource source;
  source.words = {{Cs("长"), Rs({"Chang2"}), 7, "v", 0},
                  {Cs("火车"), Rs({"Huo3", "Che1"}), 0, "nv", 0},
                  {Cs("火车站"), Rs({"Huo3", "Che1", "Zhan4"}), 0, "nvadq", 0}};
  ChineseFrontEndFixture f(Image(speechres::WriteChineseLexicon(source)));
  std::uint8_t codes[8], weights[8];
  LexiconMatch m;
  const auto chang = Gb("长");
  LookupLexicon(f.ctx, &f.fe, chang.data(), 1, &m);
  ASSERT_EQ(ReadCategoryCandidates(f.ctx, &f.fe, m.reference[0], codes, weights), 1u);
  EXPECT_EQ(codes[0], 13);
  EXPECT_EQ(weights[0], 1);  // a single category of a short string
  const auto huo = Gb("火车站");
  LookupLexicon(f.ctx, &f.fe, huo.data(), 3, &m);
  ASSERT_EQ(ReadCategoryCandidates(f.ctx, &f.fe, m.reference[1], codes, weights), 2u);
  EXPECT_EQ(codes[0], 6);
  EXPECT_EQ(codes[1], 13);
  EXPECT_EQ(weights[0], 0);
  ASSERT_EQ(ReadCategoryCandidates(f.ctx, &f.fe, m.reference[2], codes, weights), 5u);
  // Letters map to codes as n 6, v 13, a 1, d 3 and q 9, in the order of the string.
  const std::uint8_t expected[] = {6, 13, 1, 3, 9};
  EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), codes));
  EXPECT_EQ(ReadCategoryCandidates(f.ctx, &f.fe, 0, codes, weights), 1u);  // no entry: 6
  EXPECT_EQ(codes[0], 6);
  EXPECT_EQ(weights[0], 0);
}

// A character record with classes, laid out by hand apart from the writer.
TEST(ChineseLexiconTest, ClassValuesAreSkippedAndReadBack) {
  // All 6823 slots (94 * 72 + 55) start out readingless; the one for 甲 is then replaced.
  std::vector<std::uint8_t> bytes(8 + 4 * 6823, 0);
  for (std::size_t i = 8; i < bytes.size(); i += 4) PutU32At(bytes, i, kReadinglessSlot);
  auto put16 = [&bytes](std::uint16_t v) { bytes.insert(bytes.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); };
  const std::uint32_t record = static_cast<std::uint32_t>(bytes.size());
  PutU32At(bytes, SlotAt(C("甲")), record);
  put16(1 | 1 << 12);                      // H: weight 1, category 0, one reading
  put16(1 | 3 << 14);                      // W: class string 1, no word lists
  // The first value is kept halved in seven bits, so 0xB6 becomes 0x5B and must be even; the
  // second sits whole in bits 7 to 14.
  put16(0x5B | 0xB7 << 7);                 // class values 0xB6 and 0xB7
  // The reading comes after the class values, so a reader has to step over them to reach ma3.
  put16(R("Ma3"));
  PutU32At(bytes, 0, static_cast<std::uint32_t>(bytes.size()));
  put16(1);                                // category table: one string, "n"
  // Offsets count from the start of their table: here a u16 count and one u16 offset take 4 bytes,
  // so the string is at 4. The class table has no count, so its two offsets put the empty string
  // at 4 and qr at 5.
  put16(4);
  bytes.insert(bytes.end(), {'n', 0});
  PutU32At(bytes, 4, static_cast<std::uint32_t>(bytes.size()));
  put16(4);                                // class table: string 0 empty, string 1 "qr"
  put16(5);
  bytes.insert(bytes.end(), {0, 'q', 'r', 0});
  ChineseFrontEndFixture f(Image(bytes));
  const auto jia = Gb("甲");
  LexiconMatch m;
  LookupLexicon(f.ctx, &f.fe, jia.data(), 1, &m);
  ASSERT_NE(m.reference[0], 0u);
  PhoneId initial, final;
  std::uint8_t tone;
  EXPECT_EQ(SetReadingFromLexicon(&f.fe, m.reading_list, m.readings[0][0], &initial, &final, &tone), 3);
  EXPECT_EQ(PhoneName(final), "a");
  std::uint8_t letters[9], values[9];
  ASSERT_EQ(ReadWordClasses(f.ctx, &f.fe, m.reference[0], letters, values), 2u);
  EXPECT_EQ(letters[0], 'q');
  EXPECT_EQ(letters[1], 'r');
  EXPECT_EQ(values[0], 0xB6);
  EXPECT_EQ(values[1], 0xB7);
}

}  // namespace
}  // namespace karavel::speech

namespace karavel::speech {
namespace {

TEST(ChineseSegmentationTest, CantoneseModeReadsTheCantoneseLexiconWithoutTheDictionary) {
  // The codes hold Cantonese indexes, so the same bytes read as the Mandarin lexicon would yield
  // Mandarin phones.
  const std::size_t nei = FindCantoneseSyllableByName("nei", 3), hou = FindCantoneseSyllableByName("hou", 3);
  LexiconSource source;
  source.words = {{Cs("你好"), {MakeSyllableCode(nei, 5), MakeSyllableCode(hou, 2)}, 0, "", 0}};
  const speechres::Bytes lexicon = speechres::WriteChineseLexicon(source);
  speechres::ContainerBuilder speaker;
  // The marker sits in the speaker's own nested container, and from it the front end takes the
  // Cantonese mode asserted below.
  speaker.Add(kCantoneseMarkerId, {0});
  speechres::ContainerBuilder builder;
  builder.Add(testing::kTestSpeaker, speaker.Build());
  builder.Add(kCantoneseLexiconId, lexicon);
  builder.Add(kMandarinLexiconId, lexicon);  // present, but not the mode's
  builder.Add(kWordDictionaryId, speechres::WriteWordDictionary({{Cs("你好"), {R("Ka3"), 0}, {2}, 9}}));
  ChineseFrontEndFixture f(builder.Build());
  ASSERT_EQ(f.fe.language_mode, kCantoneseMode);
  f.Read("你好");
  const ChineseSentence& s = *f.sentence;
  ASSERT_EQ(s.syllable_count, 4);
  const std::string expected[] = {"n", "ei", "h", "ou"};
  for (std::size_t p = 0; p < 4; ++p) EXPECT_EQ(PhoneName(s.phones[2 + p]), expected[p]) << p;
  EXPECT_GE(s.phones[2], 128);  // Cantonese phones, not their Mandarin namesakes
  EXPECT_EQ(s.syllables[2].tone, CantoneseToneId(5));
  EXPECT_EQ(s.syllables[3].tone, CantoneseToneId(2));
  EXPECT_EQ(s.syllables[2].category, 6);  // the lexicon word's noun: the dictionary word (9) was not taken
}

}  // namespace
}  // namespace karavel::speech
