/*
 * Turns a line-by-line description into the two inputs the intake reads together, and loads them.
 * Builder grows both texts side by side: lines at the left margin go to the parse buffer, while an
 * indented word goes to the morph text and leaves its byte offset in the parse buffer. ParseFiles
 * writes the morph text into a folder of its own, and LoadedSentence hands that file and the
 * buffer to LoadParsedSentence.
 */
#include "karavel/transfer/testing/sentence_builder.h"

#include <atomic>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "karavel/engine/table_file.h"
#include "karavel/platform/testing/scoped_device.h"
#include "karavel/tools/qx_text.h"
#include "karavel/transfer/driver.h"
#include "karavel/transfer/intake.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/sentence.h"
#include "karavel/transfer/trace.h"

namespace karavel::transfer::testing {
namespace {

std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::istringstream in{std::string(line)};
  std::string token;
  while (in >> token) tokens.push_back(token);
  return tokens;
}

std::string Field(const std::vector<std::string>& tokens, std::size_t i) {
  return i < tokens.size() && tokens[i] != "-" ? tokens[i] : std::string();
}

// "6.1.5.2" (missing parts are 0) to the eight digits of MORPH.TMP.
std::string Codes(const std::string& dotted) {
  std::string out;
  std::istringstream in(dotted);
  std::string part;
  int count = 0;
  while (std::getline(in, part, '.')) {
    int value = std::stoi(part);
    if (value < 0 || value > 99) throw std::invalid_argument("code out of range: " + dotted);
    char two[3];
    std::snprintf(two, sizeof two, "%02d", value);
    out += two;
    ++count;
  }
  // A fifth part would overrun the eight digits, and an empty string has no part at all. Past this
  // check the padding ends at exactly eight: "6.1" gives 0601 and then 06010000.
  if (count == 0 || count > 4) throw std::invalid_argument("bad codes: " + dotted);
  while (out.size() < 8) out += "00";
  return out;
}

std::string TranslationFields(const std::vector<std::string>& tokens, std::size_t first) {
  return Qx(Field(tokens, first)) + "\t" + Field(tokens, first + 1) + "\t" + Field(tokens, first + 2);
}

class Builder {
 public:
  BuiltParse Build(std::string_view description) {
    std::istringstream in{std::string(description)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
      ++number;
      try {
        Line(raw);
      } catch (const std::exception& e) {
        throw std::invalid_argument("line " + std::to_string(number) + ": " + e.what() + ": " + raw);
      }
    }
    // The morph text gets one end mark after all sentences; the E lines of the description go to
    // the parse buffer alone.
    out_.morph += "E\n";
    return out_;
  }

 private:
  void Line(std::string_view raw) {
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    std::size_t start = raw.find_first_not_of(" \t");
    // Only a double slash is skipped, because a frame line starts with a single one and must get
    // through to ParseLine.
    if (start == std::string_view::npos || raw.substr(start, 2) == "//") return;
    std::string_view line = raw.substr(start);
    if (start == 0) return ParseLine(line);
    std::vector<std::string> tokens = Tokens(line);
    if (tokens[0] == "D" && tokens.size() >= 2) return Alternative(tokens);
    Word(tokens);
  }

  void ParseLine(std::string_view line) {
    if (line[0] == '/') {
      out_.parse += Qx(line) + "\n";
    } else {
      out_.parse += Utf8ToShiftJis(line) + "\n";
    }
  }

  void Word(const std::vector<std::string>& t) {
    if (t.size() < 3) throw std::invalid_argument("a word needs surface, base form and codes");
    std::string surface = Utf8ToShiftJis(t[0]);
    std::string base = t[1] == "=" ? surface : Utf8ToShiftJis(t[1]);
    // The offset has to be taken before the word's own line is appended, so that it points at the
    // start of that line. If the first word's line takes 18 bytes and no D line follows, the first
    // word gets "! 0" and the second "! 18".
    out_.parse += "! " + std::to_string(out_.morph.size()) + "\n";
    word_prefix_ = surface + "\t" + base + "\t" + Codes(t[2]);
    out_.morph += "\t" + word_prefix_ + "\t" + TranslationFields(t, 3) + "\t" + Field(t, 6) + "\n";
  }

  // Repeats the surface, base form and codes of the latest word, which word_prefix_ keeps even
  // across phrase lines. The parse buffer gets no offset for this line, and the semantic field
  // stays empty.
  void Alternative(const std::vector<std::string>& t) {
    if (word_prefix_.empty()) throw std::invalid_argument("a further translation needs a word before it");
    out_.morph += "D\t" + word_prefix_ + "\t" + TranslationFields(t, 1) + "\t\n";
  }

  BuiltParse out_;
  std::string word_prefix_;
};

// The process id keeps test programs running at the same time apart, the counter the folders
// within one program.
std::filesystem::path NewFolder() {
  static std::atomic<int> counter{0};
  std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                 ("karavel-transfer-" + std::to_string(::getpid()) + "-" +
                                  std::to_string(counter++));
  std::filesystem::create_directories(folder);
  return folder;
}

// The GB tables of the build's resources, as the engine converts with them.
const engine::GbUnicodeTables& GbTables() {
  static const engine::GbUnicodeTables tables = [] {
    engine::GbUnicodeTables t;
    engine::LoadGbUnicodeTables(platform::testing::BuiltProgramFolder() / "res", t);
    return t;
  }();
  return tables;
}

}  // namespace

std::string Utf8(std::string_view qx) { return engine::QxToUtf8(GbTables(), qx); }

std::string Qx(std::string_view utf8) {
  std::optional<std::string> qx = tools::Utf8ToQx(GbTables(), utf8);
  if (!qx) throw std::invalid_argument("no QX code for: " + std::string(utf8));
  return *qx;
}

BuiltParse BuildParse(std::string_view description) { return Builder().Build(description); }

std::vector<std::string> Relations(const JcSentence& s) { return ListItems(s.relations); }
std::vector<std::string> Agenda(const JcSentence& s) { return ListItems(s.agenda); }

ParseFiles::ParseFiles(std::string_view description) : ParseFiles(BuildParse(description)) {}

ParseFiles::ParseFiles(BuiltParse built) : folder_(NewFolder()), parse_(std::move(built.parse)) {
  // The unnamed stream closes at the end of this statement, so the text is handed to the file
  // before the constructor returns.
  std::ofstream(morph_path(), std::ios::binary) << built.morph;
}

ParseFiles::~ParseFiles() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

LoadedSentence::LoadedSentence(std::string_view description)
    : files_(description), s_(std::make_unique<JcSentence>()) {
  std::FILE* morph = std::fopen(files_.morph_path().c_str(), "rb");
  ParseBuffer buffer(files_.parse());
  result_ = LoadParsedSentence(*s_, buffer, morph);
  if (morph != nullptr) std::fclose(morph);
}

// The body runs before s_ is released, so the lists are still reachable through it.
LoadedSentence::~LoadedSentence() { FreeSentenceLists(*s_); }

}  // namespace karavel::transfer::testing
