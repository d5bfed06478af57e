/*
 * Keeps the search history in a UTF-16LE text file with a header line and then one entry per line,
 * newest first. Loading checks the stored bytes, cuts the text into pieces and puts the cleaned
 * pieces into the combo box's list. Adding an entry cleans it the same way, which is what lets it
 * find an earlier copy and move it to the front. Saving writes the list back in its current order.
 */
#include "karavel/companions/dictionary/search_history.h"

#include <algorithm>
#include <optional>

#include "karavel/phrasebook/data_file_store.h"
#include "karavel/platform/message_box.h"

namespace karavel::companions {

namespace {

constexpr char16_t kFirstMarker = 0xE100;
constexpr char16_t kLastMarker = 0xE10B;
// Without its line feed this has to satisfy IsHeaderLine, or the next load would take it for an
// entry.
constexpr std::u16string_view kHeader = u"##0\t1\n";

// "##", 0 or 1, a tab, a digit 0 to 8, and nothing else.
bool IsHeaderLine(std::u16string_view line) {
  return line.size() == 5 && line[0] == u'#' && line[1] == u'#' && (line[2] == u'0' || line[2] == u'1') &&
         line[3] == u'\t' && line[4] >= u'0' && line[4] <= u'8';
}

void AppendUtf16Le(std::string& bytes, std::u16string_view text) {
  for (char16_t unit : text) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
}

// The file's text; an odd last byte is no unit and is left out.
std::u16string Utf16LeText(std::string_view bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (std::size_t k = 0; k < text.size(); ++k) {
    // The casts to unsigned char stop bytes from 0x80 up from being sign-extended. The bytes DF 98
    // give 0x98DF, the character 食.
    text[k] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * k]) |
                                    static_cast<unsigned char>(bytes[2 * k + 1]) << 8);
  }
  return text;
}

}  // namespace

// Changes just the first middle dot. The bracket step must run before the markers are erased,
// because it looks for the last one: with U+E10B present, "[x]見る" becomes "見る".
void CleanHistoryText(std::u16string& text) {
  if (const std::size_t dot = text.find(u'・'); dot != std::u16string::npos) text[dot] = u'·';
  if (text.find(kLastMarker) != std::u16string::npos) {
    if (const std::size_t bracket = text.find(u']'); bracket != std::u16string::npos) text.erase(0, bracket + 1);
  }
  for (char16_t marker = kFirstMarker; marker <= kLastMarker; ++marker) std::erase(text, marker);
}

bool LoadDictionaryHistory(std::u16string_view path, ui::Control& combo) {
  phrasebook::DataFileStore& files = phrasebook::DeviceDataFiles();
  const std::optional<std::string> bytes = files.Read(path);
  if (!bytes) return true;
  if (!files.Matches(path, *bytes)) return false;
  const std::u16string text = Utf16LeText(*bytes);
  std::size_t at = 0;
  while (at < text.size()) {
    // A piece ends at a line feed or after the text limit, whichever comes first.
    const std::size_t feed = text.find(u'\n', at);
    const std::size_t lineEnd = feed == std::u16string::npos ? text.size() : feed;
    const std::size_t end = std::min(lineEnd, at + kHistoryTextLimit);
    std::u16string line = text.substr(at, end - at);
    // Steps over the line feed if the piece stopped at one, so a line of exactly the limit leaves
    // no empty piece behind. A line three characters longer gives two entries, the second with
    // those three.
    at = end == feed ? end + 1 : end;
    // Checked for each piece, so a header line is skipped wherever it stands.
    if (IsHeaderLine(line)) continue;
    CleanHistoryText(line);
    combo.items.push_back(std::move(line));
  }
  return true;
}

bool SaveDictionaryHistory(std::u16string_view path, const ui::Control& combo) {
  std::string bytes;
  AppendUtf16Le(bytes, kHeader);
  const std::size_t count = std::min(combo.items.size(), kHistoryEntries);
  for (std::size_t k = 0; k < count; ++k) {
    AppendUtf16Le(bytes, std::u16string_view(combo.items[k]).substr(0, kHistoryTextLimit));
    AppendUtf16Le(bytes, u"\n");
  }
  if (phrasebook::DeviceDataFiles().Replace(path, bytes)) return true;
  platform::MessageBox(0, u"辞書の検索履歴を保存できませんでした。", u"Glossel",
                       platform::kMbOk | platform::kMbIconExclamation);
  return false;
}

void AddDictionaryHistoryEntry(ui::Control& combo, std::u16string_view text) {
  // The list holds cleaned texts, so the cleaned copy is what is looked for.
  std::u16string cleaned(text.substr(0, kHistoryTextLimit));
  CleanHistoryText(cleaned);
  if (const int found = ui::FindStringExact(combo, cleaned); found >= 0) {
    combo.items.erase(combo.items.begin() + found);
  }
  // Any equal entry was removed just above, so searching an old word again moves it to the top.
  combo.items.insert(combo.items.begin(), cleaned);
  combo.selected = 0;
  combo.SetText(cleaned);
  if (combo.items.size() > kHistoryEntries) combo.items.erase(combo.items.begin() + kHistoryEntries);
}

}  // namespace karavel::companions
