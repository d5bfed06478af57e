/*
 * Normalises Shift-JIS text: it drops needless spaces, corrects characters that look like
 * katakana, and widens one-byte characters or narrows full-width ASCII again. The constructor
 * turns the UTF-16 literals into lookup tables, which the const conversions then only read. Each
 * text conversion pulls its characters through SjisReader, so a NUL ends the text and a lead byte
 * without a trail is dropped, and returns a new string. Space collapsing and look-alike repair
 * copy half-width katakana unchanged; the general widening converts them and joins them with a
 * following sound mark.
 */
#include "karavel/engine/normaliser.h"

#include "karavel/engine/qx_code.h"
#include "karavel/platform/codepage.h"

namespace karavel::engine {
namespace {

// The full-width forms, in UTF-16 and in the order of their one-byte codes.
constexpr std::u16string_view kWideAscii =
    u"　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ"
    u"ＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿‘ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～";
constexpr std::u16string_view kWidePunctuation = u"。「」、・";
// Index 0 belongs to byte 0xA6 and index 57 to 0xDF, so the order must follow the one-byte codes.
constexpr std::u16string_view kWideKatakana =
    u"ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモ"
    u"ヤユヨラリルレロワン゛゜";

// Letters that take the voiced mark; the H row also takes the semi-voiced one.
constexpr std::u16string_view kVoicedRows = u"カキクケコサシスセソタチツテト";
constexpr std::u16string_view kHRow = u"ハヒフヘホ";

constexpr unsigned char kVoicedMark = 0xDE, kSemiVoicedMark = 0xDF;
constexpr std::uint16_t kFullWidthSpace = 0x8140;

// Both bytes are read without a length test, so c must have a two-byte Shift-JIS form. The
// unsigned casts keep a byte such as 0x83 from being sign-extended into the code.
std::uint16_t SjisOf(char16_t c) {
  std::string bytes = FromUtf16(CodePage::ShiftJis, std::u16string(1, c));
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[0]) << 8 | static_cast<unsigned char>(bytes[1]));
}

