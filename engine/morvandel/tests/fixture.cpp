/*
 * Builds MORPH.TMP texts from segmented Japanese and turns parse buffers back into readable UTF-8.
 * MorphText cuts its input at blanks; MorphLine looks each word up in a dictionary loaded once
 * from the .tsv sources and writes a Shift-JIS line of tab-separated fields. Readable needs the
 * very text that was parsed, since word lines in the buffer hold byte offsets into it.
 * KARAVEL_SOURCE must be set before the first lookup.
 */
#include "fixture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "karavel/platform/codepage.h"
#include "karavel/transfer/testing/sentence_builder.h"

namespace karavel::morvandel::testing {
namespace {

struct Entry {
  std::string pos;  // "6.1"
  int type = 0;
  std::string chinese, class_code, code, semantic;
};

// An empty field at the end is lost, because getline finds nothing after the last TAB: a, TAB, b,
// TAB gives two fields, not three.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  return fields;
}

// Every headword of the dictionary sources with its entries in file order.
const std::multimap<std::string, Entry>& Dictionary() {
  static const std::multimap<std::string, Entry> entries = [] {
    std::multimap<std::string, Entry> out;
    std::filesystem::path folder = std::filesystem::path(SourceFolder()) / "data" / "jcdict";
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      if (e.path().extension() == ".tsv") files.push_back(e.path());
    }
    // Directory order is unspecified and equal keys keep their insertion order, so sorting fixes
    // which entry Lookup finds first.
    std::sort(files.begin(), files.end());
    for (const auto& file : files) {
      std::ifstream in(file);
      std::string line;
      while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> f = SplitTabs(line);
        if (f.size() < 4) continue;
        // Four fields are required; the rest may be absent, and padding to seven makes f[4] to
        // f[6] empty instead of out of range.
        f.resize(7);
        out.emplace(f[0], Entry{f[1], std::atoi(f[2].c_str()), f[3], f[4], f[5], f[6]});
      }
    }
    return out;
  }();
  return entries;
}

const Entry& Lookup(const std::string& headword, const std::string& pos) {
  auto [first, last] = Dictionary().equal_range(headword);
  for (auto it = first; it != last; ++it) {
    if (pos.empty() || it->second.pos == pos) return it->second;
  }
  throw std::invalid_argument("not in the demo dictionary: " + headword + (pos.empty() ? "" : "#" + pos));
}

std::string Sjis(std::string_view utf8) { return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8)); }

// "6.1" and the type to the eight digits of MORPH.TMP (the form is not known here: 0).
std::string Codes(const std::string& pos, int type) {
  // The position may be missing: "9" gives group 9 and position 0. Group 14, position 3 and type 2
  // give 14030200; the remainders keep each part to two digits.
  int group = 0, position = 0;
  if (std::sscanf(pos.c_str(), "%d.%d", &group, &position) < 1) throw std::invalid_argument("bad pos " + pos);
  char out[16];
  std::snprintf(out, sizeof out, "%02d%02d%02d00", group % 100, position % 100, type % 100);
  return out;
}

std::string MorphLine(const std::string& token) {
  // The # part is cut off before the colon is looked for: あり:ある#2.2 gives pos 2.2, then surface あり
  // and base ある. The other order would leave #2.2 in the base.
  std::string word = token, pos;
  if (std::size_t hash = word.find('#'); hash != std::string::npos) {
    pos = word.substr(hash + 1);
    word.resize(hash);
  }
  std::string surface = word, base = word;
  if (std::size_t colon = word.find(':'); colon != std::string::npos) {
    surface = word.substr(0, colon);
    base = word.substr(colon + 1);
  }
  const Entry& e = Lookup(base, pos);
  std::string chinese = e.chinese == "&" ? "&" : transfer::testing::Qx(e.chinese);
  return "\t" + Sjis(surface) + "\t" + Sjis(base) + "\t" + Codes(e.pos, e.type) + "\t" + chinese + "\t" + e.class_code +
         "\t" + e.code + "\t" + e.semantic + "\n";
}

}  // namespace

std::string SourceFolder() {
  const char* source = std::getenv("KARAVEL_SOURCE");
  if (source == nullptr || *source == '\0') throw std::runtime_error("KARAVEL_SOURCE is not set");
  return source;
}

std::string MorphText(std::string_view segmented) {
  std::istringstream in{std::string(segmented)};
  std::string token, text;
  while (in >> token) text += MorphLine(token);
  return text + "E\n";
}

std::string Readable(std::string_view buffer, std::string_view morph) {
  std::istringstream in{std::string(buffer)};
  std::string line, out;
  while (std::getline(in, line)) {
    if (line.rfind("! ", 0) == 0) {
      std::size_t offset = std::stoul(line.substr(2));
      std::size_t start = offset + 1;  // the group's first line begins with TAB
      // A TAB byte cannot be part of a Shift-JIS character, whose second byte is at least 0x40, so
      // this finds the end of the surface.
      std::size_t end = morph.find('\t', start);
      line = "! " + std::string(morph.substr(start, end - start));
    }
    out += Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, line)) + "\n";
  }
  return out;
}

}  // namespace karavel::morvandel::testing
