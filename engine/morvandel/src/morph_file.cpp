// MORPH.TMP: one group of lines per word, the first line of a group starting with TAB, further
// translations of the same word with "D", the file closed by a line starting with "E".
#include <string>
#include <string_view>
#include <vector>

#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/platform/codepage.h"

namespace karavel::morvandel {
namespace {

// No analysis of a request comes near this many words.
constexpr std::size_t kMaxWords = 2000;

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

bool TwoDigits(std::string_view text, int& value) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '9' || text[1] < '0' || text[1] > '9') return false;
  value = (text[0] - '0') * 10 + (text[1] - '0');
  return true;
}

// The codes field: group, position, conjugation type and form, two digits each.
bool ReadCodes(std::string_view codes, Morpheme& m) {
  return codes.size() == 8 && TwoDigits(codes.substr(0, 2), m.group) && TwoDigits(codes.substr(2, 2), m.position) &&
         TwoDigits(codes.substr(4, 2), m.type) && TwoDigits(codes.substr(6, 2), m.form);
}

// A group's first line: "" TAB surface TAB base TAB codes [TAB Chinese TAB class TAB code TAB semantic].
bool ReadFirstLine(std::string_view line, std::size_t offset, Morpheme& m) {
  std::vector<std::string_view> fields = SplitTabs(line);
  if (fields.size() < 4 || fields[1].empty() || fields[2].empty() || !ReadCodes(fields[3], m)) return false;
  m.offset = offset;
  m.surface = ToUtf16(CodePage::ShiftJis, fields[1]);
  m.base = ToUtf16(CodePage::ShiftJis, fields[2]);
  if (fields.size() > 4) m.chinese = std::string(fields[4]);
  if (fields.size() > 5) m.class_code = std::string(fields[5]);
  if (fields.size() > 6) m.code = std::string(fields[6]);
  if (fields.size() > 7) m.semantic = std::string(fields[7]);
  return true;
}

}  // namespace

int ReadMorphemes(std::string_view text, std::vector<Morpheme>& words) {
  words.clear();
  if (text.empty()) return kMorphFileEmpty;
  if (text.size() > kMaxMorphFileBytes) return kMorphFileTooLarge;
  if (text.find('\0') != std::string_view::npos) return kMorphFileDamaged;
  std::size_t offset = 0;
  while (offset < text.size()) {
    std::size_t end = text.find('\n', offset);
    std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
    std::string_view line = text.substr(offset, next - offset);
    if (line.size() > kMaxMorphLineBytes) return kMorphFileDamaged;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (!line.empty() && line[0] == 'E') return kParseOk;
    if (line.empty()) return kMorphFileDamaged;
    if (line[0] == '\t') {
      if (words.size() >= kMaxWords) return kMorphFileTooLarge;
      Morpheme m;
      if (!ReadFirstLine(line, offset, m)) return kMorphFileDamaged;
      words.push_back(std::move(m));
    } else if (line[0] != 'D' || words.empty()) {
      return kMorphFileDamaged;
    }
    offset = next;
  }
  return kMorphFileDamaged;  // no end line: the file was cut short
}

}  // namespace karavel::morvandel
