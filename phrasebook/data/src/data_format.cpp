/*
 * Turns the phrase book's data files from bytes into records, and phrase lines and the search
 * history back into bytes. Loading decodes UTF-16LE, cuts the text at line feeds and the lines at
 * tabs, and gives the fields to the parser for that kind of file, which fills records and
 * categories. Nothing is kept between calls, and the records own their strings, so the decoded
 * text may go once a parse returns. The phrase parser and the phrase line writer share one field
 * order and one slot notation, so a change to either must be made in both.
 */
#include "karavel/phrasebook/data_format.h"

#include <climits>

#include "karavel/platform/bounded_field.h"

namespace karavel::phrasebook {
namespace {

constexpr std::size_t kShortestLine = 10;       // a shorter line ends a data file
constexpr std::size_t kShortestMemoLine = 2;
constexpr std::size_t kMemoLineBuffer = 200;
constexpr std::u16string_view kChineseOpen = u"（";
constexpr std::u16string_view kChineseClose = u"）";

// The lines a data file offers its reader, and where the reading stopped.
struct LineReading {
  std::vector<std::u16string_view> lines;
  ReadStop stop;
};

// Only text closed by a line feed counts as a line; what follows the last line feed must be
// exactly the end marker. With lines of 12, 3 and 15 characters the first is returned, the second
// stops the reading and the third sets lostLines. The views point into the caller's text.
LineReading ReadDataLines(std::u16string_view text) {
  LineReading reading;
  std::size_t start = 0;
  bool stopped = false;
  for (std::size_t lf = text.find(u'\n'); lf != std::u16string_view::npos;
       start = lf + 1, lf = text.find(u'\n', start)) {
    std::u16string_view line = text.substr(start, lf - start);
    // The scan goes on after the stop, because only then can it tell a file that ends here from
    // one with data behind a short line.
    if (!stopped && line.size() < kShortestLine) stopped = true;
    if (!stopped) {
      reading.lines.push_back(line);
    } else if (line.size() >= kShortestLine) {
      reading.stop.lostLines = true;
    }
  }
  reading.stop.endMarker = text.substr(start) == kEndMarker;
  return reading;
}

std::vector<std::u16string_view> SplitFields(std::u16string_view line) {
  std::vector<std::u16string_view> fields;
  std::size_t start = 0;
  for (std::size_t tab = line.find(u'\t'); tab != std::u16string_view::npos;
       start = tab + 1, tab = line.find(u'\t', start)) {
    fields.push_back(line.substr(start, tab - start));
  }
  fields.push_back(line.substr(start));
  return fields;
}

// Lines may have fewer fields than a parser asks for; a missing one reads as empty.
std::u16string_view FieldAt(const std::vector<std::u16string_view>& fields, std::size_t n) {
  return n < fields.size() ? fields[n] : std::u16string_view{};
}

// Appends the line's levels as a new category unless they equal the last one; returns its index.
std::size_t CategoryFor(std::vector<PhraseCategory>& categories,
                        const std::vector<std::u16string_view>& fields, std::size_t levelCount) {
  PhraseCategory category;
  for (std::size_t i = 0; i < levelCount; ++i) category.levels[i] = FieldAt(fields, i);
  // Only the last category is compared, so lines of one category must stand together to share an
  // index: A, A, B, A gives 0, 0, 1, 2.
  if (categories.empty() || !(categories.back() == category)) categories.push_back(category);
  return categories.size() - 1;
}

// The slot defaults of the three texts form the first alternative when any of them holds text.
// A placeholder default has no Chinese or pinyin; the skip marker stands in for them.
void AddSlotDefaults(PhraseRecord& phrase, const ExtractedSlot& j, const ExtractedSlot& c,
                     const ExtractedSlot& p) {
  if (j.defaultText.empty() && c.defaultText.empty() && p.defaultText.empty()) return;
  const bool placeholder = IsPlaceholderText(j.defaultText);
  phrase.alternatives.push_back(Alternative{
      j.defaultText,
      placeholder && c.defaultText.empty() ? std::u16string(kSkipMarker) : c.defaultText,
      placeholder && p.defaultText.empty() ? std::u16string(kSkipMarker) : p.defaultText});
}

// Fields 10, 11, 12 and every further three are one alternative each. An empty field keeps its
// place, so the three scripts stay in step; a triple with no text at all is no alternative.
void AddListedAlternatives(PhraseRecord& phrase, const std::vector<std::u16string_view>& fields) {
  constexpr std::size_t kFirstAlternativeField = 10;
  // A last triple that is cut short is filled up with empty texts: with 14 fields, the one
  // starting at 13 has only its Japanese.
  for (std::size_t n = kFirstAlternativeField; n < fields.size(); n += 3) {
    Alternative alternative{std::u16string(FieldAt(fields, n)),
                            std::u16string(FieldAt(fields, n + 1)),
                            std::u16string(FieldAt(fields, n + 2))};
    if (alternative.japanese.empty() && alternative.chinese.empty() && alternative.pinyin.empty()) {
      continue;
    }
    phrase.alternatives.push_back(std::move(alternative));
  }
}

// A numeric field; an empty one leaves the value as it was.
void TakeNumber(int& value, std::u16string_view field) {
  // Text without leading digits is not empty and gives 0, not the record's default of -1.
  if (!field.empty()) value = ParseDecimal(field);
}

bool ParsePhraseFields(const std::vector<std::u16string_view>& fields, ParsedFile<PhraseRecord>& file,
                       PhraseRecord& phrase) {
  // The Japanese text is required. This is tested before CategoryFor, so a rejected line leaves no
  // category behind.
  if (FieldAt(fields, 4).empty()) return false;
  phrase.category = CategoryFor(file.categories, fields, 4);
  const ExtractedSlot j = ExtractSlot(FieldAt(fields, 4), SlotScript::Japanese);
  const ExtractedSlot c = ExtractSlot(FieldAt(fields, 5), SlotScript::Chinese);
  const ExtractedSlot p = ExtractSlot(FieldAt(fields, 6), SlotScript::Pinyin);
  phrase.japanese = j.text;
  phrase.chinese = c.text;
  phrase.pinyin = p.text;
  // This must run before AddListedAlternatives: the first alternative is the slot's current
  // filling, and the listed ones follow it.
  AddSlotDefaults(phrase, j, c, p);
  TakeNumber(phrase.favouritePosition, FieldAt(fields, 7));
  TakeNumber(phrase.frequentMark, FieldAt(fields, 8));
  TakeNumber(phrase.properNounId, FieldAt(fields, 9));
  AddListedAlternatives(phrase, fields);
  return true;
}

bool ParseDishFields(const std::vector<std::u16string_view>& fields, bool isFanTi,
                     ParsedFile<DishRecord>& file, DishRecord& dish) {
  if (FieldAt(fields, 3).empty()) return false;
  dish.category = CategoryFor(file.categories, fields, 3);
  dish.japanese = FieldAt(fields, 3);
  // Field 4 is the simplified column and field 5 the traditional one; the other is not kept.
  dish.chinese = FieldAt(fields, isFanTi ? 5 : 4);
  dish.pinyin = FieldAt(fields, 6);
  dish.description = FieldAt(fields, 7);
  dish.picture = FieldAt(fields, 8);
  return true;
}

bool ParseProperNounFields(const std::vector<std::u16string_view>& fields, bool isFanTi,
                           ParsedFile<ProperNounEntry>& file, ProperNounEntry& entry) {
  if (FieldAt(fields, 4).empty()) return false;
  entry.category = CategoryFor(file.categories, fields, 4);
  entry.japanese = FieldAt(fields, 4);
  // One level more than in the gourmet dictionary moves the columns by one: field 5 is simplified,
  // field 6 traditional.
  entry.chinese = FieldAt(fields, isFanTi ? 6 : 5);
  entry.pinyin = FieldAt(fields, 7);
  return true;
}

template <class Record, class FieldParser>
ParsedFile<Record> ParseLines(std::u16string_view text, FieldParser parseFields) {
  ParsedFile<Record> file;
  LineReading reading = ReadDataLines(text);
  file.stop = reading.stop;
  int lineCounter = 0;
  for (std::u16string_view line : reading.lines) {
    Record record;
    // A rejected line uses up its number too: if the second of three lines is rejected, the
    // records have ids 1 and 3. An id is therefore not an index into the records.
    record.id = ++lineCounter;
    if (parseFields(SplitFields(line), file, record)) file.records.push_back(std::move(record));
  }
  return file;
}

// A field never carries the separators of the file: they would split it on the next load.
std::u16string FieldText(std::u16string_view text) {
  std::u16string field(text);
  for (char16_t& c : field) {
    if (c == u'\t' || c == u'\n') c = u' ';
  }
  return field;
}

std::u16string FillSlot(std::u16string_view text, std::u16string_view open, std::u16string_view filling,
                        std::u16string_view close) {
  std::size_t at = text.find(kSlot);
  // A text without a slot is returned unchanged and the filling is left out. With a slot, an empty
  // filling still writes its brackets, so the slot is found again on the next load.
  if (at == std::u16string_view::npos) return std::u16string(text);
  std::u16string filled(text.substr(0, at));
  filled.append(open).append(filling).append(close).append(text.substr(at + kSlot.size()));
  return filled;
}

// A Japanese filling is written between "<" and ">", so its own brackets go full-width, as the
// search box does with typed text; otherwise the next load would cut the slot short.
std::u16string JapaneseFilling(std::u16string_view text) {
  std::u16string filling(text);
  for (char16_t& c : filling) {
    if (c == u'<') c = u'＜';
    if (c == u'>') c = u'＞';
  }
  return filling;
}

// Keeps the marker out of the slot in the file, which gets "（）" instead; AddSlotDefaults puts the
// marker back at load when the Japanese default is a placeholder.
std::u16string_view WithoutSkip(std::u16string_view text) {
  return text == kSkipMarker ? std::u16string_view{} : text;
}

std::u16string Decimal(int value) {
  std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

bool IsDirectInputText(std::u16string_view text) { return text.starts_with(kDirectInputMark); }

bool IsPlaceholderText(std::u16string_view text) {
  // More than two characters means there is something between the brackets, so a bare "（）" is not
  // a placeholder.
  return text.size() > 2 && text.starts_with(kChineseOpen) && text.ends_with(kChineseClose);
}

DecodedText DecodeUtf16Le(std::string_view bytes) {
  DecodedText decoded;
  decoded.oddByte = bytes.size() % 2 != 0;
  decoded.text.reserve(bytes.size() / 2);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    // The casts to unsigned char matter where char is signed: a byte of 0x80 or more would
    // otherwise extend its sign over the other half. The bytes 42 30 give 0x3042. An odd last byte
    // is left out and only reported in oddByte.
    decoded.text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                                 (static_cast<unsigned char>(bytes[i + 1]) << 8)));
  }
  return decoded;
}

