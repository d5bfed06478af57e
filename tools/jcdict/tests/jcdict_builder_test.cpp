#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "grammar_compiler.h"
#include "jcdict_builder.h"
#include "karavel/engine/dictionary/jc_dictionary.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::jcdict {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
// CTest names the repository in KARAVEL_SOURCE; a run without it is told so rather than crashing.
const char* SourceFolder() {
  const char* source = std::getenv("KARAVEL_SOURCE");
  return source != nullptr && *source != '\0' ? source : nullptr;
}
constexpr const char* kNoSource = "KARAVEL_SOURCE is not set: run through ctest or set it to the repository folder";
fs::path SourceDir() { return fs::path(SourceFolder()); }
std::string Sjis(std::string_view utf8) { return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8)); }
std::string Utf8(std::string_view sjis) { return Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, sjis)); }

// Grammar tables compiled from the committed sources, and the character tables of the build.
class Builder : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(SourceFolder(), nullptr) << kNoSource;
    grammar_ = new GrammarData;
    chinese_ = new engine::GbUnicodeTables;
    grammar::GrammarResources res;
    std::string error;
    fs::path src = SourceDir() / "data" / "grammar";
    ASSERT_TRUE(grammar::CompileGrammar(ReadFile(src / "hinsi.txt"), ReadFile(src / "katuyou.txt"),
                                        ReadFile(src / "connect.txt"), res, error))
        << error;
    ASSERT_TRUE(ParsePartOfSpeechTable(res.part_of_speech, grammar_->parts_of_speech, error));
    ASSERT_TRUE(ParseConjugationTable(res.conjugation, grammar_->conjugations, error));
    ASSERT_TRUE(ParseConnectionTables(res.connection_table, res.connection_matrix, grammar_->connections, error));
    ASSERT_TRUE(engine::LoadGbUnicodeTables(platform::testing::BuiltProgramFolder() / "res", *chinese_));
  }
  static void TearDownTestSuite() {
    delete grammar_;
    delete chinese_;
  }

  std::vector<DictionaryItem> Build(std::string_view tsv, BuildReport& report) {
    DictionaryBuilder builder(*grammar_, *chinese_);
    builder.AddSource("test.tsv", tsv, report);
    return builder.items();
  }
  // The first row of (group, position, type, form 1 or 0) with this word.
  static int BlockRow(int group, int position, int type, std::string_view word = "") {
    const ConnectionTables& t = grammar_->connections;
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      const ConnectionRow& row = t.rows[r];
      if (row.group == group && row.position == position && row.conj_type == type &&
          row.conj_form == (type ? 1 : 0) && t.RowWord(int(r)) == Sjis(word)) {
        return int(r);
      }
    }
    return -1;
  }

  static GrammarData* grammar_;
  static engine::GbUnicodeTables* chinese_;
};
GrammarData* Builder::grammar_;
engine::GbUnicodeTables* Builder::chinese_;

