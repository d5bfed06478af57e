#pragma once
// The English pronunciation dictionary of the front end, written from a readable word list.
//
// Source: one word a line, "word  phone phone ...  / primary [second]". Phones are the engine's
// English phone names; primary is the 1-based syllable with primary stress (0 none), second
// another stressed syllable, at secondary stress or, written with a trailing "*", at primary
// stress. "#" starts a comment.
//
// Module (least significant byte first): u32 c, c u32 trie entries, then the packed word lists.
// A trie node with base a has entry a for the end of the word and a + v for letter v (a = 1 ...
// z = 26); the root's base is 1. An entry is 0xFFFFFFFF (nothing), base << 5 (a child node), or a
// word list: bit 31, its word offset inside the lists in bits 11-30 and its length in u16 words
// in bits 0-10. A list entry: a head word (bit 15 clear) with the number r of remaining letters in
// bits 10-13 and, at bit 14, the level of the second stress (set: primary); the letters as 5-bit
// values (letter - 'a'), two in the head's bits 5-9 and 0-4 (one in bits 0-4 when r = 1), three a
// word after it in bits 10-14, 5-9 and 0-4 (the last word holding one or two in its low fields);
// the descriptor (phone count - 1 in bits 11-14, primary syllable in bits 3-5, second in 0-2);
// the phones as 6-bit codes (PhoneId - 81), taken from the top of a stream of the low 15 bits of
// each following word. Every word after the head has bit 15 set. Entries of a list are sorted by
// their remaining letters.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::speechres {

struct EnglishWordEntry {
  std::string word;                   // lower-case letters
  std::vector<std::uint8_t> phones;   // PhoneIds 81-127
  std::uint8_t primary = 0;           // 1-based syllable, 0 none
  std::uint8_t second = 0;
  bool second_primary = false;
};

// Throws ManifestError with the line on a word or transcription the format cannot hold.
std::vector<EnglishWordEntry> ReadEnglishWords(std::string_view source);
std::vector<EnglishWordEntry> ReadEnglishWordFile(const std::filesystem::path& path);
std::vector<std::uint8_t> WriteEnglishDictionary(std::vector<EnglishWordEntry> words);

}  // namespace karavel::speechres
