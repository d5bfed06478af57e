/*
 * Converts a dictionary record between its 128-byte stored image and the DictEntry struct. Both
 * directions go field by field through one set of offsets, so a changed offset moves a field for
 * reading and writing alike. Each starts from a zero-filled buffer, so bytes that nothing fills
 * stay zero.
 */
#include "karavel/engine/dictionary/dict_entry.h"

#include <cstring>

namespace karavel {
namespace {

// Field offsets of the stored record.
constexpr std::size_t kHeadword = 0, kGroup = 42, kSubgroup = 43, kType = 44, kForm = 45,
                      kChinese = 46, kClass = 88, kCode = 98, kSemantic = 104, kWeight = 118,
                      kRow = 120, kRecord = 124;

template <std::size_t N>
void TakeText(char (&field)[N], std::span<const std::uint8_t> bytes, std::size_t offset) {
  // Takes all N bytes, even those behind an earlier NUL; the forced NUL then limits the text to N
  // - 1 bytes.
  std::memcpy(field, bytes.data() + offset, N);
  field[N - 1] = '\0';
}

template <std::size_t N>
void PutText(DictEntryBytes& out, std::size_t offset, const char (&field)[N]) {
  // Stops at the NUL, so leftover bytes behind it never reach the image; the caller's zeroed
  // buffer supplies the terminator.
  std::size_t length = strnlen(field, N - 1);
  std::memcpy(out.data() + offset, field, length);
}

std::uint32_t TakeU32(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return std::uint32_t(bytes[offset]) | std::uint32_t(bytes[offset + 1]) << 8 |
         std::uint32_t(bytes[offset + 2]) << 16 | std::uint32_t(bytes[offset + 3]) << 24;
}

void PutU32(DictEntryBytes& out, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

DictEntry DecodeDictEntry(std::span<const std::uint8_t> bytes) {
  DictEntryBytes full{};
  // Bytes past 128 are ignored, and a short record reads as zeros beyond its end: with 100 bytes,
  // connection_row becomes 0, not the -1 that means none.
  std::memcpy(full.data(), bytes.data(), bytes.size() < kDictEntrySize ? bytes.size() : kDictEntrySize);
  std::span<const std::uint8_t> b(full);
  DictEntry e{};
  TakeText(e.headword, b, kHeadword);
  e.group = b[kGroup];
  e.subgroup = b[kSubgroup];
  e.conj_type = b[kType];
  e.conj_form = b[kForm];
  TakeText(e.chinese, b, kChinese);
  TakeText(e.class_code, b, kClass);
  TakeText(e.code, b, kCode);
  TakeText(e.semantic, b, kSemantic);
  // Narrowing to 16 bits restores the sign: F6 FF gives 0xFFF6, which is -10.
  e.weight = static_cast<std::int16_t>(b[kWeight] | b[kWeight + 1] << 8);
  e.connection_row = static_cast<std::int32_t>(TakeU32(b, kRow));
  e.record_number = static_cast<std::int32_t>(TakeU32(b, kRecord));
  return e;
}

DictEntryBytes EncodeDictEntry(const DictEntry& e) {
  DictEntryBytes out{};
  PutText(out, kHeadword, e.headword);
  out[kGroup] = e.group;
  out[kSubgroup] = e.subgroup;
  out[kType] = e.conj_type;
  out[kForm] = e.conj_form;
  PutText(out, kChinese, e.chinese);
  PutText(out, kClass, e.class_code);
  PutText(out, kCode, e.code);
  PutText(out, kSemantic, e.semantic);
  out[kWeight] = static_cast<std::uint8_t>(e.weight);
  out[kWeight + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(e.weight) >> 8);
  PutU32(out, kRow, static_cast<std::uint32_t>(e.connection_row));
  PutU32(out, kRecord, static_cast<std::uint32_t>(e.record_number));
  return out;
}

int CompoundPartCount(const DictEntry& entry) {
  if (entry.group != kCompoundHead) return 0;
  // Read as signed, 0xFF is -1 and yields 0, so the largest count is 127.
  int count = static_cast<std::int8_t>(entry.subgroup);
  return count > 0 ? count : 0;
}

}  // namespace karavel
