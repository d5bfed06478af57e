// karavel_pinyin_dictionaries: writes the pinyin dictionaries of the engine's data folder
// (qxcdicp.dic, zmemdicp.dat, zfcp.idx, fmemdicp.dat, ffcp.idx).
//   --res DIR      the build's resource folder (CVDATA GB-UNI and UNI-GB)
//   --unihan FILE  Unihan_Readings.txt (kMandarin: one reading a character)
//   --words FILE[,FILE...]  word lists (words and polyphones; their readings win over Unihan's,
//                  a later file's over an earlier one's)
//   --context FILE the context rules (optional): words made of a polyphone and its neighbours,
//                  read with the readings of everything before
//   --out DIR      where the dictionaries go
#include "karavel/engine/pinyin/dictionary_writer.h"
#include "karavel/engine/table_file.h"
#include "pinyin_sources.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using karavel::pinyin::tools::SourceResult;

int Fail(const std::string& message) {
  std::fprintf(stderr, "karavel_pinyin_dictionaries: %s\n", message.c_str());
  return 1;
}

std::map<std::string, std::string> ParseOptions(int argc, char** argv) {
  std::map<std::string, std::string> options;
  for (int i = 1; i + 1 < argc; i += 2) options[argv[i]] = argv[i + 1];
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  auto options = ParseOptions(argc, argv);
  for (const char* key : {"--res", "--unihan", "--words", "--out"}) {
    if (!options.count(key)) return Fail(std::string("missing ") + key);
  }
  karavel::engine::GbUnicodeTables tables;
  if (!karavel::engine::LoadGbUnicodeTables(options["--res"], tables)) {
    return Fail("no GB-UNI/UNI-GB in " + options["--res"]);
  }
  std::ifstream unihan(options["--unihan"]);
  if (!unihan) return Fail("cannot read the Unihan readings");
  SourceResult characters = karavel::pinyin::tools::ReadUnihanReadings(unihan, tables);
  if (!characters.error.empty()) return Fail(options["--unihan"] + ": " + characters.error);
  // Characters first (the first hanzi gets value 0), then the word lists, whose readings win.
  std::vector<karavel::pinyin::DictionaryWord> all = std::move(characters.words);
  std::stringstream files(options["--words"]);
  for (std::string file; std::getline(files, file, ',');) {
    std::ifstream wordList(file);
    if (!wordList) return Fail("cannot read the word list " + file);
    SourceResult words = karavel::pinyin::tools::ReadWordList(wordList, tables);
    if (!words.error.empty()) return Fail(file + ": " + words.error);
    all.insert(all.end(), words.words.begin(), words.words.end());
  }
  if (options.count("--context")) {
    std::map<std::string, std::string> known;
    for (const auto& word : all) known[word.text] = word.reading;  // a later reading wins
    std::ifstream rules(options["--context"]);
    if (!rules) return Fail("cannot read the context rules " + options["--context"]);
    SourceResult contexts = karavel::pinyin::tools::ExpandContextRules(rules, tables, known);
    if (!contexts.error.empty()) return Fail(options["--context"] + ": " + contexts.error);
    all.insert(all.end(), contexts.words.begin(), contexts.words.end());
  }
  std::filesystem::create_directories(options["--out"]);
  std::string problem = karavel::pinyin::WritePinyinDictionaries(all, options["--out"]);
  if (!problem.empty()) return Fail(problem);
  std::printf("pinyin dictionaries: %zu words\n", all.size());
  return 0;
}
