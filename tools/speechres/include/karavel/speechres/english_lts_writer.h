#pragma once
// The letter-to-sound and stress trees of English words inside Chinese text, compiled from
// readable rule files.
//
// Module layout (least significant byte first): 26 u32 offsets of the letter trees (a-z), a u32
// offset of the stress tree at 104, then the trees. Each letter tree is preceded by its output
// classes, the class of leaf value n at tree offset - n - 1. A tree is a chain of nodes: a header
// byte (high nibble the question, 15 for a leaf with its value in the low nibble; a stress leaf
// is followed by its score byte, inverted for value 0), the answer bits, and a jump offset (high
// byte first, from the tree's start) taken when the answer is no.
//
// Rule files: one rule a line, "# comment" ignored, tried in order, the first that matches wins.
//   letter rules:  "<letter>: <test> ... -> <class>" where a test is -1..-4 (letters before),
//                  +1..+4 (letters after) = letters a-z, # for the word edge, V for a e i o u,
//                  C for the other letters; or o-1..o-3 (outputs of the previous letters) or
//                  last (the last output with phones) = classes joined by commas. A class is
//                  written as its phones joined by "_" (k_s) or "silent". Each letter's last
//                  rule has no test.
//   stress rules:  "<test> ... -> <value> <score>" where a test is v (the vowel), -3..-1, +1..+3
//                  (phones around it) = phone names joined by commas, # for the edge; or prev,
//                  prev2 (leaf values of the syllables before) and count (syllables - 1) =
//                  numbers joined by commas. The last rule has no test.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::speechres {

std::vector<std::uint8_t> WriteEnglishLetterToSound(std::string_view letter_rules, std::string_view stress_rules);

// The letter rules' own decision, without the trees: the phones of a lower-case word ("k ae t"),
// for the round-trip check.
std::string ApplyLetterRules(std::string_view letter_rules, std::string_view word);

}  // namespace karavel::speechres
