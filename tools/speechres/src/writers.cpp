// The kinds of sub-resource a manifest can name. Writers of the engine's own formats join this
// table as they are made.
#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

#include "karavel/platform/codepage.h"
#include "karavel/speechres/chinese_lexicon_writer.h"
#include "karavel/speechres/english_dictionary_writer.h"
#include "karavel/speechres/english_lts_writer.h"
#include "karavel/speechres/front_end_rules.h"
#include "karavel/speechres/container.h"
#include "karavel/speechres/mapping_tables.h"
#include "karavel/speechres/text_rules.h"
#include "karavel/speechres/voice_writer.h"

namespace karavel::speechres {
namespace {

// Refuses an empty list as well as a longer one, so callers can use the result without a check of
// their own. The reference points into the caller's vector and lasts only as long as that vector;
// kind serves the message alone.
const std::string& OneWord(const std::vector<std::string>& words, const char* kind) {
  if (words.size() != 1) throw ManifestError(std::string(kind) + " takes exactly one value");
  return words[0];
}

// Words are one or two hex digits without a prefix: "0x1F" fails because from_chars stops at the
// x. An empty list gives empty data.
Bytes WriteHexBytes(const std::vector<std::string>& words, const std::filesystem::path&) {
  Bytes out;
  for (const auto& w : words) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value, 16);
    // The length test is needed beside the parse test: "100" parses cleanly as 256, and the cast
    // below would cut it to 0. An unread tail, as in "1G", shows up as end falling short.
    if (ec != std::errc{} || end != w.data() + w.size() || w.size() > 2) {
      throw ManifestError("not a hex byte: " + w);
    }
    out.push_back(static_cast<std::uint8_t>(value));
  }
  return out;
}

// Copies the bytes as they stand and adds no terminator. A zero byte inside the text survives,
// since the copy runs over the string's full length.
Bytes WriteText(const std::vector<std::string>& words, const std::filesystem::path&) {
  const std::string& text = OneWord(words, "text");
  return Bytes(text.begin(), text.end());
}

Bytes WriteGbk(const std::vector<std::string>& words, const std::filesystem::path&) {
  const std::string gb = Utf8ToGbk(OneWord(words, "gbk"));
  return Bytes(gb.begin(), gb.end());
}

Bytes WriteFile(const std::vector<std::string>& words, const std::filesystem::path& base) {
  // Joining with an absolute path drops base, so a manifest may name files either way.
  const std::filesystem::path path = base / OneWord(words, "file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ManifestError("cannot read " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes WriteZeros(const std::vector<std::string>& words, const std::filesystem::path&) {
  const std::string& w = OneWord(words, "zeros");
  std::size_t count = 0;
  const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), count);
  // from_chars reads decimal here and takes no minus sign for an unsigned type. The largest count
  // allowed is 2^28, or 268435456 bytes, which bounds the allocation below.
  if (ec != std::errc{} || end != w.data() + w.size() || count > (std::size_t{1} << 28)) {
    throw ManifestError("not a byte count: " + w);
  }
  // Parentheses select the constructor that makes count copies of 0; braces would treat both
  // numbers as elements.
  return Bytes(count, 0);
}

Bytes WriteLexicon(const std::vector<std::string>& words, const std::filesystem::path& base) {
  // lexicon UNIHAN WORDS [CATEGORIES] [readings LIST...]
  const auto readings = std::find(words.begin(), words.end(), "readings");
  // Without the marker, find returns end and head is the full word count. "U W C readings A B"
  // gives head 3 and the lists A and B; "U W" gives head 2.
  const std::size_t head = static_cast<std::size_t>(readings - words.begin());
  // Passing this test guarantees that words[0] and words[1] exist before they are used.
  if (head != 2 && head != 3) {
    throw ManifestError("lexicon takes the Unihan readings, the word list, optionally the categories and reading lists");
  }
  LexiconSource source = ReadLexiconSource(base / words[0], base / words[1]);
  // Starts on the marker and skips it inside the loop, because stepping past it up front would run
  // beyond the end when there is no marker.
  for (auto list = readings; list != words.end(); ++list) {
    if (list != readings) AddReadingList(source, base / *list);
  }
  // With head 2, words[2] is either absent or the marker itself, so the categories may be read for
  // head 3 alone.
  if (head == 3) AddLexiconCategories(source, base / words[2]);
  return WriteChineseLexicon(source);
}

Bytes WriteDictionary(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WriteWordDictionary(ReadDictionaryWords(base / OneWord(words, "worddict")));
}

Bytes WriteEnglishWords(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WriteEnglishDictionary(ReadEnglishWordFile(base / OneWord(words, "englishdict")));
}

