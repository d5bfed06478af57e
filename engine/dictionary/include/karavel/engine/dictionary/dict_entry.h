#pragma once
// One record of JCMAIN.DDB as a lookup delivers it: 128 bytes, texts NUL-terminated.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace karavel {

inline constexpr std::size_t kDictEntrySize = 128;
// The part-of-speech byte of the head of a compound entry; its subgroup byte counts the parts.
inline constexpr std::uint8_t kCompoundHead = 'c';

struct DictEntry {
  char headword[42];          // Shift-JIS
  std::uint8_t group;         // HINSI_TBL group, or kCompoundHead
  std::uint8_t subgroup;      // position; for a compound head the number of parts (signed byte)
  std::uint8_t conj_type;     // KATUYOU_TBL type, 0 none
  std::uint8_t conj_form;     // form, 0 for a stem entry
  char chinese[42];           // QX code
  char class_code[10];
  char code[6];
  char semantic[14];          // five-digit codes joined by "/"
  std::int16_t weight;        // 10 is neutral
  std::int32_t connection_row;  // CON_TBL_PDA row, -1 none
  std::int32_t record_number;
};
static_assert(sizeof(DictEntry) == kDictEntrySize);

// The stored byte image of an entry (little-endian numbers). Decoding always terminates the
// text fields, so a damaged record never yields an unterminated text.
using DictEntryBytes = std::array<std::uint8_t, kDictEntrySize>;
DictEntry DecodeDictEntry(std::span<const std::uint8_t> bytes);
DictEntryBytes EncodeDictEntry(const DictEntry& entry);

// The number of parts that follow a compound head (0 for any other entry or a bad count).
int CompoundPartCount(const DictEntry& entry);

}  // namespace karavel