TEST_F(Builder, StemsFormsRowsAndChineseComeFromTheTables) {
  BuildReport report;
  auto items = Build(
      "# comment\n"
      "食べる\t2.1\t1\t吃\tV\t133\t\n"
      "する\t2.1\t16\t做\tV\t133\t\n"
      "の\t9.1\t0\t的\tE\t\t\n"
      "駅\t6.1\t0\t车站\tN\t1\t14700\t12\n"
      "電話する\t2.1\t16\t给…打电话\tVTA1\t133\t\n"
      "ない\t14.5\t18\t不\tG\t\t\n",
      report);
  ASSERT_TRUE(report.errors.empty()) << report.errors[0];
  EXPECT_EQ(report.lines, 6);
  const DictEntry& taberu = items[0].entry;
  EXPECT_EQ(Utf8(taberu.headword), "食べ");
  EXPECT_EQ(taberu.conj_form, 0);
  EXPECT_EQ(taberu.connection_row, BlockRow(2, 0, 1));
  EXPECT_EQ(taberu.subgroup, 1);
  // する has no stem: one entry per form, named by its ending, with that form's row.
  std::vector<std::string> suru;
  for (std::size_t i = 1; i <= 16; ++i) {
    const DictEntry& e = items[i].entry;
    EXPECT_EQ(e.conj_type, 16);
    suru.push_back(Utf8(e.headword));
    EXPECT_EQ(e.connection_row, BlockRow(2, 0, 16) + e.conj_form - 1);
  }
  EXPECT_EQ(suru.size(), 16u);  // 17 forms, the stem form has no ending
  EXPECT_EQ(suru[0], "する");
  EXPECT_EQ(suru[9], "して");
  const DictEntry& no = items[17].entry;
  EXPECT_EQ(Utf8(no.headword), "の");
  EXPECT_EQ(no.connection_row, BlockRow(9, 1, 0, "の"));
  const DictEntry& eki = items[18].entry;
  EXPECT_EQ(eki.weight, 12);
  EXPECT_STREQ(eki.semantic, "14700");
  EXPECT_EQ(engine::QxToUtf8(*chinese_, eki.chinese), "车站");
  // The gap marker of a verb frame is the QX code 0x8163.
  const DictEntry& denwa = items[19].entry;
  EXPECT_EQ(Utf8(denwa.headword), "電話");
  EXPECT_NE(std::string_view(denwa.chinese).find("\x81\x63"), std::string_view::npos);
  const DictEntry& nai = items[20].entry;
  EXPECT_EQ(Utf8(nai.headword), "な");
  EXPECT_EQ(nai.connection_row, BlockRow(14, 5, 18, "な"));
}

// The potential of a five-row verb is its stem with the e-row ending of the imperative, a vowel
// verb of its own (座る: 座れる), whose Chinese puts 能 before the verb's.
TEST_F(Builder, FiveRowVerbsGetTheirPotentialUnlessTheSourcesListOne) {
  BuildReport report;
  DictionaryBuilder builder(*grammar_, *chinese_);
  builder.AddSource("test.tsv",
                    "座る\t2.2\t10\t坐\tV\t122\t\n"
                    "待つ\t2.1\t6\t等\tV\t133\t\n"
                    "泳ぐ\t2.1\t4\t游泳\tV\t133\t\n"
                    "乗る\t2.2\t10\t坐\tV\t110\t\n"
                    "乗れる\t2.2\t1\t能坐\tVP\t000\t\n"
                    "ある\t2.2\t10\t有\tV\t000\t\n"
                    "付く\t2.2\t2\t包括\tVP\t000\t\n"
                    "話す\t2.1\t5\t说/话\tV1/N\t133\t\n"
                    "食べる\t2.1\t1\t吃\tV\t133\t\n"
                    "くださる\t2.1\t11\t给\tV\t110\t\n",
                    report);
  builder.AddPotentials(report);
  ASSERT_TRUE(report.errors.empty()) << report.errors[0];
  std::map<std::string, std::string> potentials;  // stem: Chinese
  for (const DictionaryItem& item : builder.items()) {
    const DictEntry& e = item.entry;
    if (e.conj_type != 1) continue;
    potentials[Utf8(e.headword)] = engine::QxToUtf8(*chinese_, e.chinese);
    if (Utf8(e.headword) == "座れ") {
      EXPECT_EQ(e.group, 2);
      EXPECT_EQ(e.subgroup, 2);
      EXPECT_STREQ(e.class_code, "VP");
      EXPECT_EQ(e.connection_row, BlockRow(2, 0, 1));
    }
  }
  // 乗れる is listed; ある and 付く (包括) say a state; 话 is split; 食べる is a vowel verb;
  // くださる's い-row imperative is no potential.
  EXPECT_EQ(potentials, (std::map<std::string, std::string>{
                            {"座れ", "能坐"}, {"待て", "能等"}, {"泳げ", "能游泳"}, {"乗れ", "能坐"}, {"食べ", "吃"}}));
}