std::string EncodeUtf16Le(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return bytes;
}

int ParseDecimal(std::u16string_view field) {
  std::size_t i = 0;
  while (i < field.size() && (field[i] == u' ' || field[i] == u'\t')) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == u'-' || field[i] == u'+')) negative = field[i++] == u'-';
  long long value = 0;
  for (; i < field.size() && field[i] >= u'0' && field[i] <= u'9'; ++i) {
    value = value * 10 + (field[i] - u'0');
    // Stopping at INT_MAX + 1 on every digit keeps a long number from overflowing, and leaves room
    // for INT_MIN: "-2147483648" comes out exact, while "2147483648" is lowered to INT_MAX below.
    if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(value);
}

ExtractedSlot ExtractSlot(std::u16string_view text, SlotScript script) {
  ExtractedSlot slot;
  slot.text = text;
  std::size_t open, close;
  std::size_t openSize;
  if (script == SlotScript::Japanese) {
    // The first ">" ends a Japanese slot, which is why JapaneseFilling widens the brackets of a
    // filling before it is written.
    open = text.find(u'<');
    close = text.find(u'>');
    openSize = 1;
  } else {
    // The last closing bracket ends the slot, so a filling that carries brackets of its own (typed
    // text and its translation) comes back whole.
    open = text.find(kChineseOpen);
    close = text.rfind(kChineseClose);
    openSize = kChineseOpen.size();
  }
  // A bracket that is missing, or a closing one before the opening one, means no slot: the text is
  // returned whole, with hasSlot as it was.
  if (open == std::u16string_view::npos || close == std::u16string_view::npos || close <= open) {
    return slot;
  }
  slot.hasSlot = true;
  // In Chinese "我（要（a））。" gives the default "要（a）" and the text "我<>。".
  slot.defaultText = text.substr(open + openSize, close - open - openSize);
  slot.text = std::u16string(text.substr(0, open));
  slot.text.append(kSlot).append(text.substr(close + 1));
  return slot;
}

