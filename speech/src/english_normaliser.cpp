/*
 * Turns the tokens at the head of a text controller's window into English words or typed segments,
 * one reading per call. NormalizeEnglish builds a short-lived Normaliser, whose Step tries
 * ordinals, dates, clock times and abbreviations in turn, then falls back on the first token's
 * kind. A reader matches by token index before it emits anything, sends its output to the
 * controller's Dispatch, and records how many tokens it covered. Digits go through the free
 * functions at the end, which call back with one word at a time.
 */
#include "karavel/speech/english_normaliser.h"

#include <algorithm>
#include <cstring>

#include "karavel/speech/bytes.h"

namespace karavel::speech {
namespace {

// Cardinal and ordinal words, in parallel: 0-19, the tens 20-90, the scales.
constexpr const char* kOnes[20] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine",
                                   "ten", "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen",
                                   "seventeen", "eighteen", "nineteen"};
// Must keep the order of kOnes: NumberSpeaker stores one index and picks the table only when the
// word is spoken.
constexpr const char* kOnesOrdinal[20] = {"zeroth", "first", "second", "third", "fourth", "fifth", "sixth",
                                          "seventh", "eighth", "ninth", "tenth", "eleventh", "twelfth",
                                          "thirteenth", "fourteenth", "fifteenth", "sixteenth", "seventeenth",
                                          "eighteenth", "nineteenth"};
// Indexed by the tens digit. NumberWords does not reach entries 0 and 1, because it reads 0 to 19
// from kOnes.
constexpr const char* kTens[10] = {"", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"};
constexpr const char* kTensOrdinal[10] = {"", "", "twentieth", "thirtieth", "fortieth", "fiftieth", "sixtieth",
                                          "seventieth", "eightieth", "ninetieth"};
enum Scale { kHundred, kThousand, kMillion, kBillion };
constexpr const char* kScales[4] = {"hundred", "thousand", "million", "billion"};
constexpr const char* kScalesOrdinal[4] = {"hundredth", "thousandth", "millionth", "billionth"};

constexpr const char* kMonths[12] = {"january", "february", "march", "april", "may", "june", "july",
                                     "august", "september", "october", "november", "december"};
constexpr const char* kDecades[10] = {"hundreds", "tens", "twenties", "thirties", "forties", "fifties",
                                      "sixties", "seventies", "eighties", "nineties"};

struct Abbreviation {
  const char* key;
  const char* reading;
};
// Keys need at most four letters, because ReadDottedAbbreviation gives up on longer words before
// it searches here. An entry that reads as its own key still has an effect: the match consumes the
// dot as well.
constexpr Abbreviation kAbbreviations[] = {
    {"corp", "Corp"}, {"dr", "doctor"}, {"judg", "judge"}, {"ken", "ken"},      {"lab", "lab"},
    {"ltd", "limited"}, {"mgr", "manager"}, {"mr", "mister"}, {"mrs", "mistress"}, {"ms", "miss"},
    {"oxon", "Oxon"}, {"prof", "prof"}, {"st", "ST"},     {"tex", "tex"},      {"viz", "viz"},
    {"yd", "yard"},
};

// GB codes of the symbols the readers look for.
constexpr std::uint16_t kIdeographicSpace = 0xA1A1, kLineBreak = 0xDC87;
constexpr std::uint16_t kFullComma = 0xA3AC, kFullDot = 0xA3AE, kFullMinus = 0xA3AD, kFullApostrophe = 0xA3A7;
constexpr std::uint16_t kFullColon = 0xA3BA, kRatio = 0xA1C3;
constexpr std::uint16_t kTimeRangeMarks[] = {0xA1AA, 0xA3AD, 0xA844, 0xA1AB};   // — － ― ～

std::uint8_t Lower(std::uint8_t c) { return c >= 'A' && c <= 'Z' ? static_cast<std::uint8_t>(c | 0x20) : c; }

// A number word held back until the next one comes, so that the last can become an ordinal.
class NumberSpeaker {
 public:
  NumberSpeaker(EnglishWordFn word, void* user) : word_(word), user_(user) {}
  // Another word follows the one already held, so that one is spoken as a cardinal. Only pointers
  // to the tables are kept, so they must outlive the speaker.
  void Say(const char* const* cardinal, const char* const* ordinal, int index) {
    Flush();
    cardinal_ = cardinal, ordinal_ = ordinal, index_ = index;
  }
  void SayOnes(int n) { Say(kOnes, kOnesOrdinal, n); }
  void SayAnd() { Say(&kAnd, &kAnd, 0); }
  // Speaks the held word and empties the slot, so a second call does nothing. It must follow the
  // last Say, or that word is lost. For 21, "twenty" has already gone out and index 1 is held,
  // which becomes "first" if ordinal is set.
  void Finish(bool ordinal) {
    if (!cardinal_) return;
    word_(user_, (ordinal ? ordinal_ : cardinal_)[index_]);
    cardinal_ = nullptr;
  }

 private:
  static constexpr const char* kAnd = "and";
  void Flush() { Finish(false); }
  EnglishWordFn word_;
  void* user_;
  const char* const* cardinal_ = nullptr;
  const char* const* ordinal_ = nullptr;
  int index_ = 0;
};

// The reader over the controller's tokens for one step.
class Normaliser {
 public:
  Normaliser(TtsContext* context, TextControllerRecord& controller) : ctx_(context), c_(controller) {}

  void Step() {
    // A reader that returns false has emitted nothing, so the next can try the same tokens; one
    // that returns true has already called Consume.
    if (ReadOrdinal() || ReadDate() || ReadTime() || ReadAbbreviation()) return;
    EmitByKind();
    Consume(1);
  }

 private:
  // Tokens.
  int Count() const { return c_.window.count; }
  // Readers look past the count, and IsYear asks for -2 and -4, so Token has to accept such
  // indices and return a view whose kind can be tested.
  TokenView T(int i) const { return c_.window.Token(i); }
  // Packs the first two bytes, high byte first, to match the constants above: 0xA3, 0xAC gives
  // 0xA3AC. Shorter tokens give 0, which equals none of them.
  static std::uint16_t Code(const TokenView& t) {
    return t.length >= 2 ? static_cast<std::uint16_t>(t.text[0] << 8 | t.text[1]) : 0;
  }
  bool IsSymbol(int i, std::uint16_t code) const {
    const TokenView t = T(i);
    return t.kind == TokenKind::kSymbol && Code(t) == code;
  }
  bool IsBlank(int i) const { return IsSymbol(i, kIdeographicSpace) || IsSymbol(i, kLineBreak); }
  bool IsDigits(int i, std::size_t min_length = 1, std::size_t max_length = 0xFFFF) const {
    const TokenView t = T(i);
    return t.kind == TokenKind::kDigits && t.length >= min_length && t.length <= max_length;
  }
  bool IsLetters(int i) const { return T(i).kind == TokenKind::kLetters; }
  // Letters equal to `word`, without case.
  bool IsWord(int i, const char* word) const {
    const TokenView t = T(i);
    const std::size_t n = std::strlen(word);
    return t.kind == TokenKind::kLetters && t.length == n &&
           CompareBytesNoCase(t.text, reinterpret_cast<const std::uint8_t*>(word), n) == 0;
  }
  // Letters beginning with `prefix`, without case.
  bool BeginsWith(const TokenView& t, const char* prefix) const {
    const std::size_t n = std::strlen(prefix);
    return t.length >= n && CompareBytesNoCase(t.text, reinterpret_cast<const std::uint8_t*>(prefix), n) == 0;
  }
  // Returns i itself when no blank stands there, and may return the count, one past the last
  // token.
  int SkipBlanks(int i) const {
    while (i < Count() && IsBlank(i)) ++i;
    return i;
  }
  // The count is stored in one byte, hence the upper bound; the lower bound makes a step cover at
  // least one token.
  void Consume(int n) { c_.consumed = static_cast<std::uint8_t>(std::clamp(n, 1, 255)); }

  // Output.
  static void WordTo(void* user, const char* word) { static_cast<Normaliser*>(user)->Word(word); }
  void Word(const char* word) {
    c_.Dispatch(ctx_, kSegmentEnglish, reinterpret_cast<const std::uint8_t*>(word),
                static_cast<std::uint32_t>(std::strlen(word)));
  }
  // Digits, numbers and ordinals are expanded here and come back as single words through WordTo;
  // other types reach the controller with their text unchanged. kOrdinal has a meaning only in
  // this switch and is not passed on.
  void Emit(std::uint8_t type, const std::uint8_t* text, std::size_t n) {
    switch (type) {
      case kSegmentDigits: SpellDigits(text, n, WordTo, this); break;
      case kSegmentNumber: ReadCardinal(text, n, WordTo, this); break;
      case kOrdinal: ReadOrdinalNumber(text, n, WordTo, this); break;
      default: c_.Dispatch(ctx_, type, text, static_cast<std::uint32_t>(n)); break;
    }
  }
  void Emit(std::uint8_t type, int i) { Emit(type, T(i).text, T(i).length); }

  void EmitByKind() {
    const TokenView t = T(0);
    switch (t.kind) {
      case TokenKind::kSymbol: Emit(kSegmentSymbol, 0); break;
      case TokenKind::kHanzi: Emit(kSegmentChinese, 0); break;
      case TokenKind::kLetters: Emit(kSegmentEnglish, 0); break;
      case TokenKind::kDecimal: Emit(kSegmentNumber, 0); break;
      case TokenKind::kDigits: Emit(ReadsAsNumber(t.length) ? kSegmentNumber : kSegmentDigits, 0); break;
      // Other kinds give no output, though Step still consumes the token.
      default: break;
    }
  }
  // Either of these two text_range values overrides number_strategy. Strategy 2 reads a number at
  // any length, while 0 does so up to five digits: 12345 is a number, 123456 is spelt out.
  bool ReadsAsNumber(std::size_t digits) const {
    int strategy = c_.number_strategy;
    if (c_.text_range == 0x10002) strategy = 2;
    else if (c_.text_range == 0x10001) strategy = 1;
    return strategy == 2 || (strategy == 0 && digits <= 5);
  }

  // Ordinals.
  bool IsOrdinalSuffix(int i) const {
    if (!IsDigits(i) || i + 1 >= Count()) return false;
    const TokenView d = T(i), s = T(i + 1);
    if (s.kind != TokenKind::kLetters || s.length != 2) return false;
    const std::uint8_t last = d.text[d.length - 1];
    // Teens take "th" whatever their last digit, so 12th passes although 2 otherwise needs "nd".
    const bool teen = d.length >= 2 && d.text[d.length - 2] == '1';
    return (IsWord(i + 1, "th") && (teen || last == '0' || last >= '4')) || (IsWord(i + 1, "st") && last == '1') ||
           (IsWord(i + 1, "nd") && last == '2') || (IsWord(i + 1, "rd") && last == '3');
  }

  bool ReadOrdinal() {
    if (IsOrdinalSuffix(0)) {
      Emit(kOrdinal, 0);
      Consume(2);
      return true;
    }
    if (Count() < 3 || !IsWord(0, "the")) return false;
    const int i = SkipBlanks(2);
    // For "the 5th" or "the 1990s" this declines, so that "the" goes out alone and the digits stay
    // together with their suffix for a later step.
    if (!IsDigits(i) || IsOrdinalSuffix(i) || BeginsWith(T(i + 1), "s")) return false;
    Word("the");
    Emit(kOrdinal, i);
    Consume(i + 1);
    return true;
  }

  // Years and dates.
  bool IsYearBlank(int i) const {
    // Unlike IsBlank, this accepts an ASCII space and refuses a line break.
    const TokenView t = T(i);
    return t.kind == TokenKind::kSymbol && t.length > 0 && (t.text[0] == 0x20 || Code(t) == kIdeographicSpace);
  }
  bool IsRangeWord(int i) const {
    const TokenView t = T(i);
    if (t.kind == TokenKind::kSymbol) return t.text[0] == '-' || Code(t) == kFullMinus;
    return t.kind == TokenKind::kLetters && (BeginsWith(t, "and") || BeginsWith(t, "to"));
  }
  // 0: no year; 1: a year; 2: a decade (1990s); 3 or more: a year range over that many tokens.
  int IsYear() const {
    // Four digits starting with 1 or 2 are only a candidate. One of the tests below has to confirm
    // the year, or the token keeps its ordinary digit reading.
    if (!IsDigits(0, 4, 4) || (T(0).text[0] != '1' && T(0).text[0] != '2')) return 0;
    if (T(0).text[3] == '0' && IsWord(1, "s")) return 2;
    const int n = IsYearBlank(1) ? 2 : 1;
    if (n < Count() && T(n).kind != TokenKind::kEnd && IsRangeWord(n)) {
      // "1990-1995" has its second year at token 2 and returns 3; with a blank on both sides of
      // the mark it is at token 4 and returns 5.
      int m = n + 1;
      if (IsYearBlank(m)) ++m;
      if (IsDigits(m, 4, 4)) return m + 1;
    }
    // Looks behind the window's head. Blanks count as tokens, so -2 suits "year 1990" and -4 suits
    // "year of 1990".
    for (int before : {-2, -4}) {
      const TokenView t = T(before);
      if (t.kind == TokenKind::kLetters && t.length >= 4 && BeginsWith(t, "year")) return 1;
    }
    const TokenView next = T(1);
    if (next.kind == TokenKind::kSymbol &&
        (next.text[0] == ',' || next.text[0] == '.' || Code(next) == kFullComma || Code(next) == kFullDot)) {
      return 1;
    }
    return 0;
  }

  void EmitYear(int i) {
    const TokenView t = T(i);
    // 2005 is read whole, as "two thousand five". Other years go in pairs: 1987 gives "nineteen
    // eighty seven", 1900 "nineteen hundred", 1905 "nineteen O five". MatchMonthDate also allows
    // years of one to three digits, which must not reach the fixed offsets below.
    if (t.length < 4 || t.text[1] == '0') {
      Emit(kSegmentNumber, i);
      return;
    }
    Emit(kSegmentNumber, t.text, 2);
    if (t.text[2] == '0' && t.text[3] == '0') {
      Word("hundred");
    } else if (t.text[2] == '0') {
      Word("O");
      Emit(kSegmentNumber, t.text + 3, 1);
    } else {
      Emit(kSegmentNumber, t.text + 2, 2);
    }
  }

  int MonthOf(int i) const {
    const TokenView t = T(i);
    // The longest month name, "september", has nine letters.
    if (t.kind != TokenKind::kLetters || t.length > 9) return -1;
    for (int m = 0; m < 12; ++m) {
      // In full, or by its first three letters.
      const std::size_t n = std::strlen(kMonths[m]);
      if ((t.length == n || t.length == 3) &&
          CompareBytesNoCase(t.text, reinterpret_cast<const std::uint8_t*>(kMonths[m]), t.length) == 0) {
        return m;
      }
    }
    return -1;
  }

  // month runs from 0 to 11, with -1 for no match. day and year are token indices, not values, and
  // covered counts tokens from the window's head.
  struct MonthDate {
    int month = -1, day = 0, year = -1, covered = 0;
  };
  MonthDate MatchMonthDate() const {
    MonthDate date;
    date.month = MonthOf(0);
    if (date.month < 0) return date;
    int d = IsSymbol(1, kFullDot) ? 2 : 1;
    if (IsSymbol(d, kFullComma)) ++d;
    d = SkipBlanks(d);
    if (!IsDigits(d, 1, 2)) {
      // ReadDate judges the match by month alone, so it must be reset when no day follows, as with
      // the plain word "may".
      date.month = -1;
      return date;
    }
    date.day = d;
    // In "March 5th, 1990" the day is token 2, so covered becomes 4; the comma and blank put the
    // year at token 6, and covered ends at 7. Without a year, the comma is left for the next step.
    date.covered = IsOrdinalSuffix(d) ? d + 2 : d + 1;
    int y = date.covered;
    if (IsSymbol(y, kFullComma)) ++y;
    y = SkipBlanks(y);
    if (IsDigits(y, 1, 4)) date.year = y, date.covered = y + 1;
    return date;
  }

  bool ReadDate() {
    const int y = IsYear();
    if (y == 0) {
      const MonthDate date = MatchMonthDate();
      if (date.month < 0) return false;
      Word(kMonths[date.month]);
      Word("the");
      Emit(kOrdinal, date.day);
      // The comma goes out before the year whether or not the text had one.
      if (date.year >= 0) {
        static constexpr std::uint8_t kComma[2] = {0xA3, 0xAC};
        Emit(kSegmentSymbol, kComma, 2);
        EmitYear(date.year);
      }
      Consume(date.covered);
    } else if (y == 2) {
      // IsYear has checked that the fourth digit is 0 and that token 1 is the "s", so 1990s needs
      // only "nineteen" and entry 9, "nineties".
      Emit(kSegmentNumber, T(0).text, 2);
      Word(kDecades[T(0).text[2] - '0']);
      Consume(2);
    } else if (y == 1) {
      EmitYear(0);
      Consume(1);
    } else {
      EmitYear(0);
      // In ranges of 3 and 5 tokens this is the joining token, 1 or 2. A mark is read as "to",
      // while a word such as "and" is spoken as written.
      const int middle = y / 2;
      if (T(middle).kind == TokenKind::kSymbol) {
        Word("to");
      } else if (IsLetters(middle)) {
        Emit(kSegmentEnglish, middle);
      }
      EmitYear(y - 1);
      Consume(y);
    }
    return true;
  }

  // Clock times.
  struct Time {
    // The first four are token indices, -1 when absent. covered counts from the time's own first
    // token, and 0 means no match.
    int hour = -1, minutes = -1, seconds = -1, am_pm = -1, covered = 0;
  };
  bool IsTimeSeparator(int i) const { return IsSymbol(i, kFullColon) || IsSymbol(i, kRatio); }
  Time MatchTime(int i) const {
    Time time;
    if (!IsDigits(i, 1, 2) || !IsTimeSeparator(i + 1) || !IsDigits(i + 2, 2, 2)) return time;
    time.hour = i, time.minutes = i + 2, time.covered = 3;
    if (IsTimeSeparator(i + 3) && IsDigits(i + 4, 2, 2)) time.seconds = i + 4, time.covered = 5;
    // For "10:30 pm" at token 0, "pm" is token 4 and covered grows from 3 to 5. Blanks are counted
    // only when am or pm follows them.
    const int k = SkipBlanks(i + time.covered);
    const TokenView t = T(k);
    if (t.kind == TokenKind::kLetters && t.length >= 2 && (Lower(t.text[0]) == 'a' || Lower(t.text[0]) == 'p') &&
        Lower(t.text[1]) == 'm') {
      time.am_pm = k;
      time.covered = k - i + 1;
    }
    return time;
  }
  void EmitTime(const Time& time) {
    Emit(kSegmentNumber, time.hour);
    // Two bytes can be read because MatchTime accepts only two-digit minutes and seconds.
    const auto zeros = [&](int i) { return T(i).text[0] == '0' && T(i).text[1] == '0'; };
    // 10:00 gives "ten o'clock", but seconds other than 00 keep the minutes spoken: 10:00:15 gives
    // "ten zero fifteen".
    if (zeros(time.minutes) && (time.seconds < 0 || zeros(time.seconds))) {
      Word("o'clock");
    } else {
      Emit(kSegmentNumber, time.minutes);
      if (time.seconds >= 0) Emit(kSegmentNumber, time.seconds);
    }
    if (time.am_pm >= 0) {
      // Word measures its argument with strlen, so the single letter needs a terminating zero.
      const char letter[2] = {static_cast<char>(T(time.am_pm).text[0]), 0};
      Word(letter);
      Word("m");
    }
  }
  bool IsTimeRangeMark(int i) const {
    return std::any_of(std::begin(kTimeRangeMarks), std::end(kTimeRangeMarks), [&](std::uint16_t code) { return IsSymbol(i, code); });
  }

  bool ReadTime() {
    const Time first = MatchTime(0);
    if (first.covered == 0) return false;
    int k = SkipBlanks(first.covered);
    // A range such as 9:00 to 10:30 gives "from nine o'clock to ten thirty". If no second time
    // follows the mark, k is dropped and the mark stays for the next step.
    if (IsTimeRangeMark(k)) {
      k = SkipBlanks(k + 1);
      const Time second = MatchTime(k);
      if (second.covered > 0) {
        Word("from");
        EmitTime(first);
        Word("to");
        EmitTime(second);
        Consume(k + second.covered);
        return true;
      }
    }
    EmitTime(first);
    Consume(first.covered);
    return true;
  }

  // Abbreviations.
  bool StartsUpper(int i, char upper) const { return T(i).length > 0 && T(i).text[0] == upper; }

  bool ReadAbbreviation() {
    if (!IsLetters(0) || T(1).kind != TokenKind::kSymbol) return false;
    if (IsSymbol(1, kFullDot) && ReadDottedAbbreviation()) return true;
    if (IsSymbol(1, kFullApostrophe) && IsWord(0, "int") && IsWord(2, "l")) {
      Word("international");
      Consume(3);
      return true;
    }
    return false;
  }

  bool ReadDottedAbbreviation() {
    const TokenView t = T(0);
    if (t.length == 1) {
      // "U.S.A." is six tokens, so k goes from 2 to 6 and tokens 0, 2 and 4 are emitted without
      // their dots. A lone letter leaves k at 2 and falls through.
      int k = 2;
      while (k + 1 < Count() && IsLetters(k) && T(k).length == 1 && IsSymbol(k + 1, kFullDot)) k += 2;
      if (k > 2) {
        for (int i = 0; i < k; i += 2) Emit(kSegmentEnglish, i);
        Consume(k);
        return true;
      }
    }
    if (IsWord(0, "co") && StartsUpper(0, 'C')) {
      // "Co., Ltd." has its comma at token 2 and "Ltd" after any blanks; the dot after "Ltd" is
      // optional. Anything else after "Co." gives "company".
      const int ltd = SkipBlanks(3);
      if (IsSymbol(2, kFullComma) && IsWord(ltd, "ltd") && StartsUpper(ltd, 'L')) {
        Word("corporation");
        Word("limited");
        Consume(IsSymbol(ltd + 1, kFullDot) ? ltd + 2 : ltd + 1);
      } else {
        Word("company");
        Consume(2);
      }
      return true;
    }
    if (IsWord(0, "no") && StartsUpper(0, 'N')) {
      const int digits = SkipBlanks(2);
      // Without digits "No." may just end a sentence, so it stays a word. "No. 5" gives "number
      // five", and digits of any length are read as a number here, whatever the strategy.
      if (!IsDigits(digits)) return false;
      Word("number");
      Emit(kSegmentNumber, digits);
      Consume(digits + 1);
      return true;
    }
    if (t.length > 4) return false;
    for (const Abbreviation& a : kAbbreviations) {
      if (!IsWord(0, a.key)) continue;
      Word(a.reading);
      Consume(2);
      return true;
    }
    return false;
  }

  // The ordinal reading of digits, a type of the normaliser's own.
  static constexpr std::uint8_t kOrdinal = 8;

  TtsContext* ctx_;
  TextControllerRecord& c_;
};

}  // namespace

// Bytes other than digits are skipped, and 0 is spoken as "O": 105 gives "one O five".
void SpellDigits(const std::uint8_t* digits, std::size_t n, EnglishWordFn word, void* user) {
  for (std::size_t i = 0; i < n; ++i) {
    if (digits[i] < '0' || digits[i] > '9') continue;
    word(user, digits[i] == '0' ? "O" : kOnes[digits[i] - '0']);
  }
}

// Expects digits only, as '0' is subtracted without a check. Groups of three are read from the
// left, each followed by its scale.
void NumberWords(const std::uint8_t* digits, std::size_t n, bool ordinal, EnglishWordFn word, void* user) {
  NumberSpeaker say(word, user);
  // An empty range also passes this test and reads as "zero" or "zeroth".
  if (std::all_of(digits, digits + n, [](std::uint8_t d) { return d == '0'; })) {
    say.SayOnes(0);
    say.Finish(ordinal);
    return;
  }
  const auto digit = [&](std::size_t i) { return static_cast<int>(digits[i] - '0'); };
  std::size_t group_start = 0;
  // 1234567 has seven digits, so the first group has one: 1, 234, 567.
  std::size_t first_length = n % 3 == 0 ? 3 : n % 3;
  // The start must advance by the old length before length becomes 3, or digits after a short
  // first group would be skipped.
  for (std::size_t length = first_length; group_start < n; group_start += length, length = 3) {
    const std::size_t rest = n - group_start - length;   // digits still to follow
    int h = 0, t = 0, u = 0;
    if (length == 3) h = digit(group_start), t = digit(group_start + 1), u = digit(group_start + 2);
    if (length == 2) t = digit(group_start), u = digit(group_start + 1);
    if (length == 1) u = digit(group_start);
    if (h != 0) {
      say.SayOnes(h);
      say.Say(kScales, kScalesOrdinal, kHundred);
      // "and" joins words only inside a group: 105 gives "one hundred and five", 1005 "one
      // thousand five".
      if (t != 0 || u != 0) say.SayAnd();
    }
    if (t <= 1) {
      if (t * 10 + u != 0) say.SayOnes(t * 10 + u);
    } else {
      say.Say(kTens, kTensOrdinal, t);
      if (u != 0) say.SayOnes(u);
    }
    const bool nonzero = h != 0 || t != 0 || u != 0;
    // rest is a multiple of three. In 1234567 the group 1 has rest 6, a million, and 234 has rest
    // 3, a thousand.
    if (rest % 9 != 0) {
      if (nonzero) say.Say(kScales, kScalesOrdinal, rest / 3 % 3 == 1 ? kThousand : kMillion);
    } else if (rest != 0) {
      // Said even for a zero group, because higher groups count in billions: a 1 with twelve zeros
      // gives "one thousand" at rest 12, then "billion" at rest 9.
      say.Say(kScales, kScalesOrdinal, kBillion);
    }
  }
  say.Finish(ordinal);
}

void ReadCardinal(const std::uint8_t* text, std::size_t n, EnglishWordFn word, void* user) {
  std::size_t i = 0;
  while (i < n && text[i] == '0') ++i;
  // With leading zeros gone, 0.5 and .5 both start at the point and give "nought point five".
  if (i < n && text[i] == '.' && n - i > 1) {
    word(user, "nought");
    word(user, "point");
    SpellDigits(text + i + 1, n - i - 1, word, user);
    return;
  }
  const std::uint8_t* point = std::find(text + i, text + n, static_cast<std::uint8_t>('.'));
  const std::size_t integer = static_cast<std::size_t>(point - (text + i));
  // Text made only of zeros has nothing left by now, as with minutes of 00.
  if (integer == 0) {
    word(user, "zero");
  } else {
    NumberWords(text + i, integer, false, word, user);
  }
  // Decimals are spelt out: 12.05 gives "twelve point O five".
  if (point < text + n) {
    word(user, "point");
    SpellDigits(point + 1, static_cast<std::size_t>(text + n - point - 1), word, user);
  }
}

void ReadOrdinalNumber(const std::uint8_t* digits, std::size_t n, EnglishWordFn word, void* user) {
  NumberWords(digits, n, true, word, user);
}

// On return consumed is between 1 and 255, which tells the caller how far this reading went.
void NormalizeEnglish(TtsContext* context, TextControllerRecord& controller) {
  controller.consumed = 0;
  Normaliser(context, controller).Step();
}

}  // namespace karavel::speech
