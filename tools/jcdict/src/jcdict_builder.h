#pragma once
// Builds the JCMAIN dictionary from UTF-8 TSV sources:
//   headword <TAB> part of speech <TAB> conjugation type <TAB> Chinese <TAB> class code <TAB>
//   code <TAB> semantic codes [<TAB> weight]
// Lines starting with # are comments. A compound is a head line with part of speech "c"
// followed by its parts, each on a line "+ <TAB> headword <TAB> part of speech <TAB> type[:form]
// <TAB> Chinese <TAB> class <TAB> code <TAB> semantic"; every part but the last gives its form. The headword of a conjugating word is its base form
// (食べる, 高い, 静かだ); the builder stores its stem (食べ, 高, 静か) with form 0, or, when the
// stem is empty (する, 来る, だ, ます), one entry per form under that form's ending. Every entry
// gets the connection row the grammar tables give its part of speech, type and form. A stem in
// brackets before the headword ("(い)る", "(お)っとく") is the one the word reads as where speech
// spells it otherwise: the written word is stored (a stem-less one without its literary forms) on
// the rows the grammar binds to that stem. A particle in square brackets ("のど[が]渇く") is one
// casual speech drops: the set phrase is stored with it and without it.
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/dictionary/dictionary_writer.h"
#include "karavel/engine/grammar/grammar_tables.h"
#include "karavel/engine/qx_code.h"

namespace karavel::jcdict {

struct GrammarData {
  PartOfSpeechTable parts_of_speech{};
  ConjugationTable conjugations{};
  ConnectionTables connections;
};

struct BuildReport {
  int lines = 0;      // dictionary lines read (headwords as written in the sources)
  int entries = 0;    // entries stored
  std::vector<std::string> errors;  // "file:line: reason"
};

class DictionaryBuilder {
 public:
  DictionaryBuilder(const GrammarData& grammar, const engine::GbUnicodeTables& chinese)
      : grammar_(grammar), chinese_(chinese) {}

  // Adds the entries of one TSV text; faults go to the report, the line is skipped.
  void AddSource(std::string_view name, std::string_view tsv, BuildReport& report);
  // After the sources: the potential verb of every five-row verb the sources do not list
  // themselves (座る: 座れる 能坐, a vowel verb like the listed 乗れる), made from its stem and the
  // e-row ending its type's table gives the imperative.
  void AddPotentials(BuildReport& report);
  const std::vector<DictionaryItem>& items() const { return items_; }

 private:
  bool AddLine(std::string_view line, std::string& error);
  bool ParseEntry(const std::vector<std::string_view>& fields, DictEntry& entry, std::string& stem, int& form,
                  std::string& error) const;
  bool StartCompound(const std::vector<std::string_view>& fields, std::string& error);
  bool AddPart(std::string_view line, std::string& error);
  bool EndCompound(std::string& error);
  void DropCompound();
  int FindRow(int group, int position, int type, int form, const std::string& stem) const;
  int FormNamed(int type, std::u16string_view name) const;

  const GrammarData& grammar_;
  const engine::GbUnicodeTables& chinese_;
  std::vector<DictionaryItem> items_;
  std::size_t compound_ = static_cast<std::size_t>(-1);  // the open compound head, if any
  int head_line_ = 0;
};

}  // namespace karavel::jcdict
