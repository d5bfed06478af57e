#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "demo_analyser.h"
#include "fixture_dictionary.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"

namespace karavel::testing {
namespace {

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> Fields(const std::string& line) { return SplitTabs(line); }

// The surfaces of the chosen words (each group's first line), in UTF-8.
std::vector<std::string> ChosenSurfaces(const std::string& morph) {
  std::vector<std::string> surfaces;
  for (const std::string& line : Lines(morph)) {
    if (!line.starts_with("D")) surfaces.push_back(Utf8OfSjis(Fields(line).at(1)));
  }
  return surfaces;
}

// Every line has the eight fields and the eight-digit codes of the file's format.
void ExpectWellFormed(const std::string& morph) {
  for (const std::string& line : Lines(morph)) {
    std::vector<std::string> f = Fields(line);
    ASSERT_EQ(f.size(), 8u) << line;
    EXPECT_TRUE(f[0].empty() || f[0] == "D") << line;
    EXPECT_EQ(f[3].size(), 8u) << line;
    EXPECT_TRUE(std::all_of(f[3].begin(), f[3].end(), [](char c) { return c >= '0' && c <= '9'; })) << line;
    EXPECT_EQ(line.find('\r'), std::string::npos);
  }
}

class DemoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { demo_ = new DemoAnalyser(); }
  static void TearDownTestSuite() {
    delete demo_;
    demo_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(demo_->ready()) << Utf16ToUtf8(demo_->init_message()); }
  static DemoAnalyser* demo_;
};
DemoAnalyser* DemoTest::demo_ = nullptr;

TEST_F(DemoTest, AnEmptyLineGivesNoLattice) {
  EXPECT_EQ(demo_->Analyse(""), 0);
  EXPECT_EQ(demo_->MorphOfSjis(""), "");
}

TEST_F(DemoTest, ControlCharactersBecomeBlanksAndNeverReachAField) {
  std::string morph = demo_->MorphOfSjis(Sjis("駅\tまで\n行く\r"));
  ExpectWellFormed(morph);
  EXPECT_EQ(ChosenSurfaces(morph), (std::vector<std::string>{"駅", "\\ ", "まで", "\\ ", "行く", "\\ "}));
}

TEST_F(DemoTest, ABlankPassesTheClassOfTheWordBeforeItOn) {
  std::string with_blank = demo_->Readable(demo_->MorphOfSjis(Sjis("駅 まで")));
  std::string without = demo_->Readable(demo_->MorphOfSjis(Sjis("駅まで")));
  std::vector<std::string> lines = Lines(with_blank);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(Fields(lines[1])[1], "\\ ");
  lines.erase(lines.begin() + 1);
  EXPECT_EQ(lines, Lines(without));
}

TEST_F(DemoTest, ALeadByteWithoutItsTrailIsABlank) {
  std::string morph = demo_->MorphOfSjis(Sjis("駅") + "\x82\x09" + Sjis("駅") + "\x82");
  ExpectWellFormed(morph);
  EXPECT_EQ(ChosenSurfaces(morph), (std::vector<std::string>{"駅", "\\ ", "\\ ", "駅", "\\ "}));
}

TEST_F(DemoTest, ALongKatakanaRunIsCutIntoPiecesOfFortyBytes) {
  std::string name;
  for (int i = 0; i < 25; ++i) name += "ア";  // 50 bytes
  EXPECT_EQ(ChosenSurfaces(demo_->Morph(name)), (std::vector<std::string>{name.substr(0, 60), name.substr(60)}));
}

// A full stop between two digits is a decimal point inside the number, in either width; after a
// digit with no digit behind it, it is still a full stop of its own.
TEST_F(DemoTest, AFullStopBetweenDigitsStaysInsideTheNumber) {
  struct Case {
    std::string text;
    std::string number;   // the chosen word that holds the number
    std::string chinese;  // its Chinese field
  };
  const std::vector<Case> cases = {
      {"値段は12.50元です。", "１２．５０", "12.50"},
      {"１２．５０元", "１２．５０", "12.50"},
      {"12.30に出発", "１２．３０", "12.30"},
      {"バージョン1.2.3です", "１．２．３", "1.2.3"},
      {"0.5", "０．５", "0.5"},
  };
  for (const Case& c : cases) {
    bool found = false;
    for (const std::string& line : Lines(demo_->Readable(demo_->Morph(c.text)))) {
      const std::vector<std::string> f = Fields(line);
      if (f[0] == "D" || f[1] != c.number) continue;
      found = true;
      EXPECT_EQ(f[4], c.chinese) << c.text;
    }
    EXPECT_TRUE(found) << c.text << "\n" << demo_->Readable(demo_->Morph(c.text));
  }
  for (const std::string text : {"3個です.", "3.です", ".5です", "12．"}) {
    const std::vector<std::string> surfaces = ChosenSurfaces(demo_->Morph(text));
    EXPECT_NE(std::find(surfaces.begin(), surfaces.end(), "．"), surfaces.end()) << text;
  }
}

TEST_F(DemoTest, UndefinedRowsOfMinusOneAnalyseWithoutTheClassCache) {
  SpecialCodes saved = demo_->area().special;
  demo_->area().special.other_row = demo_->area().special.katakana_row = -1;
  std::string morph = demo_->Morph("鑑真マクドナルド");
  demo_->area().special = saved;
  EXPECT_EQ(ChosenSurfaces(morph), (std::vector<std::string>{"鑑", "真", "マクドナルド"}));
}

// A conjugation form is looked for by the beginning of its ending; when the tables change between
// lines (loaded again), the next line matches the new endings and no longer the old ones.
TEST_F(DemoTest, AnEndingChangedBetweenLinesIsMatchedByItsNewText) {
  ConjugationForm& base = demo_->area().conjugations.forms[1][kConjBaseForm];  // 母音動詞 基本形: る
  const ConjugationForm saved = base;
  // Whether a line reads `surface` as the base form of a vowel verb (codes 02 01 01 02).
  auto reads_base_form = [](const std::string& morph, const std::string& surface) {
    for (const std::string& line : Lines(morph)) {
      std::vector<std::string> f = Fields(line);
      if (f.size() == 8 && Utf8OfSjis(f[1]) == surface && f[3] == "02010102") return true;
    }
    return false;
  };
  const bool before = reads_base_form(demo_->Morph("食べる。"), "食べる");
  BoundedCopy(base.ending, Sjis("ます"), ByteCode::ShiftJis);
  const bool changed = reads_base_form(demo_->Morph("食べます。"), "食べます");
  const bool old_ending = reads_base_form(demo_->Morph("食べる。"), "食べる");
  base = saved;
  EXPECT_TRUE(before);
  EXPECT_TRUE(changed);
  EXPECT_FALSE(old_ending);
  EXPECT_TRUE(reads_base_form(demo_->Morph("食べる。"), "食べる"));
}

// The work area's whole sentence text: every byte analysed, every group written, no overflow.
TEST_F(DemoTest, ALineAtTheLengthLimitIsAnalysedWhole) {
  std::string sentence = Sjis("東京駅まで行きたいです。");
  std::string line;
  while (line.size() + sentence.size() < kMaxLineBytes) line += sentence;
  while (line.size() + 2 < kMaxLineBytes) line += Sjis("あ");
  line += "!";
  ASSERT_EQ(line.size(), static_cast<std::size_t>(kMaxLineBytes));
  std::string morph = demo_->MorphOfSjis(line);
  EXPECT_EQ(demo_->lattice().analysed_length, kMaxLineBytes);
  std::string covered;
  for (const std::string& l : Lines(morph)) {
    std::vector<std::string> f = Fields(l);
    ASSERT_EQ(f.size(), 8u);
    if (f[0].empty()) covered += f[1];
  }
  EXPECT_EQ(covered, line);
  // The arrays hold no more than one block beyond what the line used.
  const Lattice& l = demo_->lattice();
  constexpr std::size_t kBlock = LatticeArray<int>::kBlockEntries;
  EXPECT_GT(l.word_count, static_cast<int>(2 * kBlock));
  EXPECT_LE(l.words.size(), static_cast<std::size_t>(l.word_count) + kBlock);
  EXPECT_LE(l.nodes.size(), static_cast<std::size_t>(l.node_count) + kBlock);
  EXPECT_LE(l.predecessors.size(), static_cast<std::size_t>(l.predecessor_count) + kBlock);
}

// Entries stay where they were put as the array grows, and a run never crosses a block's end.
TEST(LatticeArrayTest, EntriesStayAndRunsFitInOneBlock) {
  LatticeArray<std::int32_t> array;
  constexpr std::size_t kBlock = LatticeArray<std::int32_t>::kBlockEntries;
  array.resize(1);
  EXPECT_EQ(array.size(), kBlock);
  array[kBlock - 1] = 7;
  const std::int32_t* kept = &array[kBlock - 1];
  array.resize(2 * kBlock + 1);
  EXPECT_EQ(array.size(), 3 * kBlock);
  EXPECT_EQ(&array[kBlock - 1], kept);
  EXPECT_EQ(*kept, 7);
  struct Case {
    std::size_t first, count, start;
  } cases[] = {
      {0, 254, 0}, {kBlock - 254, 254, kBlock - 254}, {kBlock - 253, 254, kBlock},
      {kBlock - 1, 1, kBlock - 1}, {kBlock - 1, 2, kBlock}, {kBlock, 2, kBlock},
  };
  for (const Case& c : cases) EXPECT_EQ(LatticeArray<int>::RunStart(c.first, c.count), c.start) << c.first << "+" << c.count;
  LatticeArray<std::int32_t> moved = std::move(array);
  EXPECT_EQ(&moved[kBlock - 1], kept);
  EXPECT_EQ(array.size(), 0u);
}

TEST_F(DemoTest, AFullSentenceTextWithoutTerminatorIsCutAtAWholeCharacter) {
  std::string a = Sjis("あ");
  for (std::size_t i = 0; i < kSentenceTextSize; i += 2) std::memcpy(demo_->area().sentence + i, a.data(), 2);
  EXPECT_EQ(AnalyzeSentence(demo_->area(), demo_->lattice(), demo_->kanji()), 1);
  EXPECT_EQ(demo_->lattice().analysed_length, kMaxLineBytes - 1);
  EXPECT_GT(demo_->lattice().end_node, 0);
}

// The benchmark's corpus, analysed with remembered lookups (twice: the second time every lookup is
// answered from the cache) and with the dictionary's own lookups, gives the same file.
TEST_F(DemoTest, ACachedLookupGivesTheDictionarysOwnAnswer) {
  std::ifstream corpus(std::filesystem::path("bench") / "travel_corpus.txt");
  std::vector<std::string> lines;
  for (std::string line; std::getline(corpus, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 400u);
  std::string first, second, small, direct;
  demo_->lattice().lookups.ForgetAnswers();
  for (const std::string& line : lines) first += demo_->Morph(line);
  for (const std::string& line : lines) second += demo_->Morph(line);
  demo_->lattice().lookups = PrefixLookupCache(16, 24);  // fills up and starts again all the time
  for (const std::string& line : lines) small += demo_->Morph(line);
  demo_->lattice().lookups = PrefixLookupCache();
  demo_->lattice().lookups.set_enabled(false);
  for (const std::string& line : lines) direct += demo_->Morph(line);
  demo_->lattice().lookups.set_enabled(true);
  EXPECT_TRUE(first == direct);
  EXPECT_TRUE(second == direct);
  EXPECT_TRUE(small == direct);
}

// Remembered answers refer to the records the dictionary holds in memory: records read into memory
// again, or forgotten, between lines drop them, and the lines analyse as the dictionary answers.
TEST_F(DemoTest, RememberedAnswersFollowTheRecordsReadAgain) {
  const std::string line = "駅までの道を教えてください。";
  JcDictionary& dictionary = *demo_->area().dictionary;
  demo_->lattice().lookups.set_enabled(false);
  const std::string direct = demo_->Morph(line);
  demo_->lattice().lookups.set_enabled(true);
  EXPECT_TRUE(demo_->Morph(line) == direct);
  ASSERT_TRUE(CacheDictionaryRecords(dictionary));
  EXPECT_TRUE(demo_->Morph(line) == direct);
  ForgetCachedRecords(dictionary);
  EXPECT_TRUE(demo_->Morph(line) == direct);
  EXPECT_TRUE(demo_->lattice().lookups.usable());
}

// A lattice released (as after running out of memory) while the lookups are still remembered
// analyses the next line afresh, its words from the records made again.
TEST_F(DemoTest, ALatticeReleasedBetweenLinesAnalysesTheNextLineAfresh) {
  const std::string line = "駅までの道を教えてください。";
  const std::string before = demo_->Morph(line);
  ReleaseLattice(demo_->lattice());
  EXPECT_TRUE(demo_->lattice().lookups.usable());
  EXPECT_TRUE(demo_->Morph(line) == before);
}

TEST(DictionaryTest, AReadErrorFailsTheAnalysisWithTheDictionarysMessage) {
  FixtureDictionary folder;  // a place for a copy of the demo dictionary
  std::string base = (folder.folder() / "JCMAIN").string();
  for (const char* extension : {".DIC", ".DDB"}) {
    std::filesystem::copy_file(DemoDictionaryBase() + extension, base + extension);
  }
  DemoAnalyser analyser(base);
  ASSERT_TRUE(analyser.ready());
  // Records far from the start of the file are no longer there (両 sorts late among the headwords).
  std::filesystem::resize_file(base + ".DDB", 128);
  EXPECT_EQ(analyser.Analyse(Sjis("両替します。")), 0);
  EXPECT_EQ(analyser.lattice().failure_message,
            u"辞書(" + Utf8ToUtf16(base) + u".DDB)の 読み込みでエラーが発生しました！");
}

// ---- Fixture dictionaries ---------------------------------------------------------------

const char kNoun[] = "\t6.1\t0\t名\tN\t\t";

TEST(FixtureTest, EqualSegmentationsGiveTheShorterWordNearerTheEnd) {
  FixtureDictionary dictionary;
  for (const char* word : {"あい", "う", "あ", "いう"}) dictionary.Add(std::string(word) + kNoun);
  DemoAnalyser analyser(dictionary.Write());
  ASSERT_TRUE(analyser.ready());
  EXPECT_EQ(ChosenSurfaces(analyser.Morph("あいう")), (std::vector<std::string>{"あい", "う"}));
}

TEST(FixtureTest, RememberedLookupsFollowADictionaryOpenedAgain) {
  FixtureDictionary first, second;  // both begin with the same record あ
  for (const char* word : {"あ", "あい", "う"}) first.Add(std::string(word) + kNoun);
  for (const char* word : {"あ", "いう"}) second.Add(std::string(word) + kNoun);
  std::string base = first.Write();
  DemoAnalyser analyser(base);
  ASSERT_TRUE(analyser.ready());
  EXPECT_EQ(ChosenSurfaces(analyser.Morph("あいう")), (std::vector<std::string>{"あい", "う"}));
  // The same path now holds the other dictionary; the engine opens it again and starts its
  // lattice and lookups afresh.
  ReleaseMorphAnalyzer(analyser.area());
  ReleaseLattice(analyser.lattice());
  analyser.lattice().lookups.Clear();
  std::string other = second.Write();
  for (const char* extension : {".DIC", ".DDB"}) {
    std::filesystem::copy_file(other + extension, base + extension,
                               std::filesystem::copy_options::overwrite_existing);
  }
  std::u16string message;
  ASSERT_EQ(InitMorphAnalyzer(analyser.area(), ProgramResourceLoader(), "", message), 1);
  EXPECT_EQ(ChosenSurfaces(analyser.Morph("あいう")), (std::vector<std::string>{"あ", "いう"}));
}

TEST(FixtureTest, RememberedWordsStartAgainWhenRecordOneChangesInTheOpenFile) {
  FixtureDictionary first, second;  // the same headwords; record 1 (あ) has another Chinese
  for (const char* line : {"あ\t6.1\t0\t名\tN\t\t", "あい\t6.1\t0\t爱\tN\t\t", "う\t6.1\t0\t有\tN\t\t"}) first.Add(line);
  for (const char* line : {"あ\t6.1\t0\t他\tN\t\t", "あい\t6.1\t0\t爱\tN\t\t", "う\t6.1\t0\t有\tN\t\t"}) second.Add(line);
  std::string base = first.Write();
  DemoAnalyser analyser(base);
  ASSERT_TRUE(analyser.ready());
  const PrefixLookupCache& lookups = analyser.lattice().lookups;
  auto chinese = [&](const char* text) {
    std::vector<std::string> words;
    for (const std::string& line : Lines(analyser.Readable(analyser.Morph(text)))) words.push_back(Fields(line).at(4));
    return words;
  };
  EXPECT_EQ(chinese("あう"), (std::vector<std::string>{"名", "有"}));
  const std::uint32_t generation = lookups.dictionary_generation();
  EXPECT_EQ(chinese("うあ"), (std::vector<std::string>{"有", "名"}));
  EXPECT_EQ(lookups.dictionary_generation(), generation);  // record 1 as it was
  // The record file is rewritten in place under the open dictionary.
  std::string other = second.Write();
  std::filesystem::copy_file(other + ".DDB", base + ".DDB", std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(chinese("あう"), (std::vector<std::string>{"他", "有"}));
  EXPECT_NE(lookups.dictionary_generation(), generation);
  const std::uint32_t changed = lookups.dictionary_generation();
  EXPECT_EQ(chinese("うあ"), (std::vector<std::string>{"有", "他"}));
  EXPECT_EQ(lookups.dictionary_generation(), changed);  // the new record 1 is now the known one
}

TEST(FixtureTest, AGroupPrintsItsFirstHundredLines) {
  FixtureDictionary dictionary;
  for (int i = 0; i < 120; ++i) dictionary.Add("駅\t6.1\t0\t站\tN\t" + std::to_string(i) + "\t");
  DemoAnalyser analyser(dictionary.Write());
  ASSERT_TRUE(analyser.ready());
  std::vector<std::string> lines = Lines(analyser.Morph("駅"));
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kMaxMorphemeLines));
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("D"); }),
            kMaxMorphemeLines - 1);
}

