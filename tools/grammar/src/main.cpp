// grammar_tables <source folder> <output folder>: writes HINSI_TBL, KATUYOU_TBL, CON_TBL_PDA
// and CON_MTR from hinsi.txt, katuyou.txt and connect.txt.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "grammar_compiler.h"

namespace {

bool ReadText(const std::filesystem::path& path, std::string& text) {
  // Binary mode hands over the line ends as they are; the compiler strips a CR before LF itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  // Binary mode matters here: text mode on Windows would turn each LF of the CR LF pairs into
  // another CR LF and spoil the binary tables.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return out.good();
}

}  // namespace

// Exits with 2 for wrong usage and 1 for a file or grammar error.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: grammar_tables <source folder> <output folder>\n";
    return 2;
  }
  std::filesystem::path source = argv[1], output = argv[2];
  std::string hinsi, katuyou, rules;
  // The list holds copies of its pairs, so each pair carries a pointer through which the outer
  // string is filled.
  for (auto [name, text] : {std::pair{"hinsi.txt", &hinsi}, {"katuyou.txt", &katuyou}, {"connect.txt", &rules}}) {
    if (!ReadText(source / name, *text)) {
      std::cerr << "grammar_tables: cannot read " << (source / name) << "\n";
      return 1;
    }
  }
  karavel::grammar::GrammarResources tables;
  std::string error;
  if (!karavel::grammar::CompileGrammar(hinsi, katuyou, rules, tables, error)) {
    std::cerr << "grammar_tables: " << error << "\n";
    return 1;
  }
  // The output folder is first touched here, after everything has compiled, so a faulty source
  // leaves the earlier tables in place.
  std::filesystem::create_directories(output);
  for (auto [name, bytes] : {std::pair{"HINSI_TBL", &tables.part_of_speech}, {"KATUYOU_TBL", &tables.conjugation},
                             {"CON_TBL_PDA", &tables.connection_table}, {"CON_MTR", &tables.connection_matrix}}) {
    if (!WriteBytes(output / name, *bytes)) {
      std::cerr << "grammar_tables: cannot write " << (output / name) << "\n";
      return 1;
    }
  }
  return 0;
}