ParsedFile<PhraseRecord> ParsePhraseFile(std::u16string_view text) {
  return ParseLines<PhraseRecord>(text, [](const auto& fields, auto& file, auto& phrase) {
    return ParsePhraseFields(fields, file, phrase);
  });
}

ParsedFile<DishRecord> ParseDishFile(std::u16string_view text, bool isFanTi) {
  return ParseLines<DishRecord>(text, [isFanTi](const auto& fields, auto& file, auto& dish) {
    return ParseDishFields(fields, isFanTi, file, dish);
  });
}

ParsedFile<ProperNounEntry> ParseProperNounFile(std::u16string_view text, bool isFanTi) {
  return ParseLines<ProperNounEntry>(text, [isFanTi](const auto& fields, auto& file, auto& entry) {
    return ParseProperNounFields(fields, isFanTi, file, entry);
  });
}

// The position comes from the caller, since SavePhraseFile takes it from the order of the
// favourites list and not from the record. Nine tabs and three numbers make at least 12
// characters, so no written line is short enough to end the file at load.
std::u16string FormatPhraseLine(const PhraseRecord& phrase, const PhraseCategory& category,
                                int favouritePosition) {
  std::u16string line;
  for (const std::u16string& level : category.levels) line.append(FieldText(level)).push_back(u'\t');
  // The slot holds the first alternative; without a Japanese slot every alternative is listed.
  const bool slotHoldsFirst =
      !phrase.alternatives.empty() && phrase.japanese.find(kSlot) != std::u16string::npos;
  // Its empty texts write "<>" and "（）", which load as a slot without a default and add no
  // alternative.
  const Alternative none;
  const Alternative& filling = slotHoldsFirst ? phrase.alternatives.front() : none;
  line.append(FieldText(FillSlot(phrase.japanese, u"<", JapaneseFilling(filling.japanese), u">")))
      .push_back(u'\t');
  line.append(FieldText(FillSlot(phrase.chinese, kChineseOpen, WithoutSkip(filling.chinese), kChineseClose)))
      .push_back(u'\t');
  line.append(FieldText(FillSlot(phrase.pinyin, kChineseOpen, WithoutSkip(filling.pinyin), kChineseClose)))
      .push_back(u'\t');
  line.append(Decimal(favouritePosition)).push_back(u'\t');
  line.append(Decimal(phrase.frequentMark)).push_back(u'\t');
  line.append(Decimal(phrase.properNounId));
  // Starting at 1 keeps the filling from being written twice, in the slot and in the list, and so
  // from doubling at the next load.
  for (std::size_t k = slotHoldsFirst ? 1 : 0; k < phrase.alternatives.size(); ++k) {
    const Alternative& alternative = phrase.alternatives[k];
    line.append(u"\t").append(FieldText(alternative.japanese));
    line.append(u"\t").append(FieldText(alternative.chinese));
    line.append(u"\t").append(FieldText(alternative.pinyin));
  }
  line.push_back(u'\n');
  return line;
}