void AppendCode(std::string& out, std::uint16_t code) {
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

bool IsControl(unsigned char byte) { return (byte > 0 && byte < 0x20) || byte == 0x7F; }

// Takes one-byte letters and their full-width forms: 0x8260-0x8279 are Ａ-Ｚ and 0x8281-0x829A are
// ａ-ｚ.
bool IsLatinLetter(std::uint16_t code) {
  return (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= 0x8260 && code <= 0x8279) ||
         (code >= 0x8281 && code <= 0x829A);
}

// One character of a Shift-JIS text: its code (a byte or lead << 8 | trail) and its length.
struct SjisChar {
  std::uint16_t code = 0;
  std::size_t length = 0;  // 0: the end of the text
  bool twoByte = false;
  bool valid = true;       // false: a lead byte without a trail, to be dropped
};

class SjisReader {
 public:
  // Keeps only a view, so the source must outlive the reader.
  explicit SjisReader(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}
  bool AtEnd() const { return pos_ >= text_.size(); }
  SjisChar Peek() const {
    if (AtEnd()) return {};
    auto byte = static_cast<unsigned char>(text_[pos_]);
    if (!IsSjisLeadByte(byte)) return {byte, 1, false, true};
    if (pos_ + 1 >= text_.size() || !IsSjisTrailByte(static_cast<unsigned char>(text_[pos_ + 1]))) {
      // Length 1 skips the lead byte alone, and the byte after it is read afresh: 82 09 41 yields
      // a dropped 82, then a TAB, then A.
      return {byte, 1, false, false};
    }
    return {static_cast<std::uint16_t>(byte << 8 | static_cast<unsigned char>(text_[pos_ + 1])), 2, true, true};
  }
  // Counts from the current position, so c must come from Peek, before Next moves on. At the end
  // it gives 0, which no byte of the text can be.
  unsigned char ByteAfter(const SjisChar& c) const {
    return pos_ + c.length < text_.size() ? static_cast<unsigned char>(text_[pos_ + c.length]) : 0;
  }
  SjisChar Next() {
    SjisChar c = Peek();
    pos_ += c.length;
    return c;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

void AppendChar(std::string& out, const SjisChar& c) {
  if (c.twoByte) {
    AppendCode(out, c.code);
  } else {
    out.push_back(static_cast<char>(c.code));
  }
}

}  // namespace

// The loops run over the table sizes, so each literal needs a character for every slot of its
// table.
Normaliser::Normaliser() {
  for (std::size_t i = 0; i < wideAscii_.size(); ++i) wideAscii_[i] = SjisOf(kWideAscii[i]);
  for (std::size_t i = 0; i < widePunctuation_.size(); ++i) widePunctuation_[i] = SjisOf(kWidePunctuation[i]);
  for (std::size_t i = 0; i < wideKatakana_.size(); ++i) {
    char16_t letter = kWideKatakana[i];
    wideKatakana_[i] = SjisOf(letter);
    bool hRow = kHRow.find(letter) != std::u16string_view::npos;
    if (hRow || kVoicedRows.find(letter) != std::u16string_view::npos) {
      voiced_[i] = SjisOf(static_cast<char16_t>(letter + 1));  // ガ follows カ in the code
    }
    if (hRow) semiVoiced_[i] = SjisOf(static_cast<char16_t>(letter + 2));  // パ follows バ
    // ヴ (U+30F4) does not follow ウ (U+30A6) in Unicode, so the step of one used for the other rows
    // cannot reach it.
    if (letter == u'ウ') voiced_[i] = SjisOf(u'ヴ');
  }
}

// Returns the number of bytes appended. Bytes outside both ranges, half-width katakana and control
// characters among them, are copied as they are.
int Normaliser::WidenAsciiChar(unsigned char byte, std::string& out) const {
  if (byte >= 0x20 && byte <= 0x7E) {
    AppendCode(out, wideAscii_[byte - 0x20]);
    return 2;
  }
  if (byte >= 0xA1 && byte <= 0xA5) {
    AppendCode(out, widePunctuation_[byte - 0xA1]);
    return 2;
  }
  out.push_back(static_cast<char>(byte));
  return 1;
}

// The byte must lie in 0xA6-0xDF, or the index leaves the tables. True means that next was used up
// and the caller must skip it: B6 DE gives index 16 and writes ガ. A zero table entry means that
// the letter does not combine with that mark.
bool Normaliser::WidenKatakanaPair(unsigned char byte, unsigned char next, std::string& out) const {
  std::size_t i = byte - 0xA6;
  if (next == kVoicedMark && voiced_[i]) {
    AppendCode(out, voiced_[i]);
    return true;
  }
  if (next == kSemiVoicedMark && semiVoiced_[i]) {
    AppendCode(out, semiVoiced_[i]);
    return true;
  }
  AppendCode(out, wideKatakana_[i]);
  return false;
}

// The position in the table gives the ASCII code: 0x8260 stands at index 33, and 0x20 + 33 is 'A'.
std::optional<char> Normaliser::NarrowChar(std::uint16_t code) const {
  for (std::size_t i = 0; i < wideAscii_.size(); ++i) {
    if (wideAscii_[i] == code) return static_cast<char>(0x20 + i);
  }
  return std::nullopt;
}

// Leaves out ヘ, ベ and ペ (0x8377-0x8379), whose hiragana look the same, so they cannot serve as
// evidence for a neighbour.
bool Normaliser::IsPlainKatakana(std::uint16_t code) {
  return code >= 0x8340 && code <= 0x8396 && !(code >= 0x8377 && code <= 0x8379);
}

// The first form is for katakana surroundings, the second for others: 0x8378 gives 0x8378 and
// 0x82D7. 一 and 力 are listed only under their kanji codes, so ー and カ are never turned into kanji.
std::optional<std::pair<std::uint16_t, std::uint16_t>> Normaliser::LookalikeForms(std::uint16_t code) {
  if (code >= 0x8377 && code <= 0x8379) return std::pair<std::uint16_t, std::uint16_t>(code, code - 0x8377 + 0x82D6);
  if (code >= 0x82D6 && code <= 0x82D8) return std::pair<std::uint16_t, std::uint16_t>(code - 0x82D6 + 0x8377, code);
  if (code == 0x88EA) return std::pair<std::uint16_t, std::uint16_t>(0x815B, code);  // 一 / ー
  if (code == 0x97CD) return std::pair<std::uint16_t, std::uint16_t>(0x834A, code);  // 力 / カ
  return std::nullopt;
}

std::string Normaliser::CollapseSpaces(std::string_view source) const {
  enum class Pending { None, Space };
  std::string out;
  Pending pending = Pending::None;
  std::size_t pendingAt = 0;
  bool letterBefore = false;
  for (SjisReader in(source); !in.AtEnd();) {
    SjisChar c = in.Next();
    if (!c.valid) continue;
    bool oneByteSpace = !c.twoByte && (c.code == ' ' || IsControl(static_cast<unsigned char>(c.code)));
    if (oneByteSpace || (c.twoByte && c.code == kFullWidthSpace)) {
      if (pending == Pending::None) {
        pendingAt = out.size();
        if (oneByteSpace) {
          out.push_back(' ');  // a control character counts as a space
        } else {
          AppendCode(out, kFullWidthSpace);
        }
        pending = Pending::Space;
      }
      continue;
    }
    bool letter = IsLatinLetter(c.code);
    // The kept space is the last thing in out, so erasing from pendingAt removes it whether it has
    // one byte or two. It stays if either neighbour is a Latin letter.
    if (pending == Pending::Space && !letter && !letterBefore) out.erase(pendingAt);
    AppendChar(out, c);
    letterBefore = letter;
    pending = Pending::None;
  }
  if (pending == Pending::Space) out.erase(pendingAt);
  return out;
}

// A look-alike is held back until its right neighbour is known, and is changed only when both
// neighbours agree. In カ一ド, カ leads to AfterKatakana, 一 is held, and ド makes it ー. With ひ on both
// sides ヘ becomes へ; with mixed neighbours it keeps its code.
std::string Normaliser::FixKatakanaLookalikes(std::string_view source) const {
  enum class State { Start, AfterKatakana, PendingAfterKatakana, AfterOther, PendingAfterOther };
  std::string out;
  State state = State::Start;
  std::uint16_t pending = 0;
  for (SjisReader in(source); !in.AtEnd();) {
    SjisChar c = in.Next();
    if (!c.valid) continue;
    auto forms = c.twoByte ? LookalikeForms(c.code) : std::nullopt;
    // Dereferenced only in the two pending states, where pending holds a code that has forms.
    auto pendingForms = LookalikeForms(pending);
    if (c.twoByte && IsPlainKatakana(c.code)) {
      if (state == State::PendingAfterKatakana) AppendCode(out, pendingForms->first);
      if (state == State::PendingAfterOther) AppendCode(out, pending);
      AppendCode(out, c.code);
      state = State::AfterKatakana;
    } else if (forms) {
      if (state == State::AfterKatakana || state == State::AfterOther) {
        pending = c.code;
        state = state == State::AfterKatakana ? State::PendingAfterKatakana : State::PendingAfterOther;
        if (in.AtEnd()) AppendCode(out, c.code);
      } else {
        // Two look-alikes in a row settle nothing about each other, so both are written unchanged.
        // Going back to Start also keeps a third one from being judged by them.
        if (state != State::Start) AppendCode(out, pending);
        AppendCode(out, c.code);
        state = State::Start;
      }
    } else {
      if (state == State::PendingAfterKatakana) AppendCode(out, pending);
      if (state == State::PendingAfterOther) AppendCode(out, pendingForms->second);
      if (c.twoByte) {
        AppendCode(out, c.code);
      } else {
        WidenAsciiChar(static_cast<unsigned char>(c.code), out);
      }
      state = State::AfterOther;
    }
  }
  return out;
}

std::string Normaliser::WidenText(std::string_view source) const {
  std::string out;
  for (SjisReader in(source); !in.AtEnd();) {
    SjisChar c = in.Peek();
    auto byte = static_cast<unsigned char>(c.code);
    if (!c.valid || (!c.twoByte && IsControl(byte))) {
      in.Next();
    } else if (c.twoByte) {
      AppendCode(out, in.Next().code);
    } else if (byte >= 0xA6 && byte <= 0xDF) {
      // Must run before Next, because ByteAfter looks from the current character. A mark that was
      // not absorbed is converted by the next round, so ｱﾞ becomes ア゛.
      bool absorbed = WidenKatakanaPair(byte, in.ByteAfter(c), out);
      in.Next();
      if (absorbed) in.Next();
    } else {
      WidenAsciiChar(byte, out);
      in.Next();
    }
  }
  return out;
}

// Reverses only the ASCII part of the widening: full-width katakana and the punctuation from
// 0xA1-0xA5 stay two bytes long.
std::string Normaliser::NarrowText(std::string_view source) const {
  std::string out;
  for (SjisReader in(source); !in.AtEnd();) {
    SjisChar c = in.Next();
    if (!c.valid) continue;
    auto narrow = c.twoByte ? NarrowChar(c.code) : std::nullopt;
    if (narrow) {
      out.push_back(*narrow);
    } else {
      AppendChar(out, c);
    }
  }
  return out;
}

}  // namespace karavel::engine
