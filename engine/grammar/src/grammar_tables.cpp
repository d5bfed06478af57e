/*
 * Turns the bytes of the grammar resources into tables, answers lookups on the connection table,
 * and writes the binary layouts back for the table compiler. The two text tables share one line
 * and word splitter, and in both an empty line moves on to the next group or type. The connection
 * parser checks classes and word offsets once at load, and the lookups then index the cells and
 * texts relying on that. The encoders must keep to the same byte order and offsets as the parser.
 */
#include "karavel/engine/grammar/grammar_tables.h"

#include <charconv>
#include <cstring>

#include "karavel/platform/bounded_field.h"

namespace karavel {
namespace {

constexpr std::size_t kRowCountDigits = 4;
constexpr std::size_t kRowSize = 8;
constexpr std::size_t kMatrixHeader = 8;
constexpr int kMaxRows = 9999;

// The lines of a text table: CR LF (or LF) ended, the whole text ended by 0x1A.
std::vector<std::string_view> TableLines(std::span<const std::uint8_t> bytes) {
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (std::size_t end = text.find(static_cast<char>(kTableEndMark)); end != std::string_view::npos) {
    text = text.substr(0, end);
  }
  std::vector<std::string_view> lines;
  // Empty lines are kept, because the parsers count them as separators. "a\r\n\r\nb" gives "a",
  // "", "b", while a line end at the very end of the text adds no empty line.
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The slashes must be the first bytes of the line. The parsers skip such a line before testing for
// an empty one, so a comment never starts a new group or type.
bool IsComment(std::string_view line) { return line.starts_with("//"); }

// The words are views into the resource bytes. Splitting bytewise is sound for Shift-JIS, whose
// second bytes start at 0x40 and so cannot be a space or tab.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
    std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
    if (at > start) words.push_back(line.substr(start, at - start));
  }
  return words;
}

// The whole word must be a decimal number that fits 32 bits: "12" and "-3" pass, while "12x" and
// an empty word fail.
bool ToInt(std::string_view text, std::int32_t& value) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// Groups are numbered by the empty lines seen so far, so the text needs one before its first group
// to make that group 1. Two empty lines in a row skip a number and leave a zeroed group behind.
bool ParsePartOfSpeechTable(std::span<const std::uint8_t> text, PartOfSpeechTable& table, std::string& error) {
  std::memset(&table, 0, sizeof table);
  int group = 0, position = 0;
  for (std::string_view line : TableLines(text)) {
    if (IsComment(line)) continue;
    if (line.empty()) {
      ++group;
      position = 0;
      continue;
    }
    if (group >= kMaxPosGroups || position >= kMaxPositions) {
      error = "HINSI_TBL: more groups or positions than the table holds";
      return false;
    }
    std::vector<std::string_view> words = Words(line);
    PartOfSpeech& entry = table.entries[group][position];
    if (words.size() < 3 || !ToInt(words[1], entry.cost) || !ToInt(words[2], entry.has_conjugation)) {
      error = "HINSI_TBL: a line is not \"name cost flag\"";
      return false;
    }
    BoundedCopy(entry.name, words[0], ByteCode::ShiftJis);
    // Set from lines that hold an entry, so empty lines at the end of the text do not raise the
    // count.
    table.group_count = group;
    ++position;
  }
  return true;
}

// After an empty line the first line names the type and the following ones are its forms, numbered
// from 1. `expect_name` tells the two apart.
bool ParseConjugationTable(std::span<const std::uint8_t> text, ConjugationTable& table, std::string& error) {
  std::memset(&table, 0, sizeof table);
  int type = 0, form = 0;
  bool expect_name = false;
  for (std::string_view line : TableLines(text)) {
    if (IsComment(line)) continue;
    if (line.empty()) {
      ++type;
      form = 0;
      expect_name = true;
      continue;
    }
    // The form limit is tested before the increment below: after 48 forms the next goes to index
    // 49, the last slot, and one more is refused.
    if (type == 0 || type >= kMaxConjTypes || form + 1 >= kMaxConjForms) {
      error = "KATUYOU_TBL: a line outside a type, or more types or forms than the table holds";
      return false;
    }
    std::vector<std::string_view> words = Words(line);
    if (words.empty()) {
      error = "KATUYOU_TBL: a line of spaces where a type's name or a form belongs";
      return false;
    }
    if (expect_name) {
      BoundedCopy(table.type_names[type], words[0], ByteCode::ShiftJis);
      table.type_count = type;
      expect_name = false;
      continue;
    }
    if (words.size() < 2) {
      error = "KATUYOU_TBL: a form line is not \"name ending\"";
      return false;
    }
    ConjugationForm& entry = table.forms[type][++form];
    BoundedCopy(entry.name, words[0], ByteCode::ShiftJis);
    BoundedCopy(entry.ending, words[1] == "*" ? std::string_view("") : words[1], ByteCode::ShiftJis);
  }
  return true;
}

bool ParseConnectionTables(std::span<const std::uint8_t> con_tbl, std::span<const std::uint8_t> con_mtr,
                           ConnectionTables& tables, std::string& error) {
  tables = ConnectionTables{};
  std::int32_t row_count = 0;
  std::string_view digits(reinterpret_cast<const char*>(con_tbl.data()),
                          con_tbl.size() < kRowCountDigits ? con_tbl.size() : kRowCountDigits);
  // The count is four ASCII digits: "0012" means 12 rows, which need 4 + 8 * 12 = 100 bytes. The
  // length test comes first, so short input is never parsed as a number.
  if (digits.size() < kRowCountDigits || !ToInt(digits, row_count) || row_count < 1 ||
      kRowCountDigits + kRowSize * static_cast<std::size_t>(row_count) > con_tbl.size()) {
    error = "CON_TBL_PDA: bad row count or truncated rows";
    return false;
  }
  if (con_mtr.size() < kMatrixHeader) {
    error = "CON_MTR: truncated header";
    return false;
  }
  auto u32 = [&](std::size_t at) {
    return std::uint32_t(con_mtr[at]) | std::uint32_t(con_mtr[at + 1]) << 8 |
           std::uint32_t(con_mtr[at + 2]) << 16 | std::uint32_t(con_mtr[at + 3]) << 24;
  };
  tables.left_classes = u32(0);
  tables.right_classes = u32(4);
  // A class is one byte in a row, so more than 256 could not be addressed. The limit also keeps
  // the product small: a 3 x 4 matrix needs 8 + 12 = 20 bytes.
  if (tables.left_classes == 0 || tables.right_classes == 0 || tables.left_classes > 256 ||
      tables.right_classes > 256 ||
      kMatrixHeader + std::size_t(tables.left_classes) * tables.right_classes > con_mtr.size()) {
    error = "CON_MTR: bad dimensions or truncated cells";
    return false;
  }
  tables.cells.assign(con_mtr.begin() + kMatrixHeader,
                      con_mtr.begin() + kMatrixHeader + std::size_t(tables.left_classes) * tables.right_classes);
  // The whole resource is kept, count and rows included, because word offsets count from its first
  // byte.
  tables.table_bytes.assign(con_tbl.begin(), con_tbl.end());
  for (std::int32_t r = 0; r < row_count; ++r) {
    const std::uint8_t* b = con_tbl.data() + kRowCountDigits + kRowSize * r;
    ConnectionRow row{b[0], b[1], b[2], b[3], b[4], b[5], static_cast<std::uint16_t>(b[6] | b[7] << 8)};
    // The range test must come first, since the search length is the size minus the offset.
    // Finding a NUL inside the resource is what lets RowWord read up to the terminator without a
    // length.
    bool word_ok = row.word_offset < con_tbl.size() &&
                   std::memchr(con_tbl.data() + row.word_offset, 0, con_tbl.size() - row.word_offset) != nullptr;
    if (row.left_class >= tables.left_classes || row.right_class >= tables.right_classes || !word_ok) {
      error = "CON_TBL_PDA: row " + std::to_string(r) + " has a class outside the matrix or a bad word offset";
      tables = ConnectionTables{};
      return false;
    }
    tables.rows.push_back(row);
  }
  return true;
}

// The view points into `table_bytes` and lasts until the tables are reloaded or destroyed. A row
// of -1 gives an empty view.
std::string_view ConnectionTables::RowWord(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return {};
  return reinterpret_cast<const char*>(table_bytes.data() + rows[row].word_offset);
}

// The -1 of a failed FindConnectionRow is tested before the range, so an unknown word gets the
// neutral 10, while other indexes outside the table give 0, no connection.
int ConnectionTables::ConnectionCost(int row_a, int row_b) const {
  if (row_a == -1 || row_b == -1) return 10;
  if (row_a < 0 || row_b < 0 || static_cast<std::size_t>(row_a) >= rows.size() ||
      static_cast<std::size_t>(row_b) >= rows.size()) {
    return 0;
  }
  // With 10 right classes, left class 2 and right class 5 give cell 2 * 10 + 5 = 25.
  return cells[std::size_t(rows[row_a].left_class) * right_classes + rows[row_b].right_class];
}

// Rows that differ only in conjugation share a group and position, so their order in the table
// decides which one is found.
int ConnectionTables::FindConnectionRow(int group, int position) const {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].group == group && rows[r].position == position) return static_cast<int>(r);
  }
  return -1;
}

