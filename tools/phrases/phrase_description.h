#pragma once
// The readable description of the phrase book's data (UTF-8) and the data files made from it.
//
// phrases.txt   "@ level1 > level2 ..." starts a category (at most 4 levels); then one phrase per
//               line "Japanese | simplified | traditional | pinyin [| flags]", flags being "freq"
//               (listed under よく使う文例), "fav=N" (favourite position) and "noun=<Japanese>" (the
//               proper noun filling the slot). A slot is written "<default>" in Japanese and
//               "（default）" in Chinese and pinyin; a placeholder default such as "<（都市名）>" has
//               "（）" in the other three. Lines "+ Japanese | simplified | traditional | pinyin" add
//               alternatives to the phrase above; a placeholder alternative is written alone, "+ （駅名）".
// nouns.txt     categories as above; "Japanese | simplified | traditional | pinyin".
// dishes.txt    categories of at most 3 levels; "Japanese | simplified | traditional | pinyin |
//               description | picture" (the picture may be left out).
// memo.txt      lines "J: ...", "S: ...", "T: ...", "P: ...".
// "#" starts a comment line.
#include <string>
#include <vector>

namespace karavel::phrasebook::builder {

struct Sources {
  std::string phrases;
  std::string properNouns;
  std::string dishes;
  std::string memo;
};

// The files' texts; the phrase files' backup and reset copies are the same text.
struct DataFiles {
  std::u16string phrasesSimplified;    // k_文例.txt
  std::u16string phrasesTraditional;   // h_文例.txt
  std::u16string dishes;               // 料理.txt
  std::u16string properNouns;          // 置換用リスト.txt
  std::u16string memoSimplified;       // k_memo.txt
  std::u16string memoTraditional;      // h_memo.txt
};

struct BuildResult {
  DataFiles files;
  std::vector<std::string> errors;  // "phrases.txt:12: ...": nothing is written when there are any
};

BuildResult BuildPhraseData(const Sources& sources);

}  // namespace karavel::phrasebook::builder
