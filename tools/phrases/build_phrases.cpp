// karavel_phrase_builder <description folder> <output folder>
// Reads phrases.txt, nouns.txt, dishes.txt and memo.txt and writes the phrase book's data files.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "karavel/phrasebook/data_format.h"
#include "phrase_description.h"

namespace {

namespace fs = std::filesystem;
using karavel::phrasebook::EncodeUtf16Le;

// An unopenable file gives nullopt, while an empty file gives an empty string, so main can tell
// the two apart. Binary mode leaves carriage returns in; Trim drops them from line ends later.
std::optional<std::string> ReadSource(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Binary mode matters here: text mode on Windows would put a 0x0D byte before each 0x0A, which
// would shift the two-byte units that follow.
bool WriteFile(const fs::path& path, std::u16string_view text) {
  const std::string bytes = EncodeUtf16Le(text);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: karavel_phrase_builder <description folder> <output folder>\n";
    return 2;
  }
  const fs::path sourceFolder = argv[1];
  const fs::path outputFolder = argv[2];
  karavel::phrasebook::builder::Sources sources;
  // Pairs each file name with the member its text goes into, so a single loop can read all four
  // inputs.
  const std::pair<const char*, std::string*> inputs[] = {{"phrases.txt", &sources.phrases},
                                                         {"nouns.txt", &sources.properNouns},
                                                         {"dishes.txt", &sources.dishes},
                                                         {"memo.txt", &sources.memo}};
  for (const auto& [name, text] : inputs) {
    std::optional<std::string> read = ReadSource(sourceFolder / name);
    if (!read) {
      std::cerr << (sourceFolder / name).string() << ": cannot be read\n";
      return 1;
    }
    *text = *read;
  }
  // Every error is printed before giving up, and nothing is created or written until the list is
  // empty, so a bad source leaves earlier output untouched.
  const karavel::phrasebook::builder::BuildResult result = karavel::phrasebook::builder::BuildPhraseData(sources);
  for (const std::string& error : result.errors) std::cerr << error << "\n";
  if (!result.errors.empty()) return 1;

  const auto& files = result.files;
  // Ten files come from six texts: the three k_文例 names share the simplified phrases and the three
  // h_文例 names the traditional ones.
  const std::pair<const char*, const std::u16string*> outputs[] = {
      {"k_文例.txt", &files.phrasesSimplified},  {"k_文例b.txt", &files.phrasesSimplified},
      {"k_文例r.txt", &files.phrasesSimplified}, {"h_文例.txt", &files.phrasesTraditional},
      {"h_文例b.txt", &files.phrasesTraditional}, {"h_文例r.txt", &files.phrasesTraditional},
      {"料理.txt", &files.dishes},                {"置換用リスト.txt", &files.properNouns},
      {"k_memo.txt", &files.memoSimplified},      {"h_memo.txt", &files.memoTraditional}};
  // The error code is not checked because a folder that is still missing makes the first WriteFile
  // fail, and that failure is reported with its path.
  std::error_code ignored;
  fs::create_directories(outputFolder, ignored);
  for (const auto& [name, text] : outputs) {
    if (!WriteFile(outputFolder / name, *text)) {
      std::cerr << (outputFolder / name).string() << ": cannot be written\n";
      return 1;
    }
  }
  return 0;
}