TEST_F(Builder, FaultyLinesAreReportedWithTheirPlaceAndLeftOut) {
  struct { const char* line; const char* message; } cases[] = {
      {"駅\t6.1\t0\t车站\tN\t1\n", "7 or 8 fields"},
      {"駅\t6.99\t0\t车站\tN\t1\t\n", "no part of speech"},
      {"駅\t6.1\t1\t车站\tN\t1\t\n", "does not suit"},
      {"食べる\t2.1\t0\t吃\tV\t1\t\n", "does not suit"},
      {"食べた\t2.1\t1\t吃\tV\t1\t\n", "base-form ending"},
      {"ｴｷ\t6.1\t0\t车站\tN\t1\t\n", "full-width"},
      {"Bus\t6.1\t0\t车站\tN\t1\t\n", "full-width"},
      {"駅\t6.1\t0\t\tN\t1\t\n", "no QX code"},
      {"駅\t6.1\t0\t한국\tN\t1\t\n", "no QX code"},
      // A Japanese-only kanji and the long-vowel mark are not GB2312 text.
      {"駅\t6.1\t0\t込\tN\t1\t\n", "does not convert to GB2312"},
      {"駅\t6.1\t0\t拉ー面\tN\t1\t\n", "does not convert to GB2312"},
      // 21 characters are 42 bytes, one character past the field.
      {"駅\t6.1\t0\t一二三四五六七八九十一二三四五六七八九十一\tN\t1\t\n", "Chinese"},
      {"駅\t6.1\t0\t车站\tNOUNSX\t1\t\n", "class code"},
      {"駅\t6.1\t0\t车站\tN\t12345\t\n", "code"},
      {"駅\t6.1\t0\t车站\tN\t1\t12345/12345/12\n", "semantic"},
      {"駅\t6.1\t0\t车站\tN\t1\t\t0\n", "weight"},
      {"駅駅駅駅駅駅駅駅駅駅駅駅駅駅駅駅駅駅駅駅駅\t6.1\t0\t车站\tN\t1\t\n", "headword"},
  };
  for (const auto& c : cases) {
    BuildReport report;
    auto items = Build(std::string("一\t6.7\t0\t一\tU\t\t\n") + c.line, report);
    ASSERT_EQ(report.errors.size(), 1u) << c.line;
    EXPECT_NE(report.errors[0].find("test.tsv:2: "), std::string::npos) << report.errors[0];
    EXPECT_NE(report.errors[0].find(c.message), std::string::npos) << report.errors[0];
    EXPECT_EQ(items.size(), 1u);
  }
  // 20 characters fill the field exactly.
  BuildReport report;
  auto items = Build("駅\t6.1\t0\t一二三四五六七八九十一二三四五六七八九十\tN\t1\t\n", report);
  EXPECT_TRUE(report.errors.empty());
  EXPECT_EQ(items.size(), 1u);
}

