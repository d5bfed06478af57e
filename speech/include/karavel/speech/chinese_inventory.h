#pragma once
// Phones and syllables of the Chinese front end: one phone table for Mandarin, English and
// Cantonese, and the syllable inventories of Mandarin (pinyin) and Cantonese (Jyutping). Each
// syllable has an initial phone (0 when none), a final phone and its written form; the phone pair
// follows from the written form by the pinyin and Jyutping spelling rules (see the source).
//
// A reading is kept as a SyllableCode: (inventory index + 1) << 4 | tone digit, 0 meaning none.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace karavel::speech {

using PhoneId = std::uint8_t;

inline constexpr PhoneId kNoPhone = 0;             // "XX", also the empty initial
inline constexpr PhoneId kPhoneCount = 243;        // ids 0-242 have names
inline constexpr PhoneId kPausePhone = 243;        // only in phone lists
inline constexpr PhoneId kBoundaryPhone = 244;     // only in phone lists
inline constexpr std::uint8_t kNoSyllable = 255;   // a phone's syllable column: none
inline constexpr PhoneId kFirstEnglishPhone = 81;
inline constexpr PhoneId kLastEnglishPhone = 127;

inline constexpr std::uint8_t kVowelClass = 0x80;
inline constexpr std::uint8_t kSonorantClass = 0x40;

// The name of a phone, empty for ids without one.
std::string_view PhoneName(PhoneId id);
std::uint8_t PhoneClass(PhoneId id);
bool IsConsonantPhone(PhoneId id);
bool IsVowelPhone(PhoneId id);
bool IsSonorantPhone(PhoneId id);
// The phone of a name: Mandarin names bare, English ones as "E:name", Cantonese ones as "C:name";
// kNoPhone for a name the table lacks.
PhoneId FindPhoneByName(std::string_view name);

inline constexpr std::size_t kMandarinSyllableCount = 696;
inline constexpr std::size_t kCantoneseSyllableCount = 694;
inline constexpr std::uint16_t kNoSyllableIndex = 0xFFFF;

struct SyllableForm {
  PhoneId initial;
  PhoneId final;
  std::string_view written;
};

// The entry at an index, or null beyond the inventory.
const SyllableForm* MandarinSyllable(std::size_t index);
const SyllableForm* CantoneseSyllable(std::size_t index);

// Copies the written form (no terminator) and returns its length; 0 and nothing copied for an
// index beyond the inventory. The buffer holds at least 8 bytes.
std::size_t MandarinSyllableName(std::size_t index, char* buffer);
std::size_t CantoneseSyllableName(std::size_t index, char* buffer);

// The first entry with exactly this written form, or kNoSyllableIndex.
std::uint16_t FindMandarinSyllableByName(const char* bytes, std::size_t length);
std::uint16_t FindCantoneseSyllableByName(const char* bytes, std::size_t length);

// The first entry with this phone pair, or kNoSyllableIndex. The Mandarin pair (l, ve) gives lue,
// which comes before lve.
std::uint16_t FindMandarinSyllable(PhoneId initial, PhoneId final);
std::uint16_t FindCantoneseSyllable(PhoneId initial, PhoneId final);

// Tone ids: a Mandarin tone digit d (1-9) has id d + 4, a Cantonese one d + 13; 0 stays 0.
inline constexpr std::uint8_t kMandarinToneBase = 4;
inline constexpr std::uint8_t kCantoneseToneBase = 13;
std::uint8_t MandarinToneId(std::uint8_t digit);
std::uint8_t CantoneseToneId(std::uint8_t digit);

using SyllableCode = std::uint16_t;
constexpr SyllableCode MakeSyllableCode(std::size_t index, std::uint8_t digit) {
  return static_cast<SyllableCode>((index + 1) << 4 | (digit & 0x0F));
}

// Writes the code's initial and final phones and the tone id of its digit and returns the digit.
// Code 0, or an index beyond the inventory, writes phones 0 and tone 0.
std::uint8_t SetMandarinSyllable(SyllableCode code, PhoneId* initial, PhoneId* final, std::uint8_t* tone);
std::uint8_t SetCantoneseSyllable(SyllableCode code, PhoneId* initial, PhoneId* final, std::uint8_t* tone);

}  // namespace karavel::speech