// There is no end marker here: an empty line ends the history, and text after the last line feed
// is not taken.
std::vector<std::u16string> ParseSearchHistory(std::u16string_view text) {
  std::vector<std::u16string> entries;
  std::size_t start = 0;
  for (std::size_t lf = text.find(u'\n'); lf != std::u16string_view::npos;
       start = lf + 1, lf = text.find(u'\n', start)) {
    if (lf == start) break;
    entries.emplace_back(text.substr(start, lf - start));
  }
  return entries;
}

std::u16string FormatSearchHistory(const std::vector<std::u16string>& entries) {
  std::u16string text;
  for (const std::u16string& entry : entries) {
    std::u16string line = FieldText(entry);
    if (line.empty()) continue;  // an empty line would end the history on the next load
    text.append(line).push_back(u'\n');
  }
  return text;
}

std::array<std::u16string, 3> ParseMemo(std::u16string_view text) {
  std::array<std::u16string, 3> lines;
  std::size_t start = 0;
  std::size_t n = 0;
  // At most three lines are read, and a line of fewer than two characters ends the memo: "ab",
  // "c", "de" gives "ab" and two empty lines.
  for (std::size_t lf = text.find(u'\n'); lf != std::u16string_view::npos && n < lines.size();
       start = lf + 1, lf = text.find(u'\n', start)) {
    std::u16string_view line = text.substr(start, lf - start);
    if (line.size() < kShortestMemoLine) break;
    char16_t buffer[kMemoLineBuffer];
    FieldWrite written = BoundedCopy(buffer, line);
    // The length reported by the copy is used, not the line's own, because a line can be longer
    // than the buffer.
    lines[n++].assign(buffer, written.length);
  }
  return lines;
}

}  // namespace karavel::phrasebook
