#pragma once
// The analyser over the demo device's data: the grammar tables and the JCMAIN dictionary that the
// build makes, the kanji-to-QX table, and the normaliser steps the pipeline runs before analysing.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/analyser/lattice.h"
#include "karavel/engine/analyser/morph_file.h"
#include "karavel/engine/jp_to_qx.h"
#include "karavel/engine/qx_code.h"

namespace karavel::testing {

std::filesystem::path DemoResources();
std::string DemoDictionaryBase();

// MORPH.TMP written into memory.
class MemoryStream {
 public:
  MemoryStream();
  ~MemoryStream();
  std::FILE* get() { return file_; }
  std::string Text();  // what was written so far

 private:
  std::FILE* file_ = nullptr;
  char* buffer_ = nullptr;
  std::size_t size_ = 0;
};

class DemoAnalyser {
 public:
  // Loads the grammar tables and `dictionary_base` (the demo dictionary by default).
  explicit DemoAnalyser(const std::string& dictionary_base = DemoDictionaryBase());
  ~DemoAnalyser();
  bool ready() const { return ready_; }
  const std::u16string& init_message() const { return init_message_; }

  // The pipeline's normalisation of a UTF-8 line, as Shift-JIS.
  std::string Normalise(std::string_view utf8) const;
  // Puts Shift-JIS text into the work area (bounded by the sentence text) and analyses it.
  int Analyse(std::string_view sjis);
  // Normalises, analyses and writes the morpheme file; the file's bytes.
  std::string Morph(std::string_view utf8);
  std::string MorphOfSjis(std::string_view sjis);
  // A morpheme file with its Shift-JIS and QX texts in UTF-8, for reading and for golden files.
  std::string Readable(std::string_view morph) const;

  AnalyzerWorkArea& area() { return *area_; }
  Lattice& lattice() { return *lattice_; }
  const engine::JpToQxTable& kanji() const { return kanji_; }

 private:
  std::unique_ptr<AnalyzerWorkArea> area_;
  std::unique_ptr<Lattice> lattice_;
  engine::JpToQxTable kanji_;
  engine::GbUnicodeTables gb_;
  bool ready_ = false;
  std::u16string init_message_;
};

std::string Sjis(std::string_view utf8);
// The TAB-separated fields of one line.
std::vector<std::string> SplitTabs(const std::string& line);
std::string Utf8OfSjis(std::string_view sjis);

}  // namespace karavel::testing