TEST(FixtureTest, LineBreaksAndTabsFromTheDictionaryBecomeSpaces) {
  FixtureDictionary dictionary;
  dictionary.Add("駅\t6.1\t0\t站\tN\t\t", [](DictEntry& e) {
    std::memcpy(e.class_code, "N\tX", 4);
    std::memcpy(e.semantic, "1\n2\r3", 6);
  });
  DemoAnalyser analyser(dictionary.Write());
  ASSERT_TRUE(analyser.ready());
  std::string morph = analyser.Morph("駅");
  ExpectWellFormed(morph);
  ASSERT_EQ(Lines(morph).size(), 1u);
  EXPECT_EQ(Fields(Lines(morph)[0])[5], "N X");
  EXPECT_EQ(Fields(Lines(morph)[0])[7], "1 2 3");
}

TEST(FixtureTest, JoinedNumeralsStayWithinTheirFields) {
  FixtureDictionary dictionary;
  dictionary.Add("一\t6.7\t0\t一\tU\t3\t");
  // Each numeral alone fits its field; two together would not.
  dictionary.Add("億\t6.7\t0\t一二三四五六七八九十一\tU\t3\t");
  DemoAnalyser analyser(dictionary.Write());
  ASSERT_TRUE(analyser.ready());
  std::string ones;
  for (int i = 0; i < 25; ++i) ones += "一";
  for (const std::string& line : Lines(analyser.Morph(ones))) EXPECT_LE(Fields(line)[1].size(), 40u);
  EXPECT_EQ(ChosenSurfaces(analyser.Morph(ones)).size(), 2u);
  EXPECT_EQ(ChosenSurfaces(analyser.Morph("億億")), (std::vector<std::string>{"億", "億"}));
  EXPECT_EQ(ChosenSurfaces(analyser.Morph("一億")), (std::vector<std::string>{"一億"}));
}

class CompoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* line : {"北京\t6.4\t0\t北京\tC\t1\t", "駅\t6.1\t0\t站\tN\t1\t", "前\t6.9\t0\t前\tL\t\t",
                             "で\t9.1\t0\t&\tE\t\t", "待つ\t2.1\t6\t等\tV\t\t", "ます\t14.7\t31\t&\tG\t\t",
                             "気\t6.1\t0\t心\tN\t\t", "を\t9.1\t0\t&\tE\t\t", "つける\t2.1\t1\t注意\tV\t\t"}) {
      dictionary_.Add(line);
    }
  }
  std::string Readable(const std::string& utf8) {
    DemoAnalyser analyser(dictionary_.Write());
    EXPECT_TRUE(analyser.ready());
    std::string morph = analyser.Morph(utf8);
    ExpectWellFormed(morph);
    return analyser.Readable(morph);
  }
  FixtureDictionary dictionary_;
};

TEST_F(CompoundTest, PartsAreWrittenOneGroupEachWithoutRecordNumbers) {
  dictionary_.AddCompound(5, FixtureDictionary::Row(6, 4),
                          {"北京\t6.4\t0\t北京\tC\t1\t", "駅\t6.1\t0\t站\tN\t1\t", "前\t6.9\t0\t前面\tL\t\t"});
  EXPECT_EQ(Readable("北京駅前で待ちます"),
            "\t北京\t北京\t06040000\t北京\tC\tU\t\n"
            "\t駅\t駅\t06010000\t站\tN\tU\t\n"
            "\t前\t前\t06090000\t前面\tL\tU\t\n"
            "\tで\tで\t09010000\t&\tE\t\t\n"
            "\t待ち\t待つ\t02010607\t等\tV\t\t\n"
            "\tます\tます\t14073102\t&\tG\t\t\n");
}

