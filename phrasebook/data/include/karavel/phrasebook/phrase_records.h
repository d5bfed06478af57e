#pragma once
// The records of the phrase book's data files, as the loader builds them.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace karavel::phrasebook {

// Category levels 1 to 4 of a line (empty where the line has fewer levels).
struct PhraseCategory {
  std::array<std::u16string, 4> levels;
  friend bool operator==(const PhraseCategory&, const PhraseCategory&) = default;
};

// One filling of a phrase's slot, in the three scripts. Keeping the three texts in one record keeps
// them in step whatever is chosen, moved or removed.
struct Alternative {
  std::u16string japanese;
  std::u16string chinese;
  std::u16string pinyin;
  friend bool operator==(const Alternative&, const Alternative&) = default;
};

// One line of a phrase file. Each text holds "<>" where the phrase has its slot.
struct PhraseRecord {
  int id = 0;                      // 1-based number of the line among the parsed lines
  std::size_t category = 0;        // index into PhraseDatabase::phraseCategories
  std::u16string japanese;
  std::u16string chinese;
  std::u16string pinyin;
  // The first alternative is the slot's current filling.
  std::vector<Alternative> alternatives;
  int favouritePosition = -1;      // 1-based place among the favourites, -1 when not one
  int frequentMark = -1;           // anything but -1 lists the phrase under "よく使う文例"
  int properNounId = -1;           // the proper noun filling the slot, -1 for none
  int matchIndex = -1;             // search: -1 no hit, 0 the text, k >= 1 the k-th alternative
  friend bool operator==(const PhraseRecord&, const PhraseRecord&) = default;
};

// One line of the gourmet dictionary (three category levels used).
struct DishRecord {
  int id = 0;
  std::size_t category = 0;        // index into PhraseDatabase::dishCategories
  std::u16string japanese;
  std::u16string chinese;          // the column of the active script
  std::u16string pinyin;
  std::u16string description;
  std::u16string picture;          // file name under Data\img\; shown when it contains "Cu"
  friend bool operator==(const DishRecord&, const DishRecord&) = default;
};

// One line of the replacement list of proper nouns.
struct ProperNounEntry {
  int id = 0;
  std::size_t category = 0;        // index into PhraseDatabase::properNounCategories
  std::u16string japanese;
  std::u16string chinese;          // the column of the active script
  std::u16string pinyin;
  friend bool operator==(const ProperNounEntry&, const ProperNounEntry&) = default;
};

// Markers of the data files.
inline constexpr std::u16string_view kEndMarker = u"--END--";
inline constexpr std::u16string_view kSkipMarker = u"（SKIP）";
inline constexpr std::u16string_view kUserNamePlaceholder = u"（ユーザー名）";
inline constexpr std::u16string_view kProperNounListMark = u"（固有名詞リスト）";
inline constexpr std::u16string_view kSlot = u"<>";
inline constexpr std::u16string_view kDirectInputMark = u"D_";

// A direct-input alternative carries its mark at the very beginning.
bool IsDirectInputText(std::u16string_view text);
// A slot default that stands for a choice rather than a text, such as "（ユーザー名）" or "（都市名）".
bool IsPlaceholderText(std::u16string_view text);

}  // namespace karavel::phrasebook
