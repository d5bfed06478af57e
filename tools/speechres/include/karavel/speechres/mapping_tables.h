#pragma once
// Writers of the input decoders' tables: the Unicode-to-GB mapping resources, the Big5 and GBK
// main tables, the Big5 supplementary table and the GBK four-byte table.
//
// Manifest kinds (numbers in hex):
//   gbmap dense|sparse RANGE... [traditional UNIHAN_VARIANTS] [cantonese CATALOGUE]
//         [readings UNIHAN_READINGS] [alias CODE=AS...]
//       every code point of the ranges (FIRST-LAST or one code point) with a GB2312 code of code
//       page 936; with "traditional" a character without one takes the code of its simplified
//       form (kSimplifiedVariant of the Unihan variants file); with "cantonese" the characters of the literal
//       kCantoneseOnly of the engine's literal catalogue take the pseudo codes (B0+i, FF) in order;
//       with "readings" a character that GB2312 cannot hold in any form takes the private code of
//       its first Mandarin reading, so that it is read, not dropped; "alias" maps a code point as
//       another one (00A5=FFE5: the half-width yen sign as the full-width one).
//   mapping dense FIRST GB...          explicit dense table (GB 0000 = none)
//   mapping sparse FIRST CODE=GB...    explicit sparse table
//   big5-main | gbk-main               from the platform's code pages 950 and 936
//   big5-supplement BYTES=CODE...      e.g. C6A1=2460 (lead C6, trail A1)
//   gbk-four-byte                      GB18030's four-byte sequences, from iconv
//   four-byte START=DELTA...           explicit ranges (linear index START, code point - index)
#include <filesystem>
#include <string>
#include <vector>

#include "karavel/speechres/container.h"

namespace karavel::speechres {

Bytes WriteGbMap(const std::vector<std::string>& words, const std::filesystem::path& base);
Bytes WriteExplicitMapping(const std::vector<std::string>& words, const std::filesystem::path& base);
Bytes WriteBig5Main(const std::vector<std::string>& words, const std::filesystem::path& base);
Bytes WriteGbkMain(const std::vector<std::string>& words, const std::filesystem::path& base);
Bytes WriteBig5Supplement(const std::vector<std::string>& words, const std::filesystem::path& base);
Bytes WriteGbkFourByte(const std::vector<std::string>& words, const std::filesystem::path& base);
Bytes WriteFourByteRanges(const std::vector<std::string>& words, const std::filesystem::path& base);

}  // namespace karavel::speechres
