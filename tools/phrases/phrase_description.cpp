/*
 * Turns four hand-written descriptions into the texts of the phrase book's data files, checking
 * them on the way. MeaningfulLines yields numbered source lines, CategoryTracker supplies the
 * category levels of the entries below a header, and the Build functions join levels and texts
 * into TAB-separated lines; the memo has no categories. Problems collect in one shared error list
 * instead of stopping the run, so texts are filled in even when the input is bad, and callers must
 * look at the errors first. Proper nouns are built before phrases, which refer to them by id and
 * by top category. Nouns, dishes and phrases are also parsed back to prove that they survive
 * loading.
 */
#include "phrase_description.h"

#include <algorithm>
#include <map>
#include <optional>

#include "karavel/phrasebook/data_format.h"
#include "karavel/platform/codepage.h"

namespace karavel::phrasebook::builder {
namespace {

// The loader's buffers: a line of 2,000 characters and fields of 200, terminators included.
constexpr std::size_t kLongestLine = 1999;
constexpr std::size_t kLongestField = 199;
constexpr std::size_t kShortestLine = 10;

// A trimmed line with its 1-based position in the source; blank and comment lines are counted too,
// so error messages match what an editor shows.
struct SourceLine {
  int number = 0;
  std::string text;
};

class Errors {
 public:
  Errors(std::vector<std::string>& sink, std::string file) : sink_(sink), file_(std::move(file)) {}
  void Add(int line, const std::string& message) {
    sink_.push_back(file_ + ":" + std::to_string(line) + ": " + message);
  }

