/*
 * Drives the morphological analyser over the demo resources for tests. UTF-8 input is normalised
 * to Shift-JIS, copied into the work area and analysed into the lattice; the morpheme file is then
 * written to memory and can be turned back into UTF-8. The work area and lattice are reused, so
 * each analysis starts by overwriting the previous sentence.
 */
#include "demo_analyser.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

#include "karavel/engine/normaliser.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/codepage.h"
#include "karavel/platform/resources.h"

namespace karavel::testing {

std::filesystem::path DemoResources() { return KARAVEL_ANALYSER_RESOURCES; }
std::string DemoDictionaryBase() { return KARAVEL_ANALYSER_JCMAIN; }

std::string Sjis(std::string_view utf8) { return FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(utf8)); }
std::string Utf8OfSjis(std::string_view sjis) { return Utf16ToUtf8(ToUtf16(CodePage::ShiftJis, sjis)); }

// Empty fields are kept so that indexes stay fixed: "a\t\tb" gives "a", "", "b", and an empty line
// gives one empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  fields.push_back(line.substr(start));
  return fields;
}

MemoryStream::MemoryStream() { file_ = open_memstream(&buffer_, &size_); }
MemoryStream::~MemoryStream() {
  // Closing comes first because the stream still writes to the buffer until then; the buffer
  // itself belongs to the caller of open_memstream.
  if (file_ != nullptr) std::fclose(file_);
  std::free(buffer_);
}
std::string MemoryStream::Text() {
  // open_memstream brings buffer_ and size_ up to date only on a flush or close.
  std::fflush(file_);
  return std::string(buffer_, size_);
}

DemoAnalyser::DemoAnalyser(const std::string& dictionary_base)
    : area_(std::make_unique<AnalyzerWorkArea>()), lattice_(std::make_unique<Lattice>()) {
  area_->dictionary_path = dictionary_base;
  platform::SetResourceFolder(DemoResources());
  // The chain stops at the first failure, so the kanji and GB tables load only after the analyser
  // reports 1.
  ready_ = InitMorphAnalyzer(*area_, ProgramResourceLoader(), "", init_message_) == 1 &&
           engine::LoadJpToQxTable(DemoResources(), kanji_) && engine::LoadGbUnicodeTables(DemoResources(), gb_);
}

DemoAnalyser::~DemoAnalyser() { ReleaseMorphAnalyzer(*area_); }

std::string DemoAnalyser::Normalise(std::string_view utf8) const {
  engine::Normaliser n;
  return n.WidenText(n.FixKatakanaLookalikes(n.CollapseSpaces(Sjis(utf8))));
}

int DemoAnalyser::Analyse(std::string_view sjis) {
  std::size_t length = std::min(sjis.size(), sizeof area_->sentence - 1);
  std::memcpy(area_->sentence, sjis.data(), length);
  area_->sentence[length] = '\0';
  return AnalyzeSentence(*area_, *lattice_, kanji_);
}

std::string DemoAnalyser::MorphOfSjis(std::string_view sjis) {
  MemoryStream out;
  if (Analyse(sjis) == 1) WriteMorphemeFile(*area_, *lattice_, out.get());
  return out.Text();
}

std::string DemoAnalyser::Morph(std::string_view utf8) { return MorphOfSjis(Normalise(utf8)); }

std::string DemoAnalyser::Readable(std::string_view morph) const {
  std::string out;
  std::istringstream lines{std::string(morph)};
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> fields = SplitTabs(line);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out += '\t';
      // Field 4, the fifth, holds QX code; the others are Shift-JIS.
      out += i == 4 ? engine::QxToUtf8(gb_, fields[i]) : Utf8OfSjis(fields[i]);
    }
    out += '\n';
  }
  return out;
}

}  // namespace karavel::testing