bool EncodeConnectionTable(std::vector<ConnectionRow> rows, const std::vector<std::string>& row_words,
                           std::vector<std::uint8_t>& out, std::string& error) {
  if (rows.empty() || rows.size() > kMaxRows || row_words.size() != rows.size()) {
    error = "CON_TBL_PDA: between 1 and 9999 rows, one word (or none) each";
    return false;
  }
  std::string count = std::to_string(rows.size());
  // Pads 12 to "0012". The row limit above keeps the count within four digits; a longer one would
  // make the subtraction wrap.
  count.insert(0, kRowCountDigits - count.size(), '0');
  out.assign(count.begin(), count.end());
  std::size_t text_start = kRowCountDigits + kRowSize * rows.size();
  // Rows without a word share this single NUL. With two rows the texts start at 4 + 16 = 20, so a
  // first word "ab" gets offset 21 and the next word 24.
  std::vector<std::uint8_t> texts(1, 0);  // offset text_start: the empty word
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::size_t offset = text_start;
    if (!row_words[r].empty()) {
      offset = text_start + texts.size();
      texts.insert(texts.end(), row_words[r].begin(), row_words[r].end());
      texts.push_back(0);
    }
    // The rows themselves use up the reach: 8191 rows put the texts at 65532, but 8192 put them at
    // 65540, which is refused even when no row has a word.
    if (offset > 0xFFFF) {
      error = "CON_TBL_PDA: word texts beyond a 16-bit offset";
      return false;
    }
    rows[r].word_offset = static_cast<std::uint16_t>(offset);
  }
  for (const ConnectionRow& row : rows) {
    out.insert(out.end(), {row.left_class, row.right_class, row.group, row.position, row.conj_type,
                           row.conj_form, static_cast<std::uint8_t>(row.word_offset),
                           static_cast<std::uint8_t>(row.word_offset >> 8)});
  }
  out.insert(out.end(), texts.begin(), texts.end());
  return true;
}

// The cells are not checked against the dimensions. The caller must pass left_classes *
// right_classes of them in row order, or ParseConnectionTables refuses a short matrix.
std::vector<std::uint8_t> EncodeConnectionMatrix(std::uint32_t left_classes, std::uint32_t right_classes,
                                                 const std::vector<std::uint8_t>& cells) {
  std::vector<std::uint8_t> out;
  for (std::uint32_t value : {left_classes, right_classes}) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  out.insert(out.end(), cells.begin(), cells.end());
  return out;
}

}  // namespace karavel
