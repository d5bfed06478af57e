// jcdict_build --res <resource folder> --out <base path> <source.tsv>...
// Writes <base path>.DIC and <base path>.DDB from the TSV sources, with the grammar tables of
// <resource folder>/CONNECT and the character tables of <resource folder>/CVDATA.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include "jcdict_builder.h"
#include "karavel/engine/grammar/analyzer_work_area.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/resources.h"

namespace {

using namespace karavel;

// The grammar tables, read as the programs read their CONNECT resources.
bool LoadGrammar(const std::filesystem::path& resources, jcdict::GrammarData& grammar, std::string& error) {
  // The loader takes no folder argument, so the folder has to be set before it is made. The &&
  // chain stops at the first table that fails, leaving that table's message in error.
  platform::SetResourceFolder(resources);
  ResourceLoader loader = ProgramResourceLoader();
  return LoadPartOfSpeechTable(loader, grammar.parts_of_speech, error) &&
         LoadConjugationTable(loader, grammar.conjugations, error) &&
         LoadConnectionTables(loader, grammar.connections, error);
}

}  // namespace

// Returns 2 for a bad command line, 1 for any failure while loading, building or writing, and 0
// once both files are written.
int main(int argc, char** argv) {
  std::filesystem::path res;
  std::string out;
  std::vector<std::filesystem::path> sources;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // The ++i consumes the option's value, which would otherwise be taken for a source; a repeated
    // option keeps its last value.
    if (arg == "--res" && i + 1 < argc) res = argv[++i];
    else if (arg == "--out" && i + 1 < argc) out = argv[++i];
    else sources.emplace_back(arg);
  }
  if (res.empty() || out.empty() || sources.empty()) {
    std::cerr << "usage: jcdict_build --res <resource folder> --out <base path> <source.tsv>...\n";
    return 2;
  }
  auto grammar = std::make_unique<jcdict::GrammarData>();
  engine::GbUnicodeTables chinese;
  std::string error;
  if (!LoadGrammar(res, *grammar, error)) {
    std::cerr << "jcdict_build: grammar tables: " << error << "\n";
    return 1;
  }
  if (!engine::LoadGbUnicodeTables(res, chinese)) {
    std::cerr << "jcdict_build: no GB-UNI and UNI-GB in " << res << "\n";
    return 1;
  }
  // The builder holds references to both tables, so they must outlive it.
  jcdict::DictionaryBuilder builder(*grammar, chinese);
  jcdict::BuildReport report;
  for (const std::filesystem::path& source : sources) {
    // Binary mode hands the builder the file's bytes without line-end translation.
    std::ifstream in(source, std::ios::binary);
    if (!in) {
      std::cerr << "jcdict_build: cannot read " << source << "\n";
      return 1;
    }
    std::string text{std::istreambuf_iterator<char>(in), {}};
    builder.AddSource(source.filename().string(), text, report);
  }
  // Runs once after the last source, since a later file may itself list a potential: 乗れる there
  // keeps 乗る in an earlier file from getting a second one.
  builder.AddPotentials(report);
  for (const std::string& e : report.errors) std::cerr << "jcdict_build: " << e << "\n";
  // Faulty lines from all sources are printed together, and even one ends the run before either
  // output file is touched.
  if (!report.errors.empty()) return 1;
  DictionaryImage image;
  if (!BuildDictionaryImage(builder.items(), image, error) || !WriteDictionaryFiles(out, image, error)) {
    std::cerr << "jcdict_build: " << error << "\n";
    return 1;
  }
  std::cout << "jcdict_build: " << report.lines << " lines, " << image.headwords << " headwords, "
            << image.record_count << " records\n";
  return 0;
}
