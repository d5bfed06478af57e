#pragma once
// The assembler of the text rule program. Its source is one node per line; two spaces of
// indentation per level make a node the child of the last node one level up:
//
//   # comment
//   t0 digits
//     t1 whole eq "年" => 20 digits2 0; chinese 1
//
// A node is: t<token index 0-14> <test> [operation] [operand] [=> <priority 1-255> <actions>].
//   tests: any digits symbol letters hanzi number month unit, test<N> (a raw kind);
//          whole|prefix|upper <op> "pattern"; first|last <op> <count> "pattern";
//          length|value <op> <decimal number>
//   pattern ops: inside contains eq anyof ne noneof; number ops: lt gt eq ne; op<N> is raw
//   actions, separated by ";": chinese N, english N, digits N, digits2 N, number N, symbol N,
//          zeroled N, replacement, say "中文", spell "abc", sym "，", join I..., tail N K,
//          raw XX... (instruction bytes as they stand)
// Texts are written in UTF-8 and stored in code page 936. Offsets are computed; the program must
// fit the 16-bit offsets.
#include <string_view>

#include "karavel/speechres/container.h"

namespace karavel::speechres {

// Throws ManifestError with the line on a fault.
Bytes AssembleTextRules(std::string_view source);

// Manifest kind: textrules FILE (the rule source, relative to the manifest).
Bytes WriteTextRules(const std::vector<std::string>& words, const std::filesystem::path& base);

}  // namespace karavel::speechres
