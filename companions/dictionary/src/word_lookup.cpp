/*
 * Looks up a Japanese word in the dictionary and turns the matching entries into results with a
 * Chinese translation and a word class. The text is converted to Shift-JIS and searched by its
 * prefixes, down to a shortest stem worked out from its ending. Each entry found gets its
 * base-form ending back and counts if it then equals the whole text. CollectResults calls
 * LookupWord once to count and once to fetch, and WithoutRepeats thins out what comes back.
 */
#include "karavel/companions/dictionary/word_lookup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "karavel/engine/qx_code.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"

namespace karavel::companions {

namespace {

constexpr std::int32_t kLookupResultKind = 4;

bool EndsWithAny(std::u16string_view text, std::initializer_list<std::u16string_view> endings) {
  return std::any_of(endings.begin(), endings.end(), [text](std::u16string_view e) { return text.ends_with(e); });
}

// Particles, numerals and the like are never headwords the mini dictionary lists.
bool IsListedPartOfSpeech(const DictEntry& entry) {
  switch (entry.group) {
    case kPosSpecial:
    case kPosJudgement:
    case kPosAuxiliaryVerb:
    case kPosDemonstrative:
    case kPosParticle:
    case kPosPrefix:
    case kPosSuffix:
    case kPosUndefined: return false;
    case kPosNoun:
      // Nouns are the one group where the subgroup decides as well.
      return entry.subgroup != kNounNumeral && entry.subgroup != kNounFormal && entry.subgroup != kNounAdverbial;
    default: return true;
  }
}

bool Conjugates(const PartOfSpeechTable& table, const DictEntry& entry) {
  // Both numbers come from the dictionary record and index a fixed table, so they are checked
  // before use.
  if (entry.group >= kMaxPosGroups || entry.subgroup >= kMaxPositions) return false;
  return table.entries[entry.group][entry.subgroup].has_conjugation != 0;
}

// The headword with the base-form ending of its conjugation type, when its part of speech conjugates.
std::string Reinflected(const LookupTables& tables, const DictEntry& entry) {
  // A headword may fill its whole field without a NUL, so its length is bounded by the field; the
  // ending below is treated alike.
  std::string word(entry.headword, strnlen(entry.headword, sizeof entry.headword));
  if (Conjugates(tables.partsOfSpeech, entry) && entry.conj_type < kMaxConjTypes) {
    const char* ending = tables.conjugations.forms[entry.conj_type][kConjBaseForm].ending;
    word.append(ending, strnlen(ending, sizeof tables.conjugations.forms[0][0].ending));
  }
  return word;
}

LookupResult ResultOf(std::u16string_view text, std::string_view word, const DictEntry& entry) {
  LookupResult r{};
  BoundedCopy(r.input, text);
  BoundedCopy(r.word, word, ByteCode::ShiftJis);
  BoundedCopy(r.translation, engine::QxToGb(entry.chinese), ByteCode::Gb2312);
  r.classCode[0] = entry.class_code[0];
  r.group = entry.group;
  r.subgroup = entry.subgroup;
  r.conjType = entry.conj_type;
  r.conjForm = entry.conj_form;
  r.record = entry.record_number;
  r.kind = kLookupResultKind;
  return r;
}

}  // namespace

// Lengths are in Shift-JIS bytes, two for each kana or kanji. 勉強する has 8 and gives 4, the length
// of 勉強; 食べる has 6 and gives 4, for 食べ. The two-character endings are tried first because する also
// ends in る. する alone has 4 bytes, fails the first test and gives 2, so the stem never shrinks to
// nothing.
std::size_t MinimumStemLength(std::u16string_view text) {
  const std::size_t n = FromUtf16(CodePage::ShiftJis, text).size();
  if (n > 4 && EndsWithAny(text, {u"くる", u"来る", u"する", u"ずる", u"たる"})) return n - 4;
  if (n > 2 && EndsWithAny(text, {u"る", u"く", u"ぐ", u"す", u"つ", u"ぬ", u"ぶ", u"む", u"う", u"い", u"だ"})) {
    return n - 2;
  }
  return n;
}

int LookupStemPrefixes(JcDictionary& dictionary, std::u16string_view text, std::size_t minLength,
                       std::span<DictEntry> out) {
  // A dictionary that did not open is met like one whose records cannot be read.
  if (!dictionary.is_open()) return kDictRecordOpenError;
  return LookupPrefixes(dictionary, FromUtf16(CodePage::ShiftJis, text), out, PrefixSearch{minLength, true});
}

// Returns the number of matches, which may exceed capacity, or -1 on bad arguments or a failed
// read. A null out with capacity 0 just counts.
int LookupWord(const LookupTables& tables, std::u16string_view text, LookupResult* out, int capacity) {
  if (text.empty()) return 0;
  if (capacity < 0 || (capacity > 0 && out == nullptr)) return -1;
  std::vector<DictEntry> slots(kStemQuerySlots);
  if (LookupStemPrefixes(tables.dictionary, text, MinimumStemLength(text), slots) != kDictOk) {
    std::fputs("SystemDic Read Error!\n", stdout);
    std::fflush(stdout);
    return -1;
  }
  std::vector<LookupResult> found;
  for (const DictEntry& entry : slots) {
    // The first empty headword ends the filled slots.
    if (entry.headword[0] == '\0') break;
    if (entry.conj_form != 0 || !IsListedPartOfSpeech(entry)) continue;
    const std::string word = Reinflected(tables, entry);
    // The prefix search also brings stems of shorter words. Comparing the rebuilt word with the
    // whole text drops them: the stem 食べ with the ending る matches 食べる, while a word covering just
    // part of the text does not.
    if (ToUtf16(CodePage::ShiftJis, word) == text) found.push_back(ResultOf(text, word, entry));
  }
  if (out != nullptr) {
    // Blanks all of out first, so places beyond the last match hold empty results and no old data.
    std::fill_n(out, capacity, LookupResult{});
    std::copy_n(found.begin(), std::min<std::size_t>(found.size(), static_cast<std::size_t>(capacity)), out);
  }
  return static_cast<int>(found.size());
}

std::vector<LookupResult> CollectResults(const LookupTables& tables, std::u16string_view text) {
  // A read error counts as no match here, so the caller gets an empty list for both.
  const int count = std::max(LookupWord(tables, text, nullptr, 0), 0);
  if (count == 0) return {};
  std::vector<LookupResult> results(static_cast<std::size_t>(count));
  const int found = LookupWord(tables, text, results.data(), count);
  // The second lookup can fail with -1 as well; the clamp turns that into 0 and keeps the size
  // within what was fetched.
  results.resize(static_cast<std::size_t>(std::clamp(found, 0, count)));
  return results;
}

// Results are the same if translation and class agree, whatever their word or record. The first
// one stays and the order is kept.
std::vector<LookupResult> WithoutRepeats(const std::vector<LookupResult>& results) {
  std::vector<LookupResult> kept;
  for (const LookupResult& r : results) {
    const bool repeat = std::any_of(kept.begin(), kept.end(), [&r](const LookupResult& k) {
      return std::strncmp(k.translation, r.translation, sizeof r.translation) == 0 &&
             std::strncmp(k.classCode, r.classCode, sizeof r.classCode) == 0;
    });
    if (!repeat) kept.push_back(r);
  }
  return kept;
}

// Letters are matched with their case: t is a time noun, T a prefix. V and the digits 0 to 4 all
// give the verb name. The names are padded with spaces to ten columns, counting a full-width
// character as two, and the padding is part of the returned text.
std::u16string_view PartOfSpeechName(char letter) {
  struct Name {
    std::string_view letters;
    std::u16string_view name;
  };
  static constexpr std::array<Name, 23> kNames{{
      {"N", u"名詞      "},     {"M", u"人名      "},     {"C", u"地名      "},   {"V01234", u"動詞      "},
      {"Aa", u"形容詞    "},    {"R", u"代詞      "},     {"L", u"方位詞    "},   {"F", u"副詞      "},
      {"I", u"介詞      "},     {"J", u"接続詞    "},     {"U", u"数詞      "},   {"S", u"量詞      "},
      {"t", u"時間名詞  "},     {"E", u"助詞      "},     {"Y", u"成語      "},   {"X", u"熟語・俗語"},
      {"H", u"擬声語    "},     {"B", u"擬態語    "},     {"KD", u"感嘆詞    "}, {"T", u"接頭語    "},
      {"W", u"接尾語    "},     {"Q", u"数量詞    "},     {"G", u"助動詞    "},
  }};
  for (const Name& n : kNames) {
    if (letter != '\0' && n.letters.find(letter) != std::string_view::npos) return n.name;
  }
  // Reached for NUL and for letters not in the table.
  return u"特殊      ";
}

}  // namespace karavel::companions