// "(い)る" is the written る that reads as いる (持ってる): one entry per spoken form under its
// ending, on the rows bound to い, and no literary form (its よ would take the final particle).
// "(お)っとく" keeps its written stem っと on the rows bound to お (買っとく reads as おく).
TEST_F(Builder, AWordSpeechSpellsOtherwiseGoesOnTheRowsOfTheStemItReadsAs) {
  BuildReport report;
  auto items = Build(
      "(い)る\t14.7\t1\t&\tG\t\t\n(しま)う\t14.7\t12\t&\tG\t\t\n(お)っとく\t14.7\t2\t&\tG\t\t\n", report);
  ASSERT_TRUE(report.errors.empty()) << report.errors[0];
  std::map<int, std::map<std::string, int>> by_type;  // type: headword: form
  for (const DictionaryItem& item : items) {
    const DictEntry& e = item.entry;
    const char* read_as = e.conj_type == 1 ? "い" : e.conj_type == 12 ? "しま" : "お";
    const int first = BlockRow(14, 7, e.conj_type, read_as);
    ASSERT_GE(first, 0) << read_as;
    EXPECT_EQ(e.connection_row, first + (e.conj_form > 0 ? e.conj_form - 1 : 0)) << Utf8(e.headword);
    by_type[e.conj_type][Utf8(e.headword)] = e.conj_form;
  }
  EXPECT_EQ(by_type[1].at("る"), 2);
  EXPECT_EQ(by_type[1].at("た"), 8);
  EXPECT_EQ(by_type[1].at("て"), 11);
  EXPECT_EQ(by_type[1].count("よ"), 0u);
  EXPECT_EQ(by_type[12].at("う"), 2);
  EXPECT_EQ(by_type[12].at("った"), 8);
  EXPECT_EQ(by_type[2], (std::map<std::string, int>{{"っと", 0}}));
  const struct { const char* line; const char* message; } faulty[] = {
      {"(駅)駅\t6.1\t0\t车站\tN\t1\t\n", "only a conjugating word"},
      {"(たべ)る\t14.7\t1\t&\tG\t\t\n", "bound to the stem it reads as"},
  };
  for (const auto& c : faulty) {
    BuildReport bad;
    EXPECT_TRUE(Build(c.line, bad).empty()) << c.line;
    ASSERT_EQ(bad.errors.size(), 1u) << c.line;
    EXPECT_NE(bad.errors[0].find(c.message), std::string::npos) << bad.errors[0];
  }
}

// "のど[が]渇く": a set phrase whose particle casual speech drops is stored with it, without it and
// with a pause in its place, each spelling a stem of the same verb; a bracket that is not one particle between two words is a
// fault, and the line is left out whole.
TEST_F(Builder, ASetPhraseWithABracketedParticleIsStoredWithAndWithoutIt) {
  BuildReport report;
  auto items = Build("のど[が]渇く\t2.2\t2\t渴\tV\t110\t\n風邪[を]ひく\t2.1\t2\t感冒\tV\t110\t\n", report);
  ASSERT_TRUE(report.errors.empty()) << report.errors[0];
  EXPECT_EQ(report.lines, 2);
  EXPECT_EQ(report.entries, 6);
  std::vector<std::string> stems;
  for (const DictionaryItem& item : items) {
    EXPECT_EQ(item.entry.conj_type, 2);
    stems.push_back(Utf8(item.entry.headword));
  }
  EXPECT_EQ(stems, (std::vector<std::string>{"のどが渇", "のど渇", "のど、渇", "風邪をひ", "風邪ひ", "風邪、ひ"}));
  for (const char* line : {"のど[が渇く\t2.2\t2\t渴\tV\t110\t\n", "のど]が[渇く\t2.2\t2\t渴\tV\t110\t\n",
                           "のど[]渇く\t2.2\t2\t渴\tV\t110\t\n", "[が]渇く\t2.2\t2\t渴\tV\t110\t\n",
                           "のど[が]\t6.1\t0\t嗓子\tN\t\t\n"}) {
    BuildReport bad;
    EXPECT_TRUE(Build(line, bad).empty()) << line;
    ASSERT_EQ(bad.errors.size(), 1u) << line;
    EXPECT_NE(bad.errors[0].find("dropped particle"), std::string::npos) << bad.errors[0];
  }
}