// Loads the source for the rule writers below, which do the parsing. kind goes no further than the
// message OneWord gives for a wrong number of values.
std::string ReadSourceText(const std::vector<std::string>& words, const std::filesystem::path& base, const char* kind) {
  const std::filesystem::path path = base / OneWord(words, kind);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ManifestError("cannot read " + path.string());
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Adapts a writer that takes plain text to the signature the table needs. The writer receives a
// string_view, which is valid because the temporary string lives until the call has finished.
Bytes WritePatternRuleFile(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WritePatternRules(ReadSourceText(words, base, "patternrules"));
}

Bytes WriteCategoryPairFile(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WriteCategoryPairs(ReadSourceText(words, base, "categorypairs"));
}

Bytes WritePhraseTreeFile(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WritePhraseTree(ReadSourceText(words, base, "phrasetree"));
}

Bytes WritePhraseCostFile(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WritePhraseCosts(ReadSourceText(words, base, "phrasecosts"));
}

Bytes WritePolyphoneFile(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WritePolyphoneRules(ReadSourceText(words, base, "polyphones"));
}

Bytes WriteWordPatternFile(const std::vector<std::string>& words, const std::filesystem::path& base) {
  return WriteWordPatterns(ReadSourceText(words, base, "wordpatterns"));
}

// Each path goes into a one-element list because ReadSourceText insists on exactly one value. C++
// leaves the order of the two reads open, so with both files absent either one may be named in the
// error.
Bytes WriteEnglishLetterToSoundEntry(const std::vector<std::string>& words, const std::filesystem::path& base) {
  if (words.size() != 2) throw ManifestError("englishlts takes the letter rules and the stress rules");
  return WriteEnglishLetterToSound(ReadSourceText({words[0]}, base, "englishlts"),
                                   ReadSourceText({words[1]}, base, "englishlts"));
}

}  // namespace

// Compares before it writes, so a file whose content already matches is not touched and keeps its
// modification time.
void WriteIfChanged(const std::filesystem::path& path, const std::string& text) {
  std::ifstream old(path, std::ios::binary);
  std::ostringstream current;
  current << old.rdbuf();
  // Testing old matters when text is empty: a file that does not exist also reads as empty, and
  // without the test it would count as unchanged and never be created.
  if (old && current.str() == text) return;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // A stream that could not be opened stays failed through the write, so this one test covers
  // opening too.
  if (!out) throw ManifestError("cannot write " + path.string());
}

std::string Utf8ToGbk(std::string_view utf8) {
  const std::u16string utf16 = Utf8ToUtf16(utf8);
  // U+FFFD in the result is taken as the mark of bad input, so well-formed text that really
  // contains that character is refused too.
  if (utf16.find(u'\uFFFD') != std::u16string::npos) throw ManifestError("text is not UTF-8: " + std::string(utf8));
  const std::string gb = FromUtf16(CodePage::Gbk, utf16);
  // Converting back must give the same UTF-16. This catches a character that was replaced or
  // dropped on the way to GBK, without a separate list of what the code page holds.
  if (ToUtf16(CodePage::Gbk, gb) != utf16) {
    throw ManifestError("text has characters code page 936 lacks: " + std::string(utf8));
  }
  return gb;
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<WriterKind>& SubResourceWriters() {
  // Pairs the word that follows an entry's id in a manifest with the function that makes its
  // bytes. The functions share one signature, which is why some take a base path they leave
  // unnamed. Nested containers have no row here, as their content is further entries and not a
  // list of values.
  static const std::vector<WriterKind> kinds = {
      {"bytes", WriteHexBytes}, {"text", WriteText}, {"gbk", WriteGbk},
      {"file", WriteFile},      {"zeros", WriteZeros},
      {"lexicon", WriteLexicon}, {"worddict", WriteDictionary}, {"englishdict", WriteEnglishWords},
      {"englishlts", WriteEnglishLetterToSoundEntry},
      {"gbmap", WriteGbMap},    {"mapping", WriteExplicitMapping},
      {"big5-main", WriteBig5Main}, {"gbk-main", WriteGbkMain},
      {"big5-supplement", WriteBig5Supplement}, {"gbk-four-byte", WriteGbkFourByte},
      {"four-byte", WriteFourByteRanges}, {"textrules", WriteTextRules},
      {"durationmodel", WriteDurationModelEntry}, {"pitchmodel", WritePitchModelEntry},
      {"spectrummodel", WriteSpectrumModelEntry}, {"voicedata", WriteVoiceDataEntry},
      {"patternrules", WritePatternRuleFile}, {"categorypairs", WriteCategoryPairFile},
      {"polyphones", WritePolyphoneFile}, {"phrasetree", WritePhraseTreeFile},
      {"phrasecosts", WritePhraseCostFile}, {"wordpatterns", WriteWordPatternFile},
  };
  return kinds;
}

}  // namespace karavel::speechres
