/*
 * Checks how the analyzer's grammar tables are read and how a work area is initialised from them.
 * Japanese literals become Shift-JIS bytes for the parsers, and the names found are turned back
 * into UTF-8 for comparison. Connection tables are built by their encoders, read back, then
 * spoiled by one change at a time to see the parser refuse them. The work area tests serve the
 * same bytes through an in-memory resource loader, beside a one-word dictionary written to a
 * temporary folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "karavel/engine/dictionary/dictionary_writer.h"
#include "karavel/engine/grammar/analyzer_work_area.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/resources.h"

namespace karavel {
namespace {

std::vector<std::uint8_t> Sjis(std::string_view utf8) {
  std::string s = FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8));
  return {s.begin(), s.end()};
}

std::string Name(const char* sjis) { return Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, sjis)); }

// A blank line opens a group, whose first line takes position 0. In the second group 動詞 is 0, 他動詞
// 1 and 自動詞 2; if the comment line between them counted, 自動詞 would move to 3.
const char kHinsi[] =
    "// parts of speech\r\n\r\n"
    "特殊 100 0\r\n句点 100 0\r\n\r\n"
    "動詞 100 1\r\n// transitive first\r\n他動詞 100 1\r\n自動詞 100 1\r\n\x1A"
    "ignored 1 1\r\n";
// A blank line opens a type: its name comes first, then one form and ending per line. する is
// therefore the ending of form 2 of type 2.
const char kKatuyou[] =
    "// types\r\n\r\n母音動詞\r\n語幹 *\r\n基本形 る\r\n\r\nサ変動詞\r\n語幹 *\r\n基本形 する\r\n\x1A";

TEST(PartOfSpeechTable, CommentsTakeNoPositionAndTheEndMarkEndsTheText) {
  auto table = std::make_unique<PartOfSpeechTable>();
  std::string error;
  ASSERT_TRUE(ParsePartOfSpeechTable(Sjis(kHinsi), *table, error)) << error;
  EXPECT_EQ(table->group_count, 2);
  EXPECT_EQ(Name(table->entries[1][1].name), "句点");
  EXPECT_EQ(Name(table->entries[2][0].name), "動詞");
  EXPECT_EQ(Name(table->entries[2][2].name), "自動詞");
  EXPECT_EQ(table->entries[2][2].has_conjugation, 1);
  EXPECT_EQ(table->entries[3][0].name[0], '\0');
}

TEST(ConjugationTable, TypesAndFormsCountFromOneAndStarIsEmpty) {
  auto table = std::make_unique<ConjugationTable>();
  std::string error;
  ASSERT_TRUE(ParseConjugationTable(Sjis(kKatuyou), *table, error)) << error;
  EXPECT_EQ(table->type_count, 2);
  EXPECT_EQ(Name(table->type_names[2]), "サ変動詞");
  EXPECT_EQ(Name(table->forms[1][1].name), "語幹");
  EXPECT_EQ(table->forms[1][1].ending[0], '\0');
  EXPECT_EQ(Name(table->forms[2][2].ending), "する");
  EXPECT_EQ(table->forms[2][3].name[0], '\0');
}

TEST(GrammarTextTables, OverflowingCountsAndFieldsAreRefusedOrBounded) {
  std::string many_groups = "// x\r\n";
  for (int g = 0; g < kMaxPosGroups + 1; ++g) many_groups += "\r\nx 1 0\r\n";
  std::string many_positions = "\r\nx 1 0\r\n";
  // With the x line before them, these lines make kMaxPositions + 1 entries in a single group.
  for (int p = 0; p < kMaxPositions; ++p) many_positions += "y 1 0\r\n";
  std::string many_forms = "\r\nT\r\n";
  // Forms count from one, so the last of these kMaxConjForms lines would need index kMaxConjForms.
  for (int f = 0; f < kMaxConjForms; ++f) many_forms += "f e\r\n";
  auto pos = std::make_unique<PartOfSpeechTable>();
  auto conj = std::make_unique<ConjugationTable>();
  std::string error;
  EXPECT_FALSE(ParsePartOfSpeechTable(Sjis(many_groups), *pos, error));
  EXPECT_FALSE(ParsePartOfSpeechTable(Sjis(many_positions), *pos, error));
  EXPECT_FALSE(ParsePartOfSpeechTable(Sjis("\r\nname cost\r\n"), *pos, error));
  EXPECT_FALSE(ParseConjugationTable(Sjis(many_forms), *conj, error));
  // No blank line comes first, so no type is open to take the form.
  EXPECT_FALSE(ParseConjugationTable(Sjis("form before any type\r\n"), *conj, error));
  // A line of spaces where a type's name or a form stands is refused, not read as a word.
  EXPECT_FALSE(ParseConjugationTable(Sjis("\r\n  \r\n"), *conj, error));
  EXPECT_FALSE(ParseConjugationTable(Sjis("\r\nT\r\n \t \r\n"), *conj, error));
  // A name longer than its field is cut on a character boundary, never beyond the field.
  std::string long_name = "\r\n" + std::string(20, 'x') + "名前名前名前名前 10 0\r\n";
  ASSERT_TRUE(ParsePartOfSpeechTable(Sjis(long_name), *pos, error));
  // The name is 20 + 8 * 2 = 36 bytes in Shift-JIS. The 30 kept are the x's and five whole
  // characters; a 31st byte would be half of the sixth.
  EXPECT_EQ(std::string(pos->entries[1][0].name).size(), 30u);
}

// A small valid pair of tables that tests can copy and spoil. words runs parallel to rows, so just
// row 2 carries a word. Rows 1 and 3 share group 6 and position 1, which makes a lookup by those
// two ambiguous on purpose.
struct ConnectionFixture {
  std::vector<ConnectionRow> rows = {{0, 0, 0, 0, 0, 0, 0}, {1, 1, 6, 1, 0, 0, 0}, {1, 2, 9, 1, 0, 0, 0},
                                     {2, 1, 6, 1, 0, 0, 0}};
  std::vector<std::string> words = {"", "", "\x82\xAA", ""};
  std::vector<std::uint8_t> table, matrix;
  ConnectionFixture() {
    std::string error;
    EXPECT_TRUE(EncodeConnectionTable(rows, words, table, error)) << error;
    matrix = EncodeConnectionMatrix(3, 3, {0, 10, 0, 10, 20, 10, 0, 0, 30});
  }
};

TEST(ConnectionTables, RowsCostsAndWordsReadBack) {
  ConnectionFixture f;
  ConnectionTables tables;
  std::string error;
  ASSERT_TRUE(ParseConnectionTables(f.table, f.matrix, tables, error)) << error;
  EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(f.table.data()), 4), "0004");
  ASSERT_EQ(tables.rows.size(), 4u);
  EXPECT_EQ(tables.RowWord(2), "\x82\xAA");
  EXPECT_EQ(tables.RowWord(1), "");
  // The cell is 1 * 3 + 2 = 5, which holds 10. Swapped classes would read cell 7, which holds 0,
  // so this pins the order of the arguments.
  EXPECT_EQ(tables.ConnectionCost(1, 2), 10);  // left class 1, right class 2
  EXPECT_EQ(tables.ConnectionCost(0, 2), 0);
  // Indexes outside the tables still give a cost: -1 gives 10, although 0 with the same second
  // argument gives 0, and the pair below gives 0.
  EXPECT_EQ(tables.ConnectionCost(-1, 2), 10);
  EXPECT_EQ(tables.ConnectionCost(3, 7), 0);
  EXPECT_EQ(tables.FindConnectionRow(6, 1), 1);  // the first of two rows
  EXPECT_EQ(tables.FindConnectionRow(6, 2), -1);
}

// The table is a four-digit row count, rows of 8 bytes, then the words, so 4 + 8 is where row 1
// starts. Class 3 is the first one outside a 3 by 3 matrix, and a cut to 20 bytes leaves two of
// the four rows.
TEST(ConnectionTables, DamagedTablesAreRefused) {
  ConnectionFixture f;
  // Takes the bytes by value, so each case spoils its own copy and the fixture stays intact for
  // the next.
  auto with = [](std::vector<std::uint8_t> bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
  };
  auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<std::uint8_t> table, matrix;
  } cases[] = {
      {"row count not digits", with(f.table, 0, 'x'), f.matrix},
      {"more rows than bytes", with(f.table, 3, '9'), f.matrix},
      {"truncated table", cut(f.table, 20), f.matrix},
      {"left class outside the matrix", with(f.table, 4 + 8 + 0, 3), f.matrix},
      {"right class outside the matrix", with(f.table, 4 + 8 + 1, 9), f.matrix},
      {"word offset past the end", with(f.table, 4 + 8 + 7, 0x7F), f.matrix},
      {"word without terminator", cut(f.table, f.table.size() - 1), f.matrix},
      {"truncated matrix header", f.table, cut(f.matrix, 5)},
      {"truncated cells", f.table, cut(f.matrix, f.matrix.size() - 1)},
      {"matrix with no columns", f.table, with(f.matrix, 4, 0)},
  };
  for (const Case& c : cases) {
    ConnectionTables tables;
    std::string error;
    EXPECT_FALSE(ParseConnectionTables(c.table, c.matrix, tables, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    // In the matrix cases the row table itself is good, so this also demands that no rows are left
    // behind when the matrix fails.
    EXPECT_TRUE(tables.rows.empty()) << c.name;
  }
}

TEST(ConnectionTables, TheEncoderRefusesWhatTheFormatCannotHold) {
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_FALSE(EncodeConnectionTable({}, {}, out, error));
  // 10000 is the first count that needs five digits, one more than the header has.
  std::vector<ConnectionRow> rows(10000);
  EXPECT_FALSE(EncodeConnectionTable(rows, std::vector<std::string>(rows.size()), out, error));
  std::vector<ConnectionRow> two(2);
  // After a word of 70000 bytes, the next word would start further in than a row's offset can
  // express.
  EXPECT_FALSE(EncodeConnectionTable(two, {std::string(70000, 'a'), "b"}, out, error));
}

class WorkArea : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir_ = std::filesystem::temp_directory_path() / ("karavel_grammar_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    DictEntry entry{};
    std::string word = FromUtf16(CodePage::ShiftJis, u"駅");
    // The copy writes no terminator; the zeroed entry supplies it.
    std::copy(word.begin(), word.end(), entry.headword);
    entry.group = 6;
    DictionaryImage image;
    std::string error;
    // A fatal failure here makes gtest skip the test body, while TearDown still removes the
    // folder.
    ASSERT_TRUE(BuildDictionaryImage({{entry, {}}}, image, error));
    ASSERT_TRUE(WriteDictionaryFiles((dir_ / "JCMAIN").string(), image, error));
    ConnectionFixture f;
    resources_ = {{"HINSI_TBL", Sjis(kHinsi)}, {"KATUYOU_TBL", Sjis(kKatuyou)},
                  {"CON_TBL_PDA", f.table}, {"CON_MTR", f.matrix}};
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The loader captures the fixture and looks in resources_ at each call, so a test can erase a
  // table to make it missing. It must not outlive the fixture.
  ResourceLoader Loader() {
    return [this](std::string_view type, std::string_view name) -> std::optional<std::vector<std::uint8_t>> {
      EXPECT_EQ(type, "CONNECT");
      auto it = resources_.find(std::string(name));
      if (it == resources_.end()) return std::nullopt;
      return it->second;
    };
  }

  std::filesystem::path dir_;
  std::map<std::string, std::vector<std::uint8_t>> resources_;
};

TEST_F(WorkArea, InitialisesReleasesAndInitialisesAgain) {
  auto area = std::make_unique<AnalyzerWorkArea>();
  EXPECT_EQ(area->dictionary, nullptr);
  EXPECT_EQ(area->initialised, 0);
  std::u16string message;
  // The closing slash is needed because the dictionary's name is appended directly to this text.
  std::string data_dir = dir_.string() + "/";
  ASSERT_EQ(InitMorphAnalyzer(*area, Loader(), data_dir, message), 1) << Utf16ToUtf8(message);
  EXPECT_EQ(area->dictionary_path, data_dir + "JCMAIN");
  EXPECT_TRUE(area->dictionary->is_open());
  EXPECT_EQ(area->connection_weight, 40);
  EXPECT_EQ(area->special.katakana_row, -1);  // the fixture has no row for it
  EXPECT_EQ(area->special.blank_row, -1);
  EXPECT_EQ(Name(area->parts_of_speech.entries[2][1].name), "他動詞");
  ReleaseMorphAnalyzer(*area);
  EXPECT_EQ(area->dictionary, nullptr);
  // The same object is used again, so release must leave it in a state that initialisation
  // accepts.
  ASSERT_EQ(InitMorphAnalyzer(*area, Loader(), data_dir, message), 1);
  ReleaseMorphAnalyzer(*area);
}

TEST_F(WorkArea, AMissingDictionaryOrTableFailsWithAMessage) {
  auto area = std::make_unique<AnalyzerWorkArea>();
  std::u16string message;
  EXPECT_EQ(InitMorphAnalyzer(*area, Loader(), "/nonexistent/", message), 0);
  EXPECT_EQ(message, u"辞書(/nonexistent/JCMAIN.DDB)が オープンできません！");
  // Release is also called after a failed initialisation, so it has to cope with a work area that
  // is only partly set up.
  ReleaseMorphAnalyzer(*area);
  resources_.erase("CON_MTR");
  area = std::make_unique<AnalyzerWorkArea>();
  // The dictionary is present this time, so the failure comes from the missing matrix, which the
  // message must name.
  EXPECT_EQ(InitMorphAnalyzer(*area, Loader(), dir_.string() + "/", message), 0);
  EXPECT_NE(message.find(u"CON_MTR"), std::u16string::npos);
  ReleaseMorphAnalyzer(*area);
}

TEST_F(WorkArea, TheProgramLoaderReadsTheProgramsResources) {
  std::filesystem::create_directories(dir_ / "CONNECT");
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // the loader reads it.
  std::ofstream(dir_ / "CONNECT" / "CON_MTR", std::ios::binary) << "abc";
  platform::SetResourceFolder(dir_);
  ResourceLoader loader = ProgramResourceLoader();
  EXPECT_EQ(loader("CONNECT", "CON_MTR"), (std::vector<std::uint8_t>{'a', 'b', 'c'}));
  EXPECT_EQ(loader("CONNECT", "HINSI_TBL"), std::nullopt);
  // The resource folder is set outside the fixture, so it is reset before TearDown deletes the
  // directory it points to.
  platform::SetResourceFolder({});
}

}  // namespace
}  // namespace karavel
