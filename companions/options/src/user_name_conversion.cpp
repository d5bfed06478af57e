/*
 * Turns a typed Japanese name into its Chinese form and a line of pinyin. ConvertNameToQx takes
 * the characters from UTF-16 through Shift-JIS, Qx and GB back to UTF-16, and keeps beside each
 * resulting unit the typed character it came from. ChineseNameOf and PinyinNameOf use that pairing
 * to put typed characters back where the conversion gave nothing. The spaces BuildPinyinLine
 * writes are a code that PinyinNameOf reads, so the two have to change together.
 */
#include "karavel/companions/options/user_name_conversion.h"

#include <vector>

#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"

namespace karavel::companions {

namespace {

constexpr char16_t kPlaceholder = u'\u3013';

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The typed name's characters, a surrogate pair taken whole.
std::vector<std::u16string> CharactersOf(std::u16string_view text) {
  std::vector<std::u16string> characters;
  text = text.substr(0, text.find(u'\0'));
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]) ? 2 : 1;
    characters.emplace_back(text.substr(i, length));
    i += length;
  }
  return characters;
}

// One Shift-JIS character after widening, with the typed character its first byte came from.
struct SjisChar {
  std::string bytes;
  std::size_t typed;
};

std::vector<SjisChar> WidenedShiftJis(const engine::Normaliser& normaliser, const std::vector<std::u16string>& typed) {
  std::string bytes;
  std::vector<std::size_t> from;  // the typed character of each byte
  for (std::size_t k = 0; k < typed.size(); ++k) {
    const std::string sjis = FromUtf16(CodePage::ShiftJis, typed[k]);
    bytes += sjis;
    // Keeps from as long as bytes, whether a character gives two bytes, one or none, so from[i]
    // holds for each byte.
    from.insert(from.end(), sjis.size(), k);
  }
  std::vector<SjisChar> out;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    SjisChar c{"", from[i]};
    if (engine::IsSjisLeadByte(byte)) {
      c.bytes = bytes.substr(i, 2);
      i += 2;
    } else if (byte >= 0xA6 && byte <= 0xDF) {
      // The characters' bytes were joined first so that a half-width kana can meet the mark typed
      // after it: B6 DE, typed as two characters, can widen to one, which then counts as coming
      // from the first. A last byte gets 0 as its neighbour.
      const auto next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
      i += normaliser.WidenKatakanaPair(byte, next, c.bytes) ? 2 : 1;
    } else {
      c.bytes = bytes.substr(i, 1);
      ++i;
    }
    out.push_back(std::move(c));
  }
  return out;
}

}  // namespace

ConvertedName ConvertNameToQx(const NameTables& tables, std::u16string_view typedName) {
  const std::vector<std::u16string> typed = CharactersOf(typedName);
  ConvertedName name;
  std::size_t gbBytes = 0;
  for (const SjisChar& c : WidenedShiftJis(tables.normaliser, typed)) {
    const std::string gb = engine::QxToGb(engine::JpToQx(tables.jpToQx, c.bytes));
    // Tested before the character is added, so the limit does not split one; nothing after the
    // first that does not fit is taken.
    if (gbBytes + gb.size() > kNameGbLimit) break;
    gbBytes += gb.size();
    for (char16_t unit : engine::GbToUnicode(tables.gb, gb)) {
      name.text.push_back(unit);
      name.typed.push_back(typed[c.typed]);
    }
  }
  return name;
}

std::u16string ChineseNameOf(const ConvertedName& name) {
  std::u16string chinese;
  for (std::size_t i = 0; i < name.text.size(); ++i) {
    if (name.text[i] == kPlaceholder) chinese += name.typed[i];
    else chinese += name.text[i];
  }
  return chinese;
}

std::u16string BuildPinyinLine(const pinyin::PinyinAnnotator& annotator, std::u16string_view text) {
  text = text.substr(0, text.find(u'\0'));
  std::u16string line;
  bool withoutReading = false;
  for (std::size_t pos = 0;;) {
    const std::u16string_view rest = text.substr(pos);
    std::string gb;
    const std::size_t taken = annotator.UnicodeRunToGb(rest, gb);
    // With X for an ideograph without a reading, 山X川 gives shan, three spaces, chuan: two from the
    // pass that met X and this one from the next. An X at the start leaves two.
    if (withoutReading) line += u' ';
    if (taken > 0) {
      pinyin::PinyinText annotated;
      if (annotator.AnnotatePinyin(engine::GbToQx(gb), annotated) == 0) line += annotator.ToUtf16(annotated);
      else line += rest.substr(0, taken);
    }
    pos += taken;
    if (pos >= text.size()) return line;
    const char16_t stop = text[pos++];
    if (pinyin::IsCjkIdeograph(stop)) {
      if (taken > 0) line += u' ';
      line += u' ';
      withoutReading = true;
    } else {
      line += stop;
    }
  }
}

// Reads the spaces back: one at the very start stands for typed[0], a pair for a break and a typed
// character, a single one for a break alone. In shan, three spaces, chuan, the pair moves cursor
// to 1 and adds typed[1], and the third space moves it to 2.
std::u16string PinyinNameOf(std::u16string_view line, const ConvertedName& name) {
  const auto typedAt = [&name](std::size_t cursor) {
    return cursor < name.typed.size() ? name.typed[cursor] : std::u16string();
  };
  std::u16string pinyin;
  std::size_t cursor = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != u' ') {
      pinyin += line[i];
    } else if (i == 0) {
      pinyin += typedAt(cursor);
    } else {
      ++cursor;
      pinyin += u' ';
      if (i + 1 < line.size() && line[i + 1] == u' ') {
        pinyin += typedAt(cursor);
        ++i;
      }
    }
  }
  return pinyin;
}

std::u16string BoundedName(std::u16string_view text, std::size_t units) {
  std::vector<char16_t> field(units, u'\0');
  const FieldWrite written = BoundedCopy(field.data(), field.size(), text);
  return std::u16string(field.data(), written.length);
}

}  // namespace karavel::companions
