// The analyser's grammar tables as the CONNECT resources hold them (parts of speech, conjugations,
// connection table and matrix): any bytes are refused or taken whole, and a taken connection table
// answers every row's word and cost from inside its bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_input.h"
#include "karavel/engine/grammar/grammar_tables.h"

using namespace karavel;

// Cuts the input into four parts for three parsers: the first two take one part each, the
// connection tables the last two together. A refusal skips only that parser's checks, so one input
// can still reach the others.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = fuzz::InputParts(data, size, 4);
  std::string error;
  // Allocated once and kept across runs, so it may still hold an earlier input's entries; it is
  // looked at only after a parse succeeds.
  static auto parts_of_speech = std::make_unique<PartOfSpeechTable>();
  if (ParsePartOfSpeechTable(fuzz::Bytes(parts[0]), *parts_of_speech, error)) {
    if (parts_of_speech->group_count < 0 || parts_of_speech->group_count > kMaxPosGroups) std::abort();
    for (const auto& group : parts_of_speech->entries) {
      for (const PartOfSpeech& entry : group) {
        if (std::memchr(entry.name, '\0', sizeof entry.name) == nullptr) std::abort();
      }
    }
  }
  static auto conjugations = std::make_unique<ConjugationTable>();
  if (ParseConjugationTable(fuzz::Bytes(parts[1]), *conjugations, error)) {
    if (conjugations->type_count < 0 || conjugations->type_count >= kMaxConjTypes) std::abort();
    for (const auto& forms : conjugations->forms) {
      for (const ConjugationForm& form : forms) {
        if (std::memchr(form.name, '\0', sizeof form.name) == nullptr ||
            std::memchr(form.ending, '\0', sizeof form.ending) == nullptr) {
          std::abort();
        }
      }
    }
  }
  ConnectionTables tables;
  if (ParseConnectionTables(fuzz::Bytes(parts[2]), fuzz::Bytes(parts[3]), tables, error)) {
    // The cap bounds the pair loop: a and b each run from -1 to at most 63, so no more than 65 *
    // 65 = 4225 costs are asked for.
    const int rows = static_cast<int>(std::min<std::size_t>(tables.rows.size(), 64));
    for (int a = -1; a < rows; ++a) {
      const std::string_view word = tables.RowWord(a);
      // The end test is >=, so at least one table byte must follow the word: in a 10-byte table a
      // 4-byte word at offset 6 aborts, a 3-byte one passes.
      if (!word.empty() && (word.data() < reinterpret_cast<const char*>(tables.table_bytes.data()) ||
                            word.data() + word.size() >= reinterpret_cast<const char*>(tables.table_bytes.data() +
                                                                                         tables.table_bytes.size()))) {
        std::abort();
      }
      for (int b = -1; b < rows; ++b) tables.ConnectionCost(a, b);
    }
    tables.FindConnectionRow(1, 0);
  }
  return 0;
}
