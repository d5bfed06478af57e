/*
 * Builds throwaway dictionaries for tests. TSV lines are parsed by the dictionary builder against
 * grammar and Chinese tables shared by the whole process, and the resulting items pile up in
 * memory until Write turns them into files in a folder owned by the fixture. That folder goes away
 * with the fixture, so the fixture must outlive any use of the written files.
 */
#include "fixture_dictionary.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "demo_analyser.h"
#include "jcdict_builder.h"
#include "karavel/engine/grammar/analyzer_work_area.h"
#include "karavel/engine/table_file.h"
#include "karavel/platform/resources.h"

namespace karavel::testing {
namespace {

struct BuilderTables {
  jcdict::GrammarData grammar;
  engine::GbUnicodeTables chinese;
};

const BuilderTables& Tables() {
  // Built on first use and then kept, so a load failure is reported in whichever test gets here
  // first.
  static const std::unique_ptr<BuilderTables> tables = [] {
    auto t = std::make_unique<BuilderTables>();
    platform::SetResourceFolder(DemoResources());
    ResourceLoader loader = ProgramResourceLoader();
    std::string error;
    bool ok = LoadPartOfSpeechTable(loader, t->grammar.parts_of_speech, error) &&
              LoadConjugationTable(loader, t->grammar.conjugations, error) &&
              LoadConnectionTables(loader, t->grammar.connections, error) &&
              engine::LoadGbUnicodeTables(DemoResources(), t->chinese);
    EXPECT_TRUE(ok) << error;
    return t;
  }();
  return *tables;
}

}  // namespace

int FixtureDictionary::Row(int group, int position) {
  return Tables().grammar.connections.FindConnectionRow(group, position);
}

FixtureDictionary::FixtureDictionary() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, and the counter separates fixtures
  // within one process.
  folder_ = std::filesystem::temp_directory_path() /
            ("karavel-analyser-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(folder_);
}

FixtureDictionary::~FixtureDictionary() {
  // With an error code, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

std::vector<DictionaryItem> FixtureDictionary::Parse(std::string_view tsv) {
  // A new builder for each call keeps words of earlier calls out of the returned items.
  jcdict::DictionaryBuilder builder(Tables().grammar, Tables().chinese);
  jcdict::BuildReport report;
  builder.AddSource("fixture.tsv", tsv, report);
  EXPECT_TRUE(report.errors.empty()) << report.errors.front();
  return builder.items();
}

void FixtureDictionary::Add(std::string_view tsv_line) {
  Add(tsv_line, [](DictEntry&) {});
}

void FixtureDictionary::Add(std::string_view tsv_line, const std::function<void(DictEntry&)>& edit) {
  std::vector<DictionaryItem> items = Parse(std::string(tsv_line) + "\n");
  for (DictionaryItem& item : items) edit(item.entry);
  items_.insert(items_.end(), items.begin(), items.end());
}

void FixtureDictionary::AddCompound(int weight, int connection_row, const std::vector<std::string>& part_lines) {
  DictionaryItem compound;
  std::string headword;
  for (const std::string& line : part_lines) {
    std::vector<DictionaryItem> items = Parse(line + "\n");
    // Only items[0] is used, so a line must give exactly one item. A failed assertion returns
    // before the compound is stored.
    ASSERT_EQ(items.size(), 1u) << line;
    compound.parts.push_back(items[0].entry);
    // The head spells its parts in order: parts of 4 and 2 bytes give a headword of 6.
    headword += items[0].entry.headword;
  }
  DictEntry& head = compound.entry;
  // Strictly less, which leaves at least one byte of the array after the copied text.
  ASSERT_LT(headword.size(), sizeof head.headword);
  std::memcpy(head.headword, headword.data(), headword.size());
  head.group = kCompoundHead;
  head.weight = static_cast<std::int16_t>(weight);
  head.connection_row = connection_row;
  items_.push_back(compound);
}

// The items are kept, so words added later go into the next Write along with the earlier ones.
std::string FixtureDictionary::Write() {
  DictionaryImage image;
  std::string error;
  std::string base = (folder_ / "JCMAIN").string();
  EXPECT_TRUE(BuildDictionaryImage(items_, image, error)) << error;
  EXPECT_TRUE(WriteDictionaryFiles(base, image, error)) << error;
  return base;
}

}  // namespace karavel::testing