TEST_F(Builder, CompoundsKeepTheirPartsAfterTheirHead) {
  BuildReport report;
  auto items = Build(
      "かも知れな\tc\t0\t也许\tF\t\t\t8\n"
      "+\tかも\t9.2\t0\t也许\tE\t\t\n"
      "+\t知れる\t2.2\t1:3\t知道\tV\t\t\n"
      "+\tない\t14.5\t18\t不\tG\t\t\n"
      "駅\t6.1\t0\t车站\tN\t1\t\n",
      report);
  ASSERT_TRUE(report.errors.empty()) << report.errors[0];
  ASSERT_EQ(items.size(), 2u);
  const DictionaryItem& compound = items[0];
  EXPECT_EQ(compound.entry.group, kCompoundHead);
  EXPECT_EQ(compound.entry.weight, 8);
  EXPECT_EQ(compound.entry.connection_row, -1);
  ASSERT_EQ(compound.parts.size(), 3u);
  EXPECT_EQ(Utf8(compound.parts[1].headword), "知れ");
  EXPECT_EQ(compound.parts[1].conj_form, 3);
  EXPECT_EQ(compound.parts[1].connection_row, BlockRow(2, 0, 1));
  EXPECT_EQ(compound.parts[2].conj_form, 0);
  EXPECT_EQ(compound.parts[2].connection_row, BlockRow(14, 5, 18, "な"));

  struct { const char* lines; const char* message; } faults[] = {
      {"+\tかも\t9.2\t0\t也许\tE\t\t\n", "without its head"},
      {"かも\tc\t0\t也许\tF\t\t\n+\tかも\t9.2\t0\t也许\tE\t\t\n", "at least two parts"},
      {"かもか\tc\t0\t也许\tF\t\t\n+\tかも\t9.2\t0\t也许\tE\t\t\n+\tか\t9.4\t0\t吗\tE\t\t\n", ""},
      {"かもかも\tc\t0\t也许\tF\t\t\n+\tかも\t9.2\t0\t也许\tE\t\t\n+\tか\t9.4\t0\t吗\tE\t\t\n", "parts' text"},
      {"食べ\tc\t0\t吃\tF\t\t\n+\t食べる\t2.1\t1\t吃\tV\t\t\n+\tない\t14.5\t18\t不\tG\t\t\n", "last part"},
      {"ます\tc\t0\t也许\tF\t\t\n+\tます\t14.7\t31:2\t&\tG\t\t\n+\tか\t9.4\t0\t吗\tE\t\t\n", "stem"},
  };
  for (const auto& c : faults) {
    BuildReport r;
    Build(c.lines, r);
    if (c.message[0] == '\0') {
      EXPECT_TRUE(r.errors.empty()) << c.lines;
      continue;
    }
    ASSERT_FALSE(r.errors.empty()) << c.lines;
    EXPECT_NE(r.errors[0].find(c.message), std::string::npos) << r.errors[0];
  }
}

// The demo dictionary, built from data/jcdict into a temporary folder.
class DemoDictionary : public Builder {
 protected:
  void SetUp() override {
    BuildReport report;
    DictionaryBuilder builder(*grammar_, *chinese_);
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(SourceDir() / "data" / "jcdict")) {
      if (entry.path().extension() == ".tsv") sources.push_back(entry.path());
    }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& source : sources) builder.AddSource(source.filename().string(), ReadFile(source), report);
    ASSERT_TRUE(report.errors.empty()) << report.errors[0];
    lines_ = report.lines;
    items_ = builder.items();
    dir_ = fs::temp_directory_path() / ("karavel_jcdict_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    DictionaryImage image;
    std::string error;
    ASSERT_TRUE(BuildDictionaryImage(items_, image, error)) << error;
    ASSERT_TRUE(WriteDictionaryFiles((dir_ / "JCMAIN").string(), image, error)) << error;
    ASSERT_EQ(OpenDictionary(dict_, (dir_ / "JCMAIN").string()), kDictOk);
  }
  void TearDown() override {
    CloseDictionary(dict_);
    fs::remove_all(dir_);
  }

  // The demo phrases' Japanese, without the slot marks.
  static std::vector<std::string> PhraseTexts() {
    std::vector<std::string> texts;
    std::string all = ReadFile(SourceDir() / "data" / "phrases" / "phrases.txt");
    std::size_t at = 0;
    while (at < all.size()) {
      std::size_t end = all.find('\n', at);
      std::string line = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
      at = end == std::string::npos ? all.size() : end + 1;
      if (line.empty() || line[0] == '#' || line[0] == '@') continue;
      std::string japanese = line.substr(0, line.find(" | "));
      if (japanese.starts_with("+ ")) japanese.erase(0, 2);
      std::erase_if(japanese, [](char c) { return c == '<' || c == '>'; });
      texts.push_back(japanese);
    }
    return texts;
  }

  std::vector<DictionaryItem> items_;
  int lines_ = 0;
  fs::path dir_;
  JcDictionary dict_;
};

