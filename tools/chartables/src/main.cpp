// karavel_chartables: makes the character tables of the engine.
//   symbols --out FILE [--check]        the QX symbol-row tables (a C++ source)
//   gb --res DIR --text DIR             CVDATA GB-UNI, UNI-GB
//   qx --res DIR --text DIR --unihan FILE[,FILE] --rules FILE   CVDATA QXK_UNI, QXH_UNI
//   script --res DIR --text DIR --unihan FILE[,FILE] --rules FILE[,FILE] [--ids N,...(10)]
//                                        TEXT 165-174 (or the ten numbers given)
//   kanji --res DIR --text DIR --unihan FILE[,FILE] --exceptions FILE   CVDATA JP2QX_TBL, QX2JP_TBL
// Binary tables go to <res>/<TYPE>/<NAME>, their readable listings to <text>.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <vector>
#include <string>

#include "gb_tables.h"
#include "kanji_tables.h"
#include "script_data.h"
#include "output.h"
#include "symbols.h"

namespace kc = karavel::chartables;

namespace {

using Options = std::map<std::string, std::string>;

// Starts at 2 because argv[1] is the command. An option followed by another option or by nothing
// is a flag and gets "1": "--out t.cpp --check" gives out = "t.cpp" and check = "1". A repeated
// option keeps its last value.
Options ParseOptions(int argc, char** argv) {
  Options options;
  for (int i = 2; i < argc; ++i) {
    std::string key = argv[i];
    if (key.rfind("--", 0) != 0) throw std::runtime_error("unexpected argument " + key);
    bool isFlag = i + 1 >= argc || std::string(argv[i + 1]).rfind("--", 0) == 0;
    options[key.substr(2)] = isFlag ? "1" : argv[++i];
  }
  return options;
}

// Returns a reference into the map, valid as long as the caller's options are.
const std::string& Need(const Options& options, const std::string& key) {
  auto it = options.find(key);
  if (it == options.end()) throw std::runtime_error("missing --" + key);
  return it->second;
}

int Symbols(const Options& options) {
  auto tables = kc::ComputeQxSymbolTables();
  // The round trip is checked before the output is touched, so tables that lose characters are
  // neither written nor compared.
  int failures = kc::CheckQxRoundTrip(tables);
  if (failures) {
    std::fprintf(stderr, "%d GB2312 characters do not come back from QX code\n", failures);
    return 1;
  }
  std::string source = kc::QxSymbolTablesSource(tables);
  const std::string& out = Need(options, "out");
  if (options.count("check")) {
    // Check mode compares the whole file byte for byte and writes nothing. ReadText reads in
    // binary, so a file with other line endings counts as different.
    if (kc::ReadText(out) != source) {
      std::fprintf(stderr, "%s is not what the generator writes; run karavel_chartables symbols\n", out.c_str());
      return 1;
    }
    return 0;
  }
  kc::WriteText(out, source);
  return 0;
}

std::vector<std::string> CommaList(const std::string& text) {
  std::vector<std::string> items;
  // The bound includes text.size(), so empty items survive: "a," gives "a" and "", and an empty
  // text gives one empty item. At the last item end is the size, and start = end + 1 then ends the
  // loop.
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    items.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return items;
}

karavel::Unihan ReadUnihan(const Options& options) {
  karavel::Unihan unihan;
  // The files are read into the same object, in the order given.
  for (const auto& file : CommaList(Need(options, "unihan"))) unihan.Read(file);
  return unihan;
}

// Keeps the order of the --rules list, since BuildScriptData lets a later file override an earlier
// one.
kc::ScriptData ReadScriptData(const Options& options) {
  std::vector<std::filesystem::path> rules;
  for (const auto& file : CommaList(Need(options, "rules"))) rules.emplace_back(file);
  return kc::BuildScriptData(ReadUnihan(options), rules);
}

kc::ScriptTableIds ReadIds(const Options& options) {
  auto it = options.find("ids");
  if (it == options.end()) return kc::kEngineScriptTableIds;
  auto items = CommaList(it->second);
  // The count has to match ScriptTableIds, whose order the numbers follow; the loop below indexes
  // items by it. Text that is no number makes std::stoi throw, which main reports.
  if (items.size() != 10) throw std::runtime_error("--ids takes ten numbers");
  kc::ScriptTableIds ids;
  for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = std::stoi(items[i]);
  return ids;
}

int Run(const std::string& command, const Options& options) {
  if (command == "symbols") return Symbols(options);
  if (command == "gb") {
    kc::WriteGbTables(Need(options, "res"), Need(options, "text"));
    return 0;
  }
  if (command == "qx") {
    // Held in a local because the lambda below captures it by reference and calls it while the
    // tables are being written.
    kc::ScriptData script = ReadScriptData(options);
    kc::WriteQxTables(Need(options, "res"), Need(options, "text"),
                      [&](char16_t c) { return script.Traditional(c); }, script.ExtraTraditional());
    return 0;
  }
  if (command == "script") {
    kc::WriteScriptTables(Need(options, "res"), Need(options, "text"), ReadScriptData(options), ReadIds(options));
    return 0;
  }
  if (command == "kanji") {
    kc::WriteKanjiTables(Need(options, "res"), Need(options, "text"), ReadUnihan(options),
                         Need(options, "exceptions"));
    return 0;
  }
  // Ends up as exit code 1 through the handler in main, whereas a command line with no command at
  // all returns 2.
  throw std::runtime_error("unknown command " + command);
}

}  // namespace

// Exit codes: 0 for success, 1 for an exception or a failed symbols check, 2 for a missing
// command.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: karavel_chartables symbols|gb|qx|kanji|script [options]\n");
    return 2;
  }
  try {
    // Options are parsed inside the try block, so a malformed command line is reported like any
    // other failure.
    return Run(argv[1], ParseOptions(argc, argv));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "karavel_chartables: %s\n", e.what());
    return 1;
  }
}