TEST_F(CompoundTest, TheLastPartTakesTheFormTheTextContinuesWith) {
  dictionary_.AddCompound(5, FixtureDictionary::Row(2, 0),
                          {"気\t6.1\t0\t小心\tN\t\t", "を\t9.1\t0\t&\tE\t\t", "つける\t2.1\t1\t注意\tV\t\t"});
  EXPECT_EQ(Readable("気をつけます"),
            "\t気\t気\t06010000\t小心\tN\tU\t\n"
            "\tを\tを\t09010000\t&\tE\tU\t\n"
            "\tつけ\tつける\t02010107\t注意\tV\tU\t\n"
            "\tます\tます\t14073102\t&\tG\t\t\n");
}

// ---- The path search over a lattice made by hand ---------------------------------------------

class HandLattice {
 public:
  explicit HandLattice(Lattice& l) : l_(l) {
    l_.words.assign(16, LatticeMorpheme{});
    l_.nodes.assign(16, LatticeNode{});
    l_.predecessors.assign(64, 0);
    l_.word_count = l_.node_count = l_.predecessor_count = 0;
    l_.alternative_count = 1;
    l_.alternatives.assign(1, LatticeAlternative{});
    Node("", 0, 0, {});
  }
  // A word covering [start, end) after the given nodes; returns its node.
  int Node(const std::string& utf8, int start, int end, std::vector<int> before) {
    LatticeMorpheme& w = l_.words[l_.word_count];
    std::string sjis = Sjis(utf8);
    std::memcpy(w.surface, sjis.data(), sjis.size());
    w.group = 6;
    w.position = 1;
    LatticeNode& n = l_.nodes[l_.node_count];
    n = LatticeNode{l_.word_count++, start, end, 0, l_.predecessor_count, static_cast<std::uint8_t>(before.size()),
                    static_cast<std::uint8_t>(before.size()), 1};
    for (int b : before) l_.predecessors[l_.predecessor_count++] = b;
    l_.end_node = l_.node_count;
    return l_.node_count++;
  }