std::string Describe(const DictEntry& e) {
  return std::string(e.headword) + "|" + e.chinese + "|" + e.class_code + "|" + e.code + "|" + e.semantic + "|" +
         std::to_string(e.group) + "." + std::to_string(e.subgroup) + "." + std::to_string(e.conj_type) + "." +
         std::to_string(e.conj_form) + "|" + std::to_string(e.connection_row) + "|" + std::to_string(e.weight);
}

TEST_F(DemoDictionary, HoldsEnoughHeadwords) {
  EXPECT_GE(lines_, 1500);
  std::set<std::string> headwords;
  for (const DictionaryItem& item : items_) headwords.insert(item.entry.headword);
  EXPECT_GE(headwords.size(), 1500u);
}

// Every headword that begins the rest of a sentence comes back, shorter ones first, with its codes.
TEST_F(DemoDictionary, PrefixSearchFindsEveryHeadwordThatBeginsTheRest) {
  std::vector<std::string> sentences = PhraseTexts();
  sentences.insert(sentences.end(), {"駅まで歩いて行けますか", "ことによったら明日は雨が降るかもしれない",
                                     "食べなければならない", "行ってもいいですか"});
  std::vector<DictEntry> slots(200);
  std::size_t checked = 0;
  for (const std::string& sentence : sentences) {
    std::string key = Sjis(sentence);
    for (std::size_t at = 0; at < key.size();) {
      std::string rest = key.substr(at);
      std::vector<std::pair<std::size_t, std::string>> expected;  // (length, entry) in file order
      for (const DictionaryItem& item : items_) {
        std::string_view word = item.entry.headword;
        if (!std::string_view(rest).starts_with(word)) continue;
        DictEntry head = item.entry;
        if (head.group == kCompoundHead) head.subgroup = static_cast<std::uint8_t>(item.parts.size());
        expected.emplace_back(word.size(), Describe(head));
        for (const DictEntry& part : item.parts) expected.emplace_back(word.size(), Describe(part));
      }
      std::stable_sort(expected.begin(), expected.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      ASSERT_EQ(LookupPrefixes(dict_, rest, slots), kDictOk);
      std::vector<std::string> found;
      for (const DictEntry& e : slots) {
        if (e.headword[0] == '\0') break;
        found.push_back(Describe(e));
      }
      std::vector<std::string> want;
      for (const auto& [length, text] : expected) want.push_back(text);
      // Within one headword the file keeps the sources' order, so sorting both is only needed
      // across headwords of equal length, which cannot both be prefixes.
      EXPECT_EQ(found, want) << sentence << " at " << at;
      ++checked;
      at += IsDoubleByteLead(ByteCode::ShiftJis, static_cast<unsigned char>(key[at])) ? 2 : 1;
    }
  }
  EXPECT_GT(checked, 1000u);
}

// Every demo phrase can be read as a chain of dictionary words (stems with their endings);
// only symbols, digits and Latin letters may stand between them.
TEST_F(DemoDictionary, CoversEveryWordOfTheDemoPhrases) {
  const ConjugationTable& conj = grammar_->conjugations;
  std::vector<DictEntry> slots(200);
  auto is_symbol = [](std::string_view key, std::size_t at) {
    auto lead = static_cast<unsigned char>(key[at]);
    if (lead < 0x80) return true;
    if (at + 1 >= key.size()) return true;
    unsigned code = lead << 8 | static_cast<unsigned char>(key[at + 1]);
    bool letter_or_digit = code >= 0x824F && code <= 0x829A;
    bool symbol = lead == 0x81 && code != 0x815B && code != 0x8158;
    return letter_or_digit || symbol;
  };
  for (const std::string& phrase : PhraseTexts()) {
    std::string key = Sjis(phrase);
    std::vector<bool> reached(key.size() + 1, false);
    reached[0] = true;
    for (std::size_t at = 0; at < key.size(); ++at) {
      if (!reached[at]) continue;
      std::string rest = key.substr(at);
      if (is_symbol(key, at)) reached[at + (static_cast<unsigned char>(key[at]) < 0x80 ? 1 : 2)] = true;
      ASSERT_EQ(LookupPrefixes(dict_, rest, slots), kDictOk);
      int skip = 0;
      for (const DictEntry& e : slots) {
        if (e.headword[0] == '\0') break;
        if (skip > 0 || e.group == kCompoundHead) {
          skip = skip > 0 ? skip - 1 : CompoundPartCount(e);
          continue;
        }
        std::string stem = e.headword;
        if (e.conj_type == 0 || e.conj_form != 0) {
          reached[at + stem.size()] = true;
          continue;
        }
        for (int f = 1; f < kMaxConjForms && conj.forms[e.conj_type][f].name[0] != '\0'; ++f) {
          std::string word = stem + conj.forms[e.conj_type][f].ending;
          if (rest.starts_with(word)) reached[at + word.size()] = true;
        }
      }
    }
    std::size_t last = 0;
    for (std::size_t i = 0; i <= key.size(); ++i) {
      if (reached[i]) last = i;
    }
    EXPECT_TRUE(reached[key.size()]) << phrase << ": no word covers \"" << Utf8(key.substr(last)) << "\"";
  }
}

// A plain cheapest-path reading of a sentence with the demo dictionary and the shipped
// connection costs (word cost = part-of-speech cost x weight, join cost x 40), enough to see
// that the costs choose the ordinary analysis. Words the dictionary lacks stand for themselves
// at the cost of unknown words.
class Segmenter {
 public:
  Segmenter(JcDictionary& dict, const GrammarData& grammar) : dict_(dict), grammar_(grammar) {}

  std::string Segment(std::string_view utf8) {
    std::string key = Sjis(utf8);
    struct Node { std::size_t start, end; int row; long cost; int previous; };
    std::vector<Node> nodes = {{0, 0, 0, 0, -1}};
    std::vector<DictEntry> slots(200);
    for (std::size_t at = 0; at < key.size(); ++at) {
      std::vector<int> before;
      for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (nodes[n].end == at) before.push_back(int(n));
      }
      if (before.empty()) continue;
      auto add = [&](std::size_t length, int row, long own) {
        long best = -1;
        int best_node = -1;
        for (int q : before) {
          int c = grammar_.connections.ConnectionCost(nodes[q].row, row);
          if (c == 0) continue;
          long total = nodes[q].cost + 40L * c;
          if (best < 0 || total < best) best = total, best_node = q;
        }
        if (best_node >= 0) nodes.push_back({at, at + length, row, best + own, best_node});
      };
      std::string rest = key.substr(at);
      EXPECT_EQ(LookupPrefixes(dict_, rest, slots), kDictOk);
      int skip = 0;
      for (const DictEntry& e : slots) {
        if (e.headword[0] == '\0') break;
        if (skip > 0 || e.group == kCompoundHead) {  // compounds are the analyser's business
          skip = skip > 0 ? skip - 1 : CompoundPartCount(e);
          continue;
        }
        long own = long(grammar_.parts_of_speech.entries[e.group][e.subgroup].cost) * e.weight;
        std::string stem = e.headword;
        if (e.conj_type == 0 || e.conj_form != 0) {
          add(stem.size(), e.connection_row, own);
          continue;
        }
        const ConjugationTable& conj = grammar_.conjugations;
        for (int f = 1; f < kMaxConjForms && conj.forms[e.conj_type][f].name[0] != '\0'; ++f) {
          std::string word = stem + conj.forms[e.conj_type][f].ending;
          if (rest.starts_with(word)) add(word.size(), e.connection_row + f - 1, own);
        }
      }
      std::size_t width = static_cast<unsigned char>(key[at]) < 0x80 ? 1 : 2;
      add(width, grammar_.connections.FindConnectionRow(15, 1), 50000);
    }
    long best = -1;
    int last = -1;
    for (std::size_t n = 1; n < nodes.size(); ++n) {
      int c = grammar_.connections.ConnectionCost(nodes[n].row, 0);
      if (nodes[n].end != key.size() || c == 0) continue;
      long total = nodes[n].cost + 40L * c;
      if (best < 0 || total < best) best = total, last = int(n);
    }
    std::string words;
    for (int n = last; n > 0; n = nodes[n].previous) {
      words.insert(0, "|" + Utf8(key.substr(nodes[n].start, nodes[n].end - nodes[n].start)));
    }
    return last < 0 ? "(no path)" : words.substr(1);
  }

 private:
  JcDictionary& dict_;
  const GrammarData& grammar_;
};

