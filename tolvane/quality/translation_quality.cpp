// translation_quality: sends every sentence of a graded corpus through the real translation engine
// on a device, with the shell client, and prints each miss and the rate of accepted translations.
//
//   translation_quality [--device DIR] [--floor FILE] [--robustness FILE] [--all] CORPUS
//
// A corpus line is: Japanese TAB accepted Chinese (alternatives separated by " | ") [TAB pinyin of
// those alternatives, in the same order and separated the same way; an alternative's pinyin may be
// left empty]; blank lines and lines starting with # are skipped, except that a line starting with
// "## " opens a group named by the rest of it. Prints
//   miss<TAB>Japanese<TAB>first accepted<TAB>engine's Chinese
//   pinyin miss<TAB>Japanese<TAB>expected pinyin<TAB>engine's pinyin
// (with --all also "ok<TAB>Japanese<TAB>Chinese<TAB>pinyin" for each accepted line) and last
// "N of M accepted (P%)", after one "group<TAB>name<TAB>N of M accepted (P%)" line per group when the
// corpus has groups. With --floor, exits 1 when the rate is below the file's rate.
// With --robustness, each line of that file (and an over-long text made here) must come back as a
// reply whose halves hold no 〓 and no control character.
// Every Chinese reply, of the corpus and of the robustness inputs, must be clean: no kana, no ASCII
// comma or full stop beside a Chinese character, no bracketed alternative after a Chinese word;
// each fault prints "unclean<TAB>Japanese<TAB>Chinese<TAB>what" and makes the exit status 1.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "karavel/platform/codepage.h"
#include "karavel/platform/device.h"
#include "karavel/platform/process.h"
#include "translation_client.h"

namespace {

using karavel::Utf16ToUtf8;
using karavel::Utf8ToUtf16;
using karavel::translate::ClientStatus;
using karavel::translate::TranslationClient;

struct CorpusLine {
  int lineNumber = 0;
  std::size_t group = 0;  // index into Corpus::groups; 0 when the corpus opens no group
  std::string japanese;
  std::vector<std::string> accepted;
  std::vector<std::string> pinyin;  // per accepted alternative; empty where the line has none
};

std::vector<std::string> SplitOn(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, from)) {
    parts.push_back(text.substr(from, at - from));
    from = at + separator.size();
  }
  parts.push_back(text.substr(from));
  return parts;
}