 private:
  std::vector<std::string>& sink_;
  std::string file_;
};

// Strips spaces, TABs and carriage returns from both ends, so sources with CRLF line ends read the
// same as those with LF. Text made only of these characters becomes empty.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// Splits at LF, trims, and drops blank lines and those starting with '#'. Callers may therefore
// read text[0] without checking for an empty line.
std::vector<SourceLine> MeaningfulLines(const std::string& text) {
  std::vector<SourceLine> lines;
  std::size_t start = 0;
  // With "<=", text ending in LF yields one last empty line, which is dropped. When no LF is left,
  // end is text.size(), so start becomes size + 1 and the loop ends.
  for (int number = 1; start <= text.size(); ++number) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(std::string_view(text).substr(start, end - start));
    if (!line.empty() && line[0] != '#') lines.push_back({number, line});
    start = end + 1;
  }
  return lines;
}

// Keeps empty parts, so positions stay meaningful: "a||b" gives "a", "" and "b", and empty text
// gives one empty part. Each part is trimmed before conversion to UTF-16.
std::vector<std::u16string> Split(std::string_view text, char separator) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (;;) {
    std::size_t at = text.find(separator, start);
    parts.push_back(Utf8ToUtf16(Trim(text.substr(start, at == std::string_view::npos ? at : at - start))));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

std::string Utf8(std::u16string_view text) { return Utf16ToUtf8(text); }

// Counts occurrences that do not overlap, resuming after each match. An empty search text would
// never end the loop, so it must have at least one character.
std::size_t Count(std::u16string_view text, std::u16string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::u16string_view::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

std::u16string JoinFields(const std::vector<std::u16string>& fields) {
  std::u16string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line.push_back(u'\t');
    line.append(fields[i]);
  }
  return line;
}

// Categories: each distinct list of levels in one unbroken run, so the pages list it once.
class CategoryTracker {
 public:
  // maxLevels is the fixed number of category columns in the output: 4 for nouns and phrases, 3
  // for dishes.
  CategoryTracker(Errors& errors, std::size_t maxLevels) : errors_(errors), maxLevels_(maxLevels) {}

  // Takes a header line such as "@A > B", drops the '@' and makes its levels current. After an
  // error the header still takes effect, so the entries below it are checked too.
  void Start(const SourceLine& line) {
    std::vector<std::u16string> levels = Split(std::string_view(line.text).substr(1), '>');
    if (levels.size() > maxLevels_) errors_.Add(line.number, "more than " + std::to_string(maxLevels_) + " levels");
    for (const auto& level : levels) {
      if (level.empty()) errors_.Add(line.number, "empty category level");
      CheckField(line.number, level);
    }
    // Padding to a fixed count keeps the later columns in place: "A > B" with four levels becomes
    // A, B and two empty fields. It also makes the comparison with seen_ work on lists of equal
    // length.
    levels.resize(maxLevels_);
    // Whole lists are compared, so "A > B" and "A > C" may both occur, but A, then B, then A again
    // is reported at the third header. Repeating the same header straight away is reported as
    // well.
    if (std::find(seen_.begin(), seen_.end(), levels) != seen_.end()) {
      errors_.Add(line.number, "category " + Utf8(levels[0]) + " appears in two places; keep it together");
    }
    seen_.push_back(levels);
    current_ = levels;
  }
  // The current levels, or an error when no category has been started.
  std::optional<std::vector<std::u16string>> Current(int line) {
    if (!current_) errors_.Add(line, "entry before any category");
    return current_;
  }
  // Lengths count UTF-16 units, not bytes or visible characters. TAB and LF are refused because
  // they separate fields and lines in the output.
  void CheckField(int line, std::u16string_view field) {
    if (field.size() > kLongestField) errors_.Add(line, "field longer than 199 characters");
    if (field.find_first_of(u"\t\n") != std::u16string_view::npos) errors_.Add(line, "TAB or LF in a field");
  }

 private:
  Errors& errors_;
  std::size_t maxLevels_;
  std::vector<std::vector<std::u16string>> seen_;
  std::optional<std::vector<std::u16string>> current_;
};

// Expects the line without its LF. Both limits are inclusive: 10 and 1,999 characters pass, 9 and
// 2,000 are reported.
void CheckLine(Errors& errors, int number, std::u16string_view line) {
  if (line.size() > kLongestLine) errors.Add(number, "line longer than 1,999 characters");
  if (line.size() < kShortestLine) errors.Add(number, "line shorter than 10 characters would end the file");
}

// What phrases need from the noun list besides its text: ids for the "noun=" flag and the distinct
// first levels that placeholders may name.
struct ProperNouns {
  std::u16string text;
  std::map<std::u16string, int> idByJapanese;
  std::vector<std::u16string> topCategories;
};

// Calls entry(line, levels, texts) for every entry line under a category.
template <class Entry>
void ForEachEntry(const std::string& source, CategoryTracker& categories, Entry entry) {
  for (const SourceLine& line : MeaningfulLines(source)) {
    if (line.text[0] == '@') {
      categories.Start(line);
      continue;
    }
    // An entry before the first header is reported by Current and skipped, so the callback can
    // rely on a full set of levels.
    if (auto levels = categories.Current(line.number)) entry(line, *levels, Split(line.text, '|'));
  }
}

// The size test comes first because begin() + count would otherwise run past the end of a short
// list.
bool AllGiven(const std::vector<std::u16string>& texts, std::size_t count) {
  return texts.size() >= count && std::none_of(texts.begin(), texts.begin() + count, [](auto& t) { return t.empty(); });
}

// The file line of a list entry: its category levels, then its texts.
std::u16string EntryLine(Errors& errors, CategoryTracker& categories, int number,
                         std::vector<std::u16string> levels, const std::vector<std::u16string>& texts) {
  levels.insert(levels.end(), texts.begin(), texts.end());
  for (const auto& field : levels) categories.CheckField(number, field);
  const std::u16string line = JoinFields(levels);
  CheckLine(errors, number, line);
  return line + u"\n";
}

// Builds the noun list together with the lookups used for phrases. A malformed entry is reported
// and left out, so it takes no id.
ProperNouns BuildProperNouns(const std::string& source, std::vector<std::string>& sink) {
  Errors errors(sink, "nouns.txt");
  CategoryTracker categories(errors, 4);
  ProperNouns nouns;
  int id = 0;
  ForEachEntry(source, categories, [&](const SourceLine& line, const auto& levels, const auto& texts) {
    if (texts.size() != 4 || !AllGiven(texts, 4)) {
      errors.Add(line.number, "a proper noun needs Japanese | simplified | traditional | pinyin");
      return;
    }
    nouns.text += EntryLine(errors, categories, line.number, levels, texts);
    // Ids count accepted entries from 1 in file order, so moving an entry changes the number that
    // phrases store for it. The id advances on a duplicate as well, while the map keeps the first
    // one.
    if (!nouns.idByJapanese.emplace(texts[0], ++id).second) {
      errors.Add(line.number, "proper noun " + Utf8(texts[0]) + " listed twice");
    }
    if (std::find(nouns.topCategories.begin(), nouns.topCategories.end(), levels[0]) == nouns.topCategories.end()) {
      nouns.topCategories.push_back(levels[0]);
    }
  });
  // The parsed record count must match the number of distinct Japanese names. A line the parser
  // drops, or one that ends its reading early, shows up here as a difference.
  if (ParseProperNounFile(nouns.text, false).records.size() != nouns.idByJapanese.size()) {
    errors.Add(0, "the proper-noun list does not read back whole");
  }
  return nouns;
}

std::u16string BuildDishes(const std::string& source, std::vector<std::string>& sink) {
  Errors errors(sink, "dishes.txt");
  CategoryTracker categories(errors, 3);
  std::u16string text;
  std::size_t count = 0;
  // texts is taken by value, unlike in the noun list, because the callback may append to it.
  ForEachEntry(source, categories, [&](const SourceLine& line, const auto& levels, auto texts) {
    // The picture is optional, so a missing one becomes an empty sixth field and every dish line
    // has the same number of columns. AllGiven tests only the first five, so an explicitly empty
    // picture passes too.
    if (texts.size() == 5) texts.emplace_back();
    if (texts.size() != 6 || !AllGiven(texts, 5)) {
      errors.Add(line.number, "a dish needs Japanese | simplified | traditional | pinyin | description [| picture]");
      return;
    }
    text += EntryLine(errors, categories, line.number, levels, texts);
    ++count;
  });
  if (ParseDishFile(text, false).records.size() != count) errors.Add(0, "the dish list does not read back whole");
  return text;
}

struct AlternativeSource {
  int line = 0;
  std::u16string japanese, simplified, traditional, pinyin;
};

// A phrase as written in the source, before its flags are interpreted. Its line number is used for
// errors about the phrase, while each alternative carries its own.
struct PhraseSource {
  int line = 0;
  std::vector<std::u16string> levels;
  AlternativeSource texts;
  std::u16string flags;
  std::vector<AlternativeSource> alternatives;
};

// Checks that concern slots, placeholders and alternatives. It only reports and changes no phrase;
// both references must outlive it.
class PhraseChecker {
 public:
  PhraseChecker(Errors& errors, const ProperNouns& nouns) : errors_(errors), nouns_(nouns) {}

  // The slot of the four texts: all or none have one, each at most one, and a placeholder default
  // pairs with empty Chinese and pinyin slots. Returns the Japanese default.
  std::u16string CheckSlots(const PhraseSource& phrase) {
    const AlternativeSource& t = phrase.texts;
    const ExtractedSlot j = ExtractSlot(t.japanese, SlotScript::Japanese);
    const ExtractedSlot others[] = {ExtractSlot(t.simplified, SlotScript::Chinese),
                                    ExtractSlot(t.traditional, SlotScript::Chinese),
                                    ExtractSlot(t.pinyin, SlotScript::Pinyin)};
    // The last test catches a "<" that ExtractSlot did not accept as a slot, which counting the
    // brackets alone would miss.
    if (Count(t.japanese, u"<") > 1 || Count(t.japanese, u">") > 1 || (Count(t.japanese, u"<") != 0) != j.hasSlot) {
      Error(phrase.line, "the Japanese text needs one slot \"<...>\" at most");
    }
    for (const std::u16string* text : {&t.simplified, &t.traditional, &t.pinyin}) {
      if (Count(*text, u"（") > 1 || Count(*text, u"）") > 1 || text->find_first_of(u"<>") != std::u16string::npos) {
        Error(phrase.line, "a Chinese or pinyin text needs one slot \"（...）\" at most and no \"<\" \">\"");
      }
    }
    for (const ExtractedSlot& other : others) {
      if (other.hasSlot != j.hasSlot) Error(phrase.line, "the four texts must all have a slot or none");
    }
    if (!j.hasSlot) {
      if (!phrase.alternatives.empty()) Error(phrase.line, "alternatives without a slot");
      return {};
    }
    if (j.defaultText.empty()) Error(phrase.line, "empty slot default");
    const bool placeholder = IsPlaceholderText(j.defaultText);
    for (const ExtractedSlot& other : others) {
      // Reports both mismatches with one comparison: a placeholder default beside a filled Chinese
      // or pinyin slot, and an ordinary default beside an empty one.
      if (placeholder != other.defaultText.empty()) {
        Error(phrase.line, placeholder ? "a placeholder slot pairs with \"（）\"" : "empty Chinese or pinyin slot");
      }
    }
    return j.defaultText;
  }

  // Ordinary text and the user-name placeholder pass at once. For others, the first and last
  // characters are cut off and the rest must equal a first-level noun category; deeper levels do
  // not count.
  void CheckPlaceholder(int line, std::u16string_view japanese) {
    if (!IsPlaceholderText(japanese) || japanese == kUserNamePlaceholder) return;
    std::u16string category(japanese.substr(1, japanese.size() - 2));
    if (std::find(nouns_.topCategories.begin(), nouns_.topCategories.end(), category) == nouns_.topCategories.end()) {
      Error(line, "no proper-noun list for the placeholder " + Utf8(japanese));
    }
  }

  // An alternative is either a placeholder with its other three texts empty or an ordinary one
  // with all four filled. PhraseLine relies on this when it writes skip markers for placeholders.
  void CheckAlternative(const AlternativeSource& alternative) {
    const bool placeholder = IsPlaceholderText(alternative.japanese);
    const bool othersEmpty =
        alternative.simplified.empty() && alternative.traditional.empty() && alternative.pinyin.empty();
    if (placeholder && !othersEmpty) Error(alternative.line, "a placeholder alternative stands alone");
    if (!placeholder && (alternative.japanese.empty() || alternative.simplified.empty() ||
                         alternative.traditional.empty() || alternative.pinyin.empty())) {
      Error(alternative.line, "an alternative needs Japanese | simplified | traditional | pinyin");
    }
    for (const std::u16string* text : {&alternative.japanese, &alternative.simplified, &alternative.traditional,
                                       &alternative.pinyin}) {
      if (text->find_first_of(u"<>") != std::u16string::npos) Error(alternative.line, "\"<\" or \">\" in an alternative");
      if (text->starts_with(kDirectInputMark)) Error(alternative.line, "an alternative may not begin with \"D_\"");
    }
    CheckPlaceholder(alternative.line, alternative.japanese);
  }

  void Error(int line, const std::string& message) { errors_.Add(line, message); }

 private:
  Errors& errors_;
  const ProperNouns& nouns_;
};

// -1 means that the flag was not given, and it is written to the file as it stands.
struct Flags {
  int favourite = -1;
  int frequent = -1;
  int properNoun = -1;
};

// Reads flags separated by spaces: "freq fav=3" sets frequent to 1 and favourite to 3 and leaves
// properNoun at -1. If a flag is repeated, the last one wins. Noun flags need the finished noun
// list, and a name after "noun=" cannot contain a space.
Flags ReadFlags(const PhraseSource& phrase, const ProperNouns& nouns, PhraseChecker& checker) {
  Flags flags;
  std::string text = Utf8(phrase.flags);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    const std::string flag = text.substr(start, end - start);
    start = end + 1;
    // Two spaces in a row produce an empty piece, which is skipped rather than reported as
    // unknown.
    if (flag.empty()) continue;
    if (flag == "freq") {
      flags.frequent = 1;
    } else if (flag.starts_with("fav=") && flag.size() > 4 &&
               std::all_of(flag.begin() + 4, flag.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      flags.favourite = std::stoi(flag.substr(4));
    } else if (flag.starts_with("noun=")) {
      auto found = nouns.idByJapanese.find(Utf8ToUtf16(flag.substr(5)));
      if (found == nouns.idByJapanese.end()) {
        checker.Error(phrase.line, "no proper noun " + flag.substr(5));
      } else {
        flags.properNoun = found->second;
      }
    } else {
      checker.Error(phrase.line, "unknown flag " + flag);
    }
  }
  return flags;
}

std::u16string Decimal(int value) { return Utf8ToUtf16(std::to_string(value)); }

// The file line of a phrase in one script; alternatives after the slot default follow as triples.
std::u16string PhraseLine(const PhraseSource& phrase, const Flags& flags, bool traditional) {
  // A phrase has 4 levels, 3 texts and 3 numbers, so 10 fields, plus 3 for each alternative: two
  // alternatives make 16.
  std::vector<std::u16string> fields = phrase.levels;
  fields.push_back(phrase.texts.japanese);
  fields.push_back(traditional ? phrase.texts.traditional : phrase.texts.simplified);
  fields.push_back(phrase.texts.pinyin);
  fields.push_back(Decimal(flags.favourite));
  fields.push_back(Decimal(flags.frequent));
  fields.push_back(Decimal(flags.properNoun));
  for (const AlternativeSource& alternative : phrase.alternatives) {
    const bool placeholder = IsPlaceholderText(alternative.japanese);
    fields.push_back(alternative.japanese);
    // Chinese and pinyin are empty for a placeholder, so the marker fills both columns and the
    // alternative still takes up three fields.
    fields.push_back(placeholder ? std::u16string(kSkipMarker)
                                 : traditional ? alternative.traditional : alternative.simplified);
    fields.push_back(placeholder ? std::u16string(kSkipMarker) : alternative.pinyin);
  }
  return JoinFields(fields) + u"\n";
}

// The loader must give back exactly these records and the saver exactly these bytes.
void CheckRoundTrip(PhraseChecker& checker, int line, const std::u16string& text) {
  // The end marker is added so that the single line forms a complete file. The record count is
  // tested first, which keeps the [0] accesses valid, and the formatted line must match to the
  // last character, LF included.
  ParsedFile<PhraseRecord> file = ParsePhraseFile(text + u"--END--");
  if (file.records.size() != 1 || !file.stop.Complete() ||
      FormatPhraseLine(file.records[0], file.categories[0], file.records[0].favouritePosition) != text) {
    checker.Error(line, "the phrase does not read back as written");
  }
}

// Gathers each phrase with the '+' lines below it, so that checks and output see them together.
// Rejected lines are reported and left out.
std::vector<PhraseSource> ReadPhrases(const std::string& source, Errors& errors, CategoryTracker& categories) {
  std::vector<PhraseSource> phrases;
  for (const SourceLine& line : MeaningfulLines(source)) {
    if (line.text[0] == '@') {
      categories.Start(line);
      continue;
    }
    const bool alternative = line.text[0] == '+';
    std::vector<std::u16string> texts = Split(alternative ? std::string_view(line.text).substr(1) : line.text, '|');
    if (alternative) {
      // Pads short lines, so a placeholder alternative can be written as "+" and one text;
      // CheckAlternative later decides whether the blanks are allowed. Longer lines keep their
      // size and fail the next test.
      texts.resize(std::max<std::size_t>(texts.size(), 4));
      if (phrases.empty() || texts.size() != 4) {
        errors.Add(line.number, "an alternative belongs under a phrase and has four texts");
        continue;
      }
      phrases.back().alternatives.push_back({line.number, texts[0], texts[1], texts[2], texts[3]});
      continue;
    }
    auto levels = categories.Current(line.number);
    if (!levels) continue;
    if (texts.size() < 4 || texts.size() > 5 ||
        std::any_of(texts.begin(), texts.begin() + 4, [](auto& t) { return t.empty(); })) {
      errors.Add(line.number, "a phrase needs Japanese | simplified | traditional | pinyin [| flags]");
      continue;
    }
    PhraseSource phrase{line.number, *levels, {line.number, texts[0], texts[1], texts[2], texts[3]},
                        texts.size() == 5 ? texts[4] : u"", {}};
    phrases.push_back(std::move(phrase));
  }
  return phrases;
}

// Checks each phrase and then writes it once per script. Lines are appended even when a check has
// failed, because the error list decides whether they are used.
void BuildPhrases(const std::string& source, const ProperNouns& nouns, DataFiles& files,
                  std::vector<std::string>& sink) {
  Errors errors(sink, "phrases.txt");
  CategoryTracker categories(errors, 4);
  PhraseChecker checker(errors, nouns);
  std::vector<int> favourites;
  for (const PhraseSource& phrase : ReadPhrases(source, errors, categories)) {
    const std::u16string slotDefault = checker.CheckSlots(phrase);
    checker.CheckPlaceholder(phrase.line, slotDefault);
    // The list starts with the slot default, so an alternative that repeats the default is
    // reported like one that repeats another alternative.
    std::vector<std::u16string> japanese{slotDefault};
    for (const AlternativeSource& alternative : phrase.alternatives) {
      checker.CheckAlternative(alternative);
      if (std::find(japanese.begin(), japanese.end(), alternative.japanese) != japanese.end()) {
        checker.Error(alternative.line, "the same Japanese alternative twice");
      }
      japanese.push_back(alternative.japanese);
    }
    const Flags flags = ReadFlags(phrase, nouns, checker);
    // Only given positions join the sequence check, which keeps the -1 of the other phrases out of
    // it.
    if (flags.favourite > 0) favourites.push_back(flags.favourite);
    for (bool traditional : {false, true}) {
      const std::u16string line = PhraseLine(phrase, flags, traditional);
      // Splitting the finished line again checks the fields as they will be stored, including
      // levels and numbers. The final LF is cut off first because it is not part of a field.
      for (const auto& field : Split(Utf8(line.substr(0, line.size() - 1)), '\t')) {
        categories.CheckField(phrase.line, field);
      }
      CheckLine(errors, phrase.line, line.substr(0, line.size() - 1));
      CheckRoundTrip(checker, phrase.line, line);
      (traditional ? files.phrasesTraditional : files.phrasesSimplified) += line;
    }
  }
  // After sorting, position i must hold i + 1, which finds gaps and duplicates alike: 1, 3 fails
  // at the second place and 1, 2, 2 at the third. The order of phrases in the source does not
  // matter.
  std::sort(favourites.begin(), favourites.end());
  for (std::size_t i = 0; i < favourites.size(); ++i) {
    if (favourites[i] != static_cast<int>(i + 1)) errors.Add(0, "favourite positions must run 1, 2, 3 ...");
  }
  // Added once, after the last phrase and even when there are none, so that the finished text is
  // closed in both scripts.
  files.phrasesSimplified += kEndMarker;
  files.phrasesTraditional += kEndMarker;
}

// Collects the lines by key, so their order in the source is free, and writes them in a fixed
// order. A repeated key replaces the earlier text.
void BuildMemo(const std::string& source, DataFiles& files, std::vector<std::string>& sink) {
  Errors errors(sink, "memo.txt");
  std::map<std::string, std::u16string> lines;
  for (const SourceLine& line : MeaningfulLines(source)) {
    const std::size_t colon = line.text.find(':');
    // Only the first colon separates, so the text itself may contain more. The key is not trimmed,
    // which means "J :" is refused.
    const std::string key = colon == std::string::npos ? "" : line.text.substr(0, colon);
    if (key != "J" && key != "S" && key != "T" && key != "P") {
      errors.Add(line.number, "expected \"J:\", \"S:\", \"T:\" or \"P:\"");
      continue;
    }
    lines[key] = Utf8ToUtf16(Trim(std::string_view(line.text).substr(colon + 1)));
    if (lines[key].size() < 2) errors.Add(line.number, "a memo line of fewer than 2 characters ends the memo");
  }
  // Unknown keys never enter the map, so a size of 4 means that all are there. The test must come
  // before the lines below, since operator[] adds missing keys.
  if (lines.size() != 4) errors.Add(0, "the memo needs its J, S, T and P lines");
  // The memo starts with the byte-order mark, which the memo page drops from line 1.
  files.memoSimplified = u"\uFEFF" + lines["J"] + u"\n" + lines["S"] + u"\n" + lines["P"] + u"\n";
  // Only the middle line differs between the two memos; J and P are shared.
  files.memoTraditional = u"\uFEFF" + lines["J"] + u"\n" + lines["T"] + u"\n" + lines["P"] + u"\n";
}

}  // namespace

// Nouns must come first because BuildPhrases looks up ids and categories in them. All four
// builders run whatever the earlier ones report, so one run shows the errors of every source.
BuildResult BuildPhraseData(const Sources& sources) {
  BuildResult result;
  ProperNouns nouns = BuildProperNouns(sources.properNouns, result.errors);
  result.files.properNouns = nouns.text;
  result.files.dishes = BuildDishes(sources.dishes, result.errors);
  BuildPhrases(sources.phrases, nouns, result.files, result.errors);
  BuildMemo(sources.memo, result.files, result.errors);
  return result;
}

}  // namespace karavel::phrasebook::builder