 private:
  Lattice& l_;
};

TEST_F(DemoTest, AfterATwoCharacterWordATwoCharacterWordIsPreferred) {
  for (bool long_first : {true, false}) {
    auto lattice = std::make_unique<Lattice>();
    HandLattice hand(*lattice);
    // Before 己 the path may end in 丁 (one character) or 丙丁 (two characters). 丙丁 wins when the
    // word before it starts 8 bytes before 己 (甲乙), not when it starts 6 bytes before (甲).
    int first = long_first ? hand.Node("甲乙", 0, 4, {0}) : hand.Node("甲", 2, 4, {hand.Node("乙", 0, 2, {0})});
    int two = hand.Node("丙丁", 4, 8, {first});
    int third = hand.Node("丙", 4, 6, {first});
    int one = hand.Node("丁", 6, 8, {third});
    int last = hand.Node("己", 8, 10, {one, two});
    hand.Node("", 10, 10, {last});
    MemoryStream out;
    ASSERT_EQ(WriteMorphemeFile(demo_->area(), *lattice, out.get()), 1);
    std::vector<std::string> expected = long_first ? std::vector<std::string>{"甲乙", "丙丁", "己"}
                                                   : std::vector<std::string>{"乙", "甲", "丙", "丁", "己"};
    EXPECT_EQ(ChosenSurfaces(out.Text()), expected) << long_first;
  }
}

