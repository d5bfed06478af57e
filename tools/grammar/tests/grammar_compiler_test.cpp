/*
 * Tests the grammar compiler from two sides. The fixture compiles the repository's own sources
 * once, parses the four results back and shares them through static pointers; its tests only read
 * them, so their order does not matter. They check the text form, the numbering of parts of speech
 * and forms, the order of rows and the joins that costs allow. A separate test gives the compiler
 * short faulty rule texts and looks for the expected message. Both need the repository folder from
 * the environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "grammar_compiler.h"
#include "karavel/engine/grammar/grammar_tables.h"
#include "karavel/platform/codepage.h"

namespace karavel::grammar {
namespace {

// CTest names the repository in KARAVEL_SOURCE; a run without it is told so rather than crashing.
const char* SourceFolder() {
  const char* source = std::getenv("KARAVEL_SOURCE");
  // An empty variable counts as unset.
  return source != nullptr && *source != '\0' ? source : nullptr;
}
constexpr const char* kNoSource = "KARAVEL_SOURCE is not set: run through ctest or set it to the repository folder";

// SourceFolder() must have been checked first, as a null pointer cannot start the string. A file
// that does not open gives an empty text, and the fault then shows up in the compiler.
std::string Source(const char* name) {
  std::ifstream in(std::string(SourceFolder()) + "/data/grammar/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::string Sjis(std::string_view utf8) { return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8)); }
std::string Utf8(const char* sjis) { return Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, sjis)); }

// The shipped tables, compiled once from the committed sources.
class ShippedGrammar : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_NE(SourceFolder(), nullptr) << kNoSource;
    resources_ = new GrammarResources;
    std::string error;
    // The sources go through the same entry point as the command-line tool, so the tests see the
    // tables it would write.
    ASSERT_TRUE(CompileGrammar(Source("hinsi.txt"), Source("katuyou.txt"), Source("connect.txt"), *resources_, error))
        << error;
    pos_ = new PartOfSpeechTable;
    conj_ = new ConjugationTable;
    tables_ = new ConnectionTables;
    ASSERT_TRUE(ParsePartOfSpeechTable(resources_->part_of_speech, *pos_, error)) << error;
    ASSERT_TRUE(ParseConjugationTable(resources_->conjugation, *conj_, error)) << error;
    ASSERT_TRUE(ParseConnectionTables(resources_->connection_table, resources_->connection_matrix, *tables_, error))
        << error;
  }
  static void TearDownTestSuite() {
    // Deleting a null pointer does nothing, so this also works after a setup that stopped halfway.
    delete resources_;
    delete pos_;
    delete conj_;
    delete tables_;
  }

  // The first row of a part of speech and conjugation type for a form (or an uninflected word).
  static int RowOf(int group, int position, int type = 0, int form = 0, std::string_view word = "") {
    for (std::size_t r = 0; r < tables_->rows.size(); ++r) {
      const ConnectionRow& row = tables_->rows[r];
      // The bound word has to match as well. With the default empty word only a row bound to no
      // word is found, so RowOf(9, 1) and RowOf(9, 1, 0, 0, "の") are different rows. The result is
      // -1 when nothing matches.
      if (row.group == group && row.position == position && row.conj_type == type && row.conj_form == form &&
          tables_->RowWord(static_cast<int>(r)) == Sjis(word)) {
        return static_cast<int>(r);
      }
    }
    return -1;
  }
  static int Cost(int a, int b) { return tables_->ConnectionCost(a, b); }

  static GrammarResources* resources_;
  static PartOfSpeechTable* pos_;
  static ConjugationTable* conj_;
  static ConnectionTables* tables_;
};
GrammarResources* ShippedGrammar::resources_;
PartOfSpeechTable* ShippedGrammar::pos_;
ConjugationTable* ShippedGrammar::conj_;
ConnectionTables* ShippedGrammar::tables_;

TEST_F(ShippedGrammar, TextTablesAreShiftJisCrLfEndedByTheEndMark) {
  const std::vector<std::uint8_t>& text = resources_->part_of_speech;
  EXPECT_EQ(text.back(), kTableEndMark);
  EXPECT_EQ(text[text.size() - 3], '\r');
  EXPECT_EQ(text[text.size() - 2], '\n');
}

TEST_F(ShippedGrammar, PartsOfSpeechAndConjugationsAreNumberedAsTheRulesExpect) {
  EXPECT_EQ(pos_->group_count, 15);
  struct { int group, position; const char* name; int cost, conjugates; } parts[] = {
      {1, 6, "空白", 100, 0},           {2, 3, "他動詞／自動詞", 100, 1}, {4, 0, "判定詞", 11, 1},
      {6, 7, "数詞", 40, 0},            {6, 10, "時相名詞", 100, 0},     {9, 4, "終助詞", 10, 0},
      {14, 7, "動詞性接尾辞", 14, 1},   {15, 1, "その他", 5000, 0},      {15, 2, "カタカナ", 500, 0},
      {15, 3, "アルファベット", 110, 0}};
  for (const auto& p : parts) {
    const PartOfSpeech& e = pos_->entries[p.group][p.position];
    EXPECT_EQ(Utf8(e.name), p.name);
    EXPECT_EQ(e.cost, p.cost) << p.name;
    EXPECT_EQ(e.has_conjugation, p.conjugates) << p.name;
  }
  EXPECT_EQ(conj_->type_count, 33);
  struct { int type, form; const char* name; const char* ending; } forms[] = {
      {1, 3, "未然形", ""},          {16, 11, "タ系連用テ形", "して"}, {16, 17, "文語命令形", "せよ"},
      {18, 2, "基本形", "い"},       {25, 24, "デス列基本形", "です"}, {27, 10, "音便基本形", "ん"},
      {31, 5, "タ形", "ました"},     {33, 9, "タ系連用タリ形", "得たり"}};
  for (const auto& f : forms) {
    EXPECT_EQ(Utf8(conj_->forms[f.type][f.form].name), f.name);
    EXPECT_EQ(Utf8(conj_->forms[f.type][f.form].ending), f.ending) << f.name;
  }
  // Each type needs a 基本形, because the dictionary builder takes that form's ending off a headword
  // to get its stem.
  for (int type = 1; type <= 33; ++type) {
    bool has_base = false;
    for (int form = 1; conj_->forms[type][form].name[0] != '\0'; ++form) {
      has_base |= Utf8(conj_->forms[type][form].name) == "基本形";
    }
    EXPECT_TRUE(has_base) << type;
  }
}

TEST_F(ShippedGrammar, RowZeroIsTheBoundaryAndEachFormHasTheNextRow) {
  const ConnectionRow& boundary = tables_->rows[0];
  EXPECT_EQ(boundary.group, 0);
  EXPECT_EQ(tables_->RowWord(0), "");
  for (std::size_t r = 1; r < tables_->rows.size(); ++r) {
    const ConnectionRow& row = tables_->rows[r];
    // Rows without conjugation stand alone, and form 1 opens a run, so neither has an earlier form
    // to compare with.
    if (row.conj_type == 0) continue;
    if (row.conj_form == 1) continue;
    const ConnectionRow& before = tables_->rows[r - 1];
    // Within a run, the row before must be the same word and type one form earlier. Code that
    // reaches a form by adding to the first row's number depends on this.
    EXPECT_TRUE(before.group == row.group && before.position == row.position && before.conj_type == row.conj_type &&
                before.conj_form == row.conj_form - 1 && tables_->RowWord(int(r - 1)) == tables_->RowWord(int(r)))
        << r;
    // The last form of a type has no successor; for the others the next row must exist and carry
    // the next form.
    if (conj_->forms[row.conj_type][row.conj_form + 1].name[0] == '\0') continue;
    ASSERT_LT(r + 1, tables_->rows.size());
    EXPECT_EQ(tables_->rows[r + 1].conj_form, row.conj_form + 1) << r;
  }
  for (auto [group, position] : {std::pair{15, 1}, {15, 2}, {15, 3}, {1, 6}, {6, 7}, {1, 3}, {1, 4}}) {
    EXPECT_NE(tables_->FindConnectionRow(group, position), -1) << group << "." << position;
  }
}

// The joins an ordinary sentence is made of are possible, and the wrong ones are not.
TEST_F(ShippedGrammar, CostsAllowOrdinaryJoinsAndRefuseImpossibleOnes) {
  // Rows are looked up by part of speech, type and word, so adding rules to the sources does not
  // break the test. For conjugating words this is the row of form 1.
  const int noun = RowOf(6, 1), wo = RowOf(9, 1), no = RowOf(9, 1, 0, 0, "の"), wa = RowOf(9, 2, 0, 0, "は");
  const int ka = RowOf(9, 4), verb = RowOf(2, 0, 1, 1), copula = RowOf(4, 0, 25, 1);
  const int masu = RowOf(14, 7, 31, 1), nai = RowOf(14, 5, 18, 1, "な"), nu = RowOf(5, 0, 27, 1);
  // Greater than 0 rules out both -1 for a missing row and row 0, the boundary.
  ASSERT_TRUE(noun > 0 && wo > 0 && no > 0 && wa > 0 && ka > 0 && verb > 0 && copula > 0 && masu > 0 && nai > 0 &&
              nu > 0);
  // Steps from the row of form 1 to form f: form(verb, 7) is verb + 6. It holds because the forms
  // of a word have consecutive rows.
  auto form = [](int row, int f) { return row + f - 1; };
  // Row 0 stands for the start of the sentence as the first member and for its end as the second.
  // In "ませ ん", form(nu, 10) is the 音便基本形 of type 27, whose ending is ん.
  struct Join { const char* what; int a, b; bool possible; } joins[] = {
      {"start noun", 0, noun, true},
      {"noun を", noun, wo, true},
      {"を verb", wo, form(verb, 2), true},
      {"noun の noun", no, noun, true},
      {"noun は", noun, wa, true},
      {"verb 連用 ます", form(verb, 7), form(masu, 2), true},
      {"ませ ん", form(masu, 3), form(nu, 10), true},
      {"ます か", form(masu, 2), ka, true},
      {"ます end", form(masu, 2), 0, true},
      {"noun です", noun, form(copula, 24), true},
      {"です か", form(copula, 24), ka, true},
      {"verb 未然 ない", form(verb, 3), form(nai, 2), true},
      {"verb 基本形 noun", form(verb, 2), noun, true},
      {"start を", 0, wo, false},
      {"を を", wo, wo, false},
      {"verb 基本形 ます", form(verb, 2), form(masu, 2), false},
      {"noun ます", noun, form(masu, 2), false},
      {"noun ない (suffix)", noun, form(nai, 2), false},
      {"verb 語幹 alone", form(verb, 1), noun, false},
      {"です noun", form(copula, 24), noun, false},
  };
  // A cost of 0 means the two rows cannot stand side by side; the size of the others does not
  // matter here.
  for (const Join& j : joins) EXPECT_EQ(Cost(j.a, j.b) != 0, j.possible) << j.what;
  // Both joins are possible, but ます must be the cheaper one after this verb form. Were the noun
  // join impossible, its 0 would fail the comparison too.
  EXPECT_LT(Cost(form(verb, 7), form(masu, 2)), Cost(form(verb, 7), noun));
}

TEST(GrammarCompiler, FaultsInTheRuleFileNameTheirLine) {
  ASSERT_NE(SourceFolder(), nullptr) << kNoSource;
  // The real text tables are used so that each case fails in its rules: part of speech 2.0 and
  // type 1 exist, for instance.
  std::string hinsi = Source("hinsi.txt"), katuyou = Source("katuyou.txt");
  struct { const char* rules; const char* message; } cases[] = {
      {"pos 6.1 N N\n", "boundary"},
      {"boundary B E\npos 6.99 N N\n", "line 2: no part of speech 6.99"},
      {"boundary B E\nconj 2.0 1 V NOPE\n", "no form list NOPE"},
      {"boundary B E\nforms F\n基本形 T\nend\nconj 2.0 1 V F\n", "lacks form 1 of type 1"},
      {"boundary B E\ncost B X 10\n", "line 2: no row uses the class X"},
      {"boundary B E\ncost B E 300\n", "a cost is a number"},
      {"boundary B E\nfrobnicate\n", "unknown line"},
      {"boundary B E\nforms F\n", "not closed"},
  };
  for (const auto& c : cases) {
    GrammarResources out;
    std::string error;
    EXPECT_FALSE(CompileGrammar(hinsi, katuyou, c.rules, out, error)) << c.rules;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
  std::vector<std::uint8_t> text;
  std::string error;
  // Hangul has no Shift-JIS code, so the text does not come back from the conversion unchanged.
  EXPECT_FALSE(EncodeTextTable("한국어 1 0\n", text, error));
}

}  // namespace
}  // namespace karavel::grammar
