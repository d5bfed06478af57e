#pragma once
// The analyser's work area: the normalised sentence, the grammar tables loaded from the
// program's CONNECT resources, the special part-of-speech codes, and the JCMAIN dictionary.
// The lattice arrays of the analyser itself live beside it, with the analyser.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/dictionary/jc_dictionary.h"
#include "karavel/engine/grammar/grammar_tables.h"

namespace karavel {

// Gives the bytes of a program resource (type, name), or nothing when it is missing.
using ResourceLoader =
    std::function<std::optional<std::vector<std::uint8_t>>(std::string_view type, std::string_view name)>;
// The program's own resources, through the platform's resource loader.
ResourceLoader ProgramResourceLoader();

// The codes the analyser gives to what the dictionary lacks, and their connection rows.
struct SpecialCodes {
  int undefined_group = 15;
  int katakana_position = 2, alphabet_position = 3, other_position = 1;
  int katakana_row = -1, alphabet_row = -1, other_row = -1;
  int numeral_group = 6, numeral_position = 7;
  int bracket_group = 1, open_bracket_position = 3, close_bracket_position = 4;
  int blank_group = 1, blank_position = 6, blank_row = -1;
};

inline constexpr std::size_t kSentenceTextSize = 100000;

struct AnalyzerWorkArea {
  AnalyzerWorkArea();
  ~AnalyzerWorkArea();

  char sentence[kSentenceTextSize] = {};  // the normalised Shift-JIS line
  std::unique_ptr<JcDictionary> dictionary;
  std::string dictionary_path;  // base path without extension; set before init to override
  int initialised = 0;
  int connection_weight = 40;
  int word_weight = 1;
  int tie_margin = 0;
  PartOfSpeechTable parts_of_speech{};
  ConjugationTable conjugations{};
  ConnectionTables connections;
  SpecialCodes special;
};

// Loads the grammar tables and opens the dictionary (data_directory + "JCMAIN" unless a path
// was set). Returns 1, or 0 with the message to show in `message` (caption "翻訳").
int InitMorphAnalyzer(AnalyzerWorkArea& area, const ResourceLoader& resources,
                      std::string_view data_directory, std::u16string& message);
// Closes and frees the dictionary; the work area can be initialised again afterwards.
void ReleaseMorphAnalyzer(AnalyzerWorkArea& area);

// The tables for a program without a work area (the mini dictionary, the tools); false
// (with a reason) when the resource is missing or damaged.
bool LoadPartOfSpeechTable(const ResourceLoader& resources, PartOfSpeechTable& table, std::string& error);
bool LoadConjugationTable(const ResourceLoader& resources, ConjugationTable& table, std::string& error);
bool LoadConnectionTables(const ResourceLoader& resources, ConnectionTables& tables, std::string& error);

// The steps of the initialisation, each false (with a reason) when its resource is missing or
// damaged.
bool LoadPartOfSpeechTable(AnalyzerWorkArea& area, const ResourceLoader& resources, std::string& error);
bool LoadConjugationTable(AnalyzerWorkArea& area, const ResourceLoader& resources, std::string& error);
bool LoadConnectionTables(AnalyzerWorkArea& area, const ResourceLoader& resources, std::string& error);
void SetSpecialCodes(AnalyzerWorkArea& area);
int FindConnectionRow(const AnalyzerWorkArea& area, int group, int position);

}  // namespace karavel