// The two-character preference looks at the word before the two-character word: it holds when that
// word is two to four characters long (it starts 8 to 12 bytes before the last word), not for one
// or five.
TEST_F(DemoTest, TheTwoCharacterPreferenceLooksTwoToFourCharactersBack) {
  const struct {
    const char* before;
    bool prefers_two;
  } cases[] = {{"甲", false}, {"甲乙", true}, {"甲乙戊", true}, {"甲乙戊庚", true}, {"甲乙戊庚辛", false}};
  for (const auto& c : cases) {
    auto lattice = std::make_unique<Lattice>();
    HandLattice hand(*lattice);
    const int p = 2 * static_cast<int>(Utf8ToUtf16(c.before).size());
    int first = hand.Node(c.before, 0, p, {0});
    int two = hand.Node("丙丁", p, p + 4, {first});
    int one = hand.Node("丁", p + 2, p + 4, {hand.Node("丙", p, p + 2, {first})});
    hand.Node("", p + 6, p + 6, {hand.Node("己", p + 4, p + 6, {one, two})});
    MemoryStream out;
    ASSERT_EQ(WriteMorphemeFile(demo_->area(), *lattice, out.get()), 1);
    std::vector<std::string> expected = c.prefers_two ? std::vector<std::string>{c.before, "丙丁", "己"}
                                                      : std::vector<std::string>{c.before, "丙", "丁", "己"};
    EXPECT_EQ(ChosenSurfaces(out.Text()), expected) << c.before;
  }
}

TEST_F(DemoTest, ALatticeWithoutAnEndNodeWritesNothing) {
  auto lattice = std::make_unique<Lattice>();
  HandLattice hand(*lattice);
  hand.Node("甲", 0, 2, {0});
  lattice->end_node = -1;
  MemoryStream out;
  EXPECT_EQ(WriteMorphemeFile(demo_->area(), *lattice, out.get()), 0);
  EXPECT_EQ(out.Text(), "");
}

}  // namespace
}  // namespace karavel::testing
