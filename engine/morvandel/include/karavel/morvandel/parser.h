#pragma once
// The rule-based Japanese parser behind libmorvandel.so: MORPH.TMP text in, parse-buffer text
// out. README.md beside this folder's CMakeLists.txt describes the policy.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::morvandel {

// The largest MORPH.TMP taken; a bigger file is refused whole.
inline constexpr std::size_t kMaxMorphFileBytes = 1u << 20;
// No MORPH.TMP line is longer (the transfer reads at most this many bytes of a line).
inline constexpr std::size_t kMaxMorphLineBytes = 500;
// Limits of the parse buffer that the transfer relies on.
inline constexpr std::size_t kMaxParseLineBytes = 499;  // LF included
inline constexpr int kMaxSentences = 4;
inline constexpr int kMaxNodes = 300;  // words, phrases and the joins of the phrase tree, below this

// One word of MORPH.TMP: the first line of its group (the "D" lines only add translations).
struct Morpheme {
  std::size_t offset = 0;  // byte offset of the group's first line
  std::u16string surface;
  std::u16string base;
  int group = 0;
  int position = 0;
  int type = 0;
  int form = 0;
  std::string chinese;  // QX code
  std::string class_code;
  std::string code;
  std::string semantic;
};

// Reads the words of MORPH.TMP. Returns kParseOk or kMorphFileEmpty, kMorphFileDamaged,
// kMorphFileTooLarge (the results of jpn_parse.h). A file holding only the end line "E" is fine
// and has no words.
int ReadMorphemes(std::string_view text, std::vector<Morpheme>& words);

// The whole parse of a MORPH.TMP text: the parse-buffer text (without its NUL, shorter than
// kParseBufferBytes) or an error result, in which case `buffer` is empty.
int ParseMorphemeText(std::string_view morph_text, std::string& buffer);

}  // namespace karavel::morvandel
