#pragma once
// The grammar tables of the analyser, as the CONNECT resources hold them: parts of speech
// (HINSI_TBL), conjugation types and forms (KATUYOU_TBL), the connection table (CON_TBL_PDA)
// and the connection cost matrix (CON_MTR). Readers take the resource bytes; a table that does
// not fit its limits or is damaged is refused whole.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace karavel {

inline constexpr int kMaxPosGroups = 30;
inline constexpr int kMaxPositions = 20;
inline constexpr int kMaxConjTypes = 50;
inline constexpr int kMaxConjForms = 50;
inline constexpr std::uint8_t kTableEndMark = 0x1A;

struct PartOfSpeech {
  char name[32];
  std::int32_t cost;
  std::int32_t has_conjugation;
};

// [group][position]: group g (from 1) in file order; position 0 is the group line itself.
struct PartOfSpeechTable {
  PartOfSpeech entries[kMaxPosGroups][kMaxPositions];
  int group_count;  // the highest group number read
};

struct ConjugationForm {
  char name[32];
  char ending[22];  // "*" in the file is stored empty
};

// Types and forms are numbered from 1; index 0 stays empty.
struct ConjugationTable {
  char type_names[kMaxConjTypes][32];
  ConjugationForm forms[kMaxConjTypes][kMaxConjForms];
  int type_count;
};

// One CON_TBL_PDA row: classes for the matrix and the part of speech it stands for.
struct ConnectionRow {
  std::uint8_t left_class;   // matrix row when this word precedes
  std::uint8_t right_class;  // matrix column when this word follows
  std::uint8_t group;
  std::uint8_t position;
  std::uint8_t conj_type;
  std::uint8_t conj_form;
  std::uint16_t word_offset;  // NUL-terminated Shift-JIS word from the start of the resource
};

// The connection table and matrix over their resource bytes. After a successful load every
// row's classes lie inside the matrix and every word offset points at a terminated text.
struct ConnectionTables {
  std::vector<ConnectionRow> rows;
  std::vector<std::uint8_t> table_bytes;  // CON_TBL_PDA, for the word texts
  std::uint32_t left_classes = 0;
  std::uint32_t right_classes = 0;
  std::vector<std::uint8_t> cells;  // left_classes x right_classes, row order

  std::string_view RowWord(int row) const;
  // Cost of the row-a word followed by the row-b word; 10 when either row is -1, 0 = cannot.
  int ConnectionCost(int row_a, int row_b) const;
  // Index of the first row with this group and position, -1 when none.
  int FindConnectionRow(int group, int position) const;
};

// Each loader returns true on success; on failure it leaves a reason in `error`.
bool ParsePartOfSpeechTable(std::span<const std::uint8_t> text, PartOfSpeechTable& table, std::string& error);
bool ParseConjugationTable(std::span<const std::uint8_t> text, ConjugationTable& table, std::string& error);
bool ParseConnectionTables(std::span<const std::uint8_t> con_tbl, std::span<const std::uint8_t> con_mtr,
                           ConnectionTables& tables, std::string& error);

// The resource names, all of type CONNECT.
inline constexpr std::string_view kConnectResourceType = "CONNECT";
inline constexpr std::string_view kPartOfSpeechResource = "HINSI_TBL";
inline constexpr std::string_view kConjugationResource = "KATUYOU_TBL";
inline constexpr std::string_view kConnectionTableResource = "CON_TBL_PDA";
inline constexpr std::string_view kConnectionMatrixResource = "CON_MTR";

// Groups and positions of the shipped HINSI_TBL (data/grammar/hinsi.txt) that code picks out by
// number. Position 0 is the group line itself.
inline constexpr int kPosSpecial = 1;            // 特殊
inline constexpr int kPosJudgement = 4;          // 判定詞
inline constexpr int kPosAuxiliaryVerb = 5;      // 助動詞
inline constexpr int kPosNoun = 6;               // 名詞
inline constexpr int kPosDemonstrative = 7;      // 指示詞
inline constexpr int kPosParticle = 9;           // 助詞
inline constexpr int kPosPrefix = 13;            // 接頭辞
inline constexpr int kPosSuffix = 14;            // 接尾辞
inline constexpr int kPosUndefined = 15;         // 未定義語
inline constexpr int kNounNumeral = 7;           // 名詞: 数詞
inline constexpr int kNounFormal = 8;            // 名詞: 形式名詞
inline constexpr int kNounAdverbial = 9;         // 名詞: 副詞的名詞
// The KATUYOU_TBL form of a conjugation type that a dictionary names a word by (基本形).
inline constexpr int kConjBaseForm = 2;

// Writer side, for the table compiler: the byte layouts the parsers above read.
// Rows get their word offsets from `row_words` (one per row, empty for none). False when the
// table cannot be laid out (more than 9999 rows, or words beyond the reach of a 16-bit offset).
bool EncodeConnectionTable(std::vector<ConnectionRow> rows, const std::vector<std::string>& row_words,
                           std::vector<std::uint8_t>& out, std::string& error);
std::vector<std::uint8_t> EncodeConnectionMatrix(std::uint32_t left_classes, std::uint32_t right_classes,
                                                 const std::vector<std::uint8_t>& cells);

}  // namespace karavel