std::string Trimmed(std::string text) {
  const auto blank = [](char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  std::size_t start = 0;
  while (start < text.size() && blank(text[start])) ++start;
  return text.substr(start);
}

// Lines of a text file, without their line ends.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

bool Skipped(const std::string& line) { return Trimmed(line).empty() || line[0] == '#'; }

struct Corpus {
  std::vector<CorpusLine> lines;
  std::vector<std::string> groups;  // names in the order the corpus opens them; empty when it opens none
};

std::optional<Corpus> ReadCorpus(const std::string& path) {
  const auto lines = ReadLines(path);
  if (!lines) return std::nullopt;
  Corpus corpus;
  for (std::size_t i = 0; i < lines->size(); ++i) {
    const std::string& line = (*lines)[i];
    if (line.rfind("## ", 0) == 0) {
      corpus.groups.push_back(Trimmed(line.substr(3)));
      continue;
    }
    if (Skipped(line)) continue;
    const std::vector<std::string> fields = SplitOn(line, "\t");
    if (fields.size() < 2 || fields.size() > 3 || Trimmed(fields[0]).empty() || Trimmed(fields[1]).empty()) {
      std::fprintf(stderr, "%s:%zu: expected Japanese TAB accepted Chinese [TAB pinyin]\n", path.c_str(), i + 1);
      return std::nullopt;
    }
    CorpusLine entry{static_cast<int>(i + 1), corpus.groups.empty() ? 0 : corpus.groups.size() - 1,
                     Trimmed(fields[0]), {}, {}};
    for (const std::string& alternative : SplitOn(fields[1], "|")) entry.accepted.push_back(Trimmed(alternative));
    if (fields.size() == 3) {
      for (const std::string& pinyin : SplitOn(fields[2], "|")) entry.pinyin.push_back(Trimmed(pinyin));
      if (entry.pinyin.size() > entry.accepted.size()) {
        std::fprintf(stderr, "%s:%zu: more pinyin than accepted translations\n", path.c_str(), i + 1);
        return std::nullopt;
      }
    }
    corpus.lines.push_back(entry);
  }
  return corpus;
}

// The rate a floor file holds (its first number), or nullopt.
std::optional<double> ReadFloor(const std::string& path) {
  const auto lines = ReadLines(path);
  if (!lines) return std::nullopt;
  for (const std::string& line : *lines) {
    if (Skipped(line)) continue;
    try {
      return std::stod(line);
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

struct Translation {
  bool replied = false;
  std::string chinese;
  std::string pinyin;
  std::string failure;
};

Translation Translate(TranslationClient& client, const std::string& japanese) {
  const auto result = client.Translate(Utf8ToUtf16(japanese), karavel::translate::DefaultDataDirectory());
  if (result.status != ClientStatus::Replied) return {false, "", "", karavel::translate::StatusText(result.status)};
  return {true, Trimmed(Utf16ToUtf8(result.reply.chinese)), Trimmed(Utf16ToUtf8(result.reply.pinyin)), ""};
}

// A half a reader can read: no 〓 (a character the code tables lack) and no control character.
bool Readable(const std::u16string& half) {
  for (const char16_t unit : half) {
    if (unit == u'\u3013') return false;
    if (unit < 0x20 && unit != u'\r' && unit != u'\n') return false;
    if (unit == 0x7F) return false;
  }
  return true;
}

bool IsHan(char16_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}
bool IsKana(char16_t c) { return (c >= 0x3041 && c <= 0x30FA) || c == 0x30FC || (c >= 0xFF66 && c <= 0xFF9F); }
bool IsAsciiWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// What makes a Chinese reply unclean, or nullptr when it is clean.
const char* Unclean(const std::u16string& chinese) {
  for (std::size_t i = 0; i < chinese.size(); ++i) {
    const char16_t c = chinese[i];
    const char16_t before = i > 0 ? chinese[i - 1] : u' ';
    const char16_t after = i + 1 < chinese.size() ? chinese[i + 1] : u' ';
    if (IsKana(c)) return "kana";
    if ((c == u',' || c == u'.') && (IsHan(before) || IsHan(after)) && !IsAsciiWordChar(before) &&
        !IsAsciiWordChar(after)) {
      return "ASCII comma or full stop in Chinese";
    }
    if ((c == u'(' || c == u'\uFF08') && IsHan(before)) {
      for (std::size_t j = i + 1; j < chinese.size() && chinese[j] != u')' && chinese[j] != u'\uFF09'; ++j) {
        if (IsHan(chinese[j])) return "bracketed alternative";
      }
    }
  }
  return nullptr;
}

// Prints the fault of an unclean reply; true when it is clean.
bool CheckClean(const std::string& japanese, const std::u16string& chinese) {
  const char* fault = Unclean(chinese);
  if (fault == nullptr) return true;
  std::printf("unclean\t%s\t%s\t%s\n", japanese.substr(0, 120).c_str(), Utf16ToUtf8(chinese).c_str(), fault);
  return false;
}

int CheckRobustness(TranslationClient& client, const std::string& path, std::size_t& unclean) {
  const auto lines = ReadLines(path);
  if (!lines) {
    std::fprintf(stderr, "translation_quality: cannot read %s\n", path.c_str());
    return 2;
  }
  std::vector<std::string> inputs;
  for (const std::string& line : *lines) {
    if (!Skipped(line)) inputs.push_back(line);
  }
  std::string longText;
  while (longText.size() < 3 * 400) longText += "東京から北京まで飛行機で行きます。";
  inputs.push_back(longText);
  int failures = 0;
  for (const std::string& input : inputs) {
    const auto result = client.Translate(Utf8ToUtf16(input), karavel::translate::DefaultDataDirectory());
    const bool replied = result.status == ClientStatus::Replied;
    if (replied && !CheckClean(input, result.reply.chinese)) ++unclean;
    if (!replied || !Readable(result.reply.chinese) || !Readable(result.reply.pinyin) || result.reply.chinese.empty()) {
      ++failures;
      std::printf("unreadable\t%s\t%s\t%s\n", input.substr(0, 120).c_str(),
                  replied ? Utf16ToUtf8(result.reply.chinese).c_str() : karavel::translate::StatusText(result.status),
                  replied ? Utf16ToUtf8(result.reply.pinyin).c_str() : "");
    }
  }
  std::printf("%zu of %zu robustness inputs readable\n", inputs.size() - failures, inputs.size());
  return failures == 0 ? 0 : 1;
}

// The index of the accepted alternative the Chinese is, or nullopt.
std::optional<std::size_t> AcceptedAs(const CorpusLine& entry, const std::string& chinese) {
  for (std::size_t i = 0; i < entry.accepted.size(); ++i) {
    if (entry.accepted[i] == chinese) return i;
  }
  return std::nullopt;
}

double Percent(std::size_t part, std::size_t whole) {
  return whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole);
}

int Usage() {
  std::fprintf(stderr, "usage: translation_quality [--device DIR] [--floor FILE] [--robustness FILE] [--all] CORPUS\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  karavel::platform::InitProcess(argc, argv);
  std::string corpusPath, floorPath, robustnessPath;
  bool showAll = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--device" && i + 1 < argc) {
      karavel::platform::SetDeviceRoot(argv[++i]);
    } else if (arg == "--floor" && i + 1 < argc) {
      floorPath = argv[++i];
    } else if (arg == "--robustness" && i + 1 < argc) {
      robustnessPath = argv[++i];
    } else if (arg == "--all") {
      showAll = true;
    } else if (arg.rfind("--", 0) == 0 || !corpusPath.empty()) {
      return Usage();
    } else {
      corpusPath = arg;
    }
  }
  if (corpusPath.empty()) return Usage();
  const auto corpus = ReadCorpus(corpusPath);
  if (!corpus || corpus->lines.empty()) {
    std::fprintf(stderr, "translation_quality: no corpus in %s\n", corpusPath.c_str());
    return 2;
  }
  std::optional<double> floor;
  if (!floorPath.empty() && !(floor = ReadFloor(floorPath))) {
    std::fprintf(stderr, "translation_quality: no rate in %s\n", floorPath.c_str());
    return 2;
  }

  TranslationClient client;
  std::size_t accepted = 0, pinyinChecked = 0, pinyinRight = 0, unclean = 0;
  std::vector<std::size_t> groupLines(corpus->groups.size()), groupAccepted(corpus->groups.size());
  for (const CorpusLine& entry : corpus->lines) {
    if (!corpus->groups.empty()) ++groupLines[entry.group];
    const Translation got = Translate(client, entry.japanese);
    if (!got.replied) {
      std::printf("miss\t%s\t%s\t(%s)\n", entry.japanese.c_str(), entry.accepted.front().c_str(), got.failure.c_str());
      continue;
    }
    if (!CheckClean(entry.japanese, Utf8ToUtf16(got.chinese))) ++unclean;
    const std::optional<std::size_t> as = AcceptedAs(entry, got.chinese);
    if (!as) {
      std::printf("miss\t%s\t%s\t%s\n", entry.japanese.c_str(), entry.accepted.front().c_str(), got.chinese.c_str());
      continue;
    }
    ++accepted;
    if (!corpus->groups.empty()) ++groupAccepted[entry.group];
    if (showAll) std::printf("ok\t%s\t%s\t%s\n", entry.japanese.c_str(), got.chinese.c_str(), got.pinyin.c_str());
    if (*as >= entry.pinyin.size() || entry.pinyin[*as].empty()) continue;
    ++pinyinChecked;
    if (got.pinyin == entry.pinyin[*as]) {
      ++pinyinRight;
    } else {
      std::printf("pinyin miss\t%s\t%s\t%s\n", entry.japanese.c_str(), entry.pinyin[*as].c_str(), got.pinyin.c_str());
    }
  }
  int status = 0;
  if (!robustnessPath.empty()) status = CheckRobustness(client, robustnessPath, unclean);
  client.CloseEngine();

  const double rate = Percent(accepted, corpus->lines.size());
  std::printf("pinyin: %zu of %zu checked lines right\n", pinyinRight, pinyinChecked);
  for (std::size_t g = 0; g < corpus->groups.size(); ++g) {
    std::printf("group\t%s\t%zu of %zu accepted (%.1f%%)\n", corpus->groups[g].c_str(), groupAccepted[g], groupLines[g],
                Percent(groupAccepted[g], groupLines[g]));
  }
  std::printf("%zu of %zu accepted (%.1f%%)\n", accepted, corpus->lines.size(), rate);
  std::printf("%zu unclean replies\n", unclean);
  if (unclean != 0) status = 1;
  if (floor && rate + 1e-9 < *floor) {
    std::printf("below the floor of %.1f%%\n", *floor);
    status = 1;
  }
  return status;
}