TEST_F(DemoDictionary, CostsChooseTheOrdinaryAnalysis) {
  Segmenter segmenter(dict_, *grammar_);
  const char* cases[] = {
      "駅|は|どこ|です|か|？",
      "これ|を|ください|。",
      "私|は|日本人|です|。",
      "明日|北京|へ|行き|ます|。",
      "部屋|を|予約|し|たい|です|。",
      "英語|は|話せ|ます|か|？",
      "中国語|は|話せ|ませ|ん|。",
      "切符|を|二|枚|ください|。",
      "食べて|も|いい|です|か|？",  // the て-form and も, as with 撮って|も: てもいい keys on them
      "借りて|は|いけ|ませ|ん|。",
      "この|バス|は|空港|に|行き|ます|か|？",
      "昨日|ホテル|に|泊まり|ました|。",
      "高|すぎ|ます|。",
      "とても|おいしい|です|。",
      "道に迷い|ました|。",
      "写真|を|撮って|も|いい|です|か|？",
      "病院|に|連れて|行って|ください|。",
      "行か|なければ|ならない|。",
      "財布|を|盗ま|れ|ました|。",
      "見て|いる|だけ|です|。",
      "日本|から|来|ました|。",
      "今|、|何時|です|か|？",
      "荷物|を|預かって|もらえ|ます|か|？",
      "熱|が|あり|ます|。",
      "静かな|部屋|が|いい|です|。",
      "一番|近い|地下鉄|の|駅|は|どこ|です|か|？",
      "お湯|が|出|ませ|ん|。",
      "市内|まで|どのくらい|時間|が|かかり|ます|か|？",
      "チェックアウト|は|何時|です|か|？",
      "ここ|で|写真|を|撮って|も|いい|です|か|？",
      "お土産|を|探して|い|ます|。",
      "一|週間|滞在|する|予定|です|。",
      "おつり|は|いり|ませ|ん|。",
      "辛く|し|ないで|ください|。",
      "百|元|なら|買い|ます|。",
      "はい|、|そう|です|。",
      "静かで|は|あり|ませ|ん|。",
      "ことによったら|明日|は|雨が降る|かも|しれ|ない|。",
      "贈り物|な|ので|包んで|ください|。",
      "駅|から|遠く|ない|です|。",
      "お勧め|は|何|です|か|？",
      "風邪をひき|ました|。",
      // A noun, its particle and a verb that Chinese says with one verb are one word (下雨, 感冒).
      "雪が降り|ました|。",
      "お腹がすき|ました|。",
      "のどがかわき|ました|。",
      // Compound verbs, an adverb ending in で and a set phrase are whole words, not fragments.
      "お金|を|引き出し|たい|です|。",
      "足|を|くじき|ました|。",
      "全部で|いくら|です|か|？",
      "お待たせしました|。",
      "入浴|の|時間|は|何時|です|か|？",
  };
  for (const char* expected : cases) {
    std::string sentence = expected;
    std::erase(sentence, '|');
    EXPECT_EQ(segmenter.Segment(sentence), expected);
  }
}

}  // namespace
}  // namespace karavel::jcdict
