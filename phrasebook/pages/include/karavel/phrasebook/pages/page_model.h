#pragma once
// What the page generators read and what they give back. A generator is a function of the phrase
// database, the page state and the device: it makes the HTML of one screen (between the page
// header and the closing text, which the page dialog adds when it streams the page) and says what
// else the screen changes, so that the caller applies it.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/phrasebook/phrase_database.h"
#include "karavel/phrasebook/settings.h"

namespace karavel::phrasebook::pages {

// The ready-made icon tags of the page dialog, in its order.
enum class PageIcon : std::size_t {
  MarkerEven, MarkerOdd, GourmetEven, GourmetOdd, Camera,
  JapaneseLine, ChineseLine, PinyinLine, ReadAloud, MemoProgram, DirectInput, AddFavourite,
  Count
};
inline constexpr std::size_t kIconCount = static_cast<std::size_t>(PageIcon::Count);

// The page dialog's vocabulary, as the dialog made it for this device and these settings.
struct PageLook {
  std::u16string japaneseFont;   // the "JAP" font tag
  std::u16string chineseFont;    // the "CHN" font tag
  std::array<std::u16string, kIconCount> icons;
  std::u16string dataUrlBase;    // "file:" + DataFolder
  const std::u16string& Icon(PageIcon icon) const { return icons[static_cast<std::size_t>(icon)]; }
};

// What the generators themselves ask of the screen.
struct DeviceProfile {
  bool vgaScreen = false;
  bool landscape = false;
};

// Everything a page is made from. The page kind and the navigation state are the database's.
struct PageContext {
  const PhraseDatabase& db;
  const PhrasebookSettings& settings;  // the user's names
  const PageLook& look;
  DeviceProfile device;
  bool directInput = false;            // a direct-input request was sent on this page
  bool searchRunning = false;          // an AND search is being shown
  std::u16string_view pendingAlternative;  // the last "MULTI_" alternative tapped
};

struct PageMessage {
  std::u16string text;
  bool exclamation = false;  // exclamation icon; otherwise a plain OK box
  friend bool operator==(const PageMessage&, const PageMessage&) = default;
};

// One screen as made. A page that falls through to another (a category that turns out to be a
// leaf) streams two documents; the view shows the last.
struct Page {
  std::vector<std::u16string> documents;         // each document's HTML between header and closing text
  std::optional<std::u16string> currentChinese;  // becomes what reading aloud speaks
  std::optional<std::u16string> pageKind;        // the page kind from now on
  std::optional<std::u16string> savedPageKind;
  std::vector<PageMessage> messages;             // shown after the page, in order
  bool searchDone = false;                       // the search-running flag is to be cleared
  bool hideSearchControls = false;

  const std::u16string& Shown() const { return documents.back(); }
};

// A text put into a page shows as text: "&", "<", ">" and '"' become entities.
std::u16string HtmlText(std::u16string_view text);

// Link targets travel through an href attribute and the view's link notification. Whatever could
// end the attribute, be read as markup or be trimmed or folded on the way (controls, space, quotes,
// "&", "<", ">", "\" and "%" itself) goes as "%XX"; DecodeLinkTarget gives the text back exactly.
std::u16string EncodeLinkTarget(std::u16string_view target);
std::u16string DecodeLinkTarget(std::u16string_view target);

}  // namespace karavel::phrasebook::pages
