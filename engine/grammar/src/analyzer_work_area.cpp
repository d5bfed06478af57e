/*
 * Sets up and tears down the state that a morphological analysis runs on. Init fetches the CONNECT
 * resources through the caller's loader, hands the bytes to the parsers, looks up the connection
 * rows of the special codes in the table just parsed, and opens the dictionary last. A step that
 * fails ends the sequence with a message for the user. The loaders that take a bare table do the
 * work, and the work-area ones forward to them.
 */
#include "karavel/engine/grammar/analyzer_work_area.h"

#include "karavel/platform/codepage.h"
#include "karavel/platform/resources.h"

namespace karavel {
namespace {

// Shown when a grammar resource is missing or damaged: the engine cannot analyse without it.
constexpr std::u16string_view kTablesBroken = u"文法テーブルが読み込めません";

// On failure `bytes` stays as it was and the reason names the resource, which InitMorphAnalyzer
// passes on to the user.
bool Load(const ResourceLoader& resources, std::string_view name, std::vector<std::uint8_t>& bytes,
          std::string& error) {
  std::optional<std::vector<std::uint8_t>> found = resources(kConnectResourceType, name);
  if (!found) {
    error = std::string(name) + ": resource missing";
    return false;
  }
  bytes = std::move(*found);
  return true;
}

}  // namespace

ResourceLoader ProgramResourceLoader() {
  return [](std::string_view type, std::string_view name) -> std::optional<std::vector<std::uint8_t>> {
    platform::ResourceResult found = platform::LoadResource(type, name);
    if (!found.found) return std::nullopt;
    return std::move(found.bytes);
  };
}

AnalyzerWorkArea::AnalyzerWorkArea() = default;
AnalyzerWorkArea::~AnalyzerWorkArea() = default;

bool LoadPartOfSpeechTable(const ResourceLoader& resources, PartOfSpeechTable& table, std::string& error) {
  std::vector<std::uint8_t> bytes;
  return Load(resources, kPartOfSpeechResource, bytes, error) && ParsePartOfSpeechTable(bytes, table, error);
}

bool LoadConjugationTable(const ResourceLoader& resources, ConjugationTable& table, std::string& error) {
  std::vector<std::uint8_t> bytes;
  return Load(resources, kConjugationResource, bytes, error) && ParseConjugationTable(bytes, table, error);
}

bool LoadPartOfSpeechTable(AnalyzerWorkArea& area, const ResourceLoader& resources, std::string& error) {
  return LoadPartOfSpeechTable(resources, area.parts_of_speech, error);
}

bool LoadConjugationTable(AnalyzerWorkArea& area, const ResourceLoader& resources, std::string& error) {
  return LoadConjugationTable(resources, area.conjugations, error);
}

// Both resources are fetched before parsing, because the rows can be checked only against the
// matrix dimensions.
bool LoadConnectionTables(const ResourceLoader& resources, ConnectionTables& tables, std::string& error) {
  std::vector<std::uint8_t> table, matrix;
  return Load(resources, kConnectionTableResource, table, error) &&
         Load(resources, kConnectionMatrixResource, matrix, error) &&
         ParseConnectionTables(table, matrix, tables, error);
}

bool LoadConnectionTables(AnalyzerWorkArea& area, const ResourceLoader& resources, std::string& error) {
  return LoadConnectionTables(resources, area.connections, error);
}

int FindConnectionRow(const AnalyzerWorkArea& area, int group, int position) {
  return area.connections.FindConnectionRow(group, position);
}

// Needs the connection table in place: on an empty table each lookup gives -1, which
// ConnectionCost prices at a flat 10. With the default codes the katakana row is the first one
// with group 15 and position 2.
void SetSpecialCodes(AnalyzerWorkArea& area) {
  SpecialCodes& s = area.special;
  s = SpecialCodes{};
  s.katakana_row = FindConnectionRow(area, s.undefined_group, s.katakana_position);
  s.alphabet_row = FindConnectionRow(area, s.undefined_group, s.alphabet_position);
  s.other_row = FindConnectionRow(area, s.undefined_group, s.other_position);
  s.blank_row = FindConnectionRow(area, s.blank_group, s.blank_position);
}

int InitMorphAnalyzer(AnalyzerWorkArea& area, const ResourceLoader& resources,
                      std::string_view data_directory, std::u16string& message) {
  // Set before anything can fail, so that ReleaseMorphAnalyzer does not return early after a
  // failed init and still frees the dictionary.
  area.initialised = 1;
  area.word_weight = 1;
  area.connection_weight = 40;
  area.tie_margin = 0;
  std::string error;
  if (!LoadPartOfSpeechTable(area, resources, error) || !LoadConjugationTable(area, resources, error) ||
      !LoadConnectionTables(area, resources, error)) {
    message = std::u16string(kTablesBroken) + u" (" + Utf8ToUtf16(error) + u")";
    return 0;
  }
  SetSpecialCodes(area);
  area.dictionary = std::make_unique<JcDictionary>();
  // The path built here stays in the area even after a release, so a later init opens the same
  // base path whatever directory it is given. The name is appended as is, so the directory must
  // end with its separator.
  if (area.dictionary_path.empty()) area.dictionary_path = std::string(data_directory) + "JCMAIN";
  int status = OpenDictionary(*area.dictionary, area.dictionary_path);
  if (status != kDictOk) {
    message = ReportDictionaryError(*area.dictionary, status);
    return 0;
  }
  return 1;
}

// A second call does nothing. The tables and special codes stay loaded; the next init replaces
// them.
void ReleaseMorphAnalyzer(AnalyzerWorkArea& area) {
  if (!area.initialised) return;
  if (area.dictionary) {
    CloseDictionary(*area.dictionary);
    area.dictionary.reset();
  }
  area.initialised = 0;
}

}  // namespace karavel
