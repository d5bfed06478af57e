#pragma once
// The byte rules of JCMAIN.DIC and JCMAIN.DDB, shared by the reader and the dictionary builder.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace karavel::jcmain {

// JCMAIN.DDB: a 128-byte header scrambled as record 0, then fixed-size records.
inline constexpr std::size_t kHeaderSize = 128;
inline constexpr std::size_t kRecordBaseOffset = 12;  // u16: file offset of record 1
inline constexpr std::size_t kRecordSizeOffset = 14;  // u16: bytes per record, at most 128
inline constexpr std::size_t kRecordCountOffset = 16;  // u32: records in the file (for tools)
inline constexpr std::size_t kMaxRecordSize = 128;

// Scrambles (and, being its own inverse, descrambles) one header or record block.
void ScrambleDictionaryBlock(std::span<std::uint8_t> block, std::int32_t record_number);

// JCMAIN.DIC: a preorder byte stream of node items (2 bytes, bit 7 of the first clear) and
// record runs (4-byte entries with bit 7 of the first byte set, bit 6 on the last entry).
inline constexpr std::uint8_t kRunEntryBit = 0x80;
inline constexpr std::uint8_t kRunLastBit = 0x40;
inline constexpr std::int32_t kMaxRecordNumber = (1 << 30) - 1;
inline constexpr int kMaxBitIndex = 0x7FFE;  // a node item stores bit index + 1 below 0x8000

inline bool IsRunByte(std::uint8_t byte) { return (byte & kRunEntryBit) != 0; }
inline bool IsLastRunEntry(std::uint8_t first) { return (first & kRunLastBit) != 0; }
inline int NodeItemBitIndex(std::uint8_t b0, std::uint8_t b1) {
  return static_cast<std::int16_t>(b0 * 256 + b1) - 1;
}
inline std::int32_t RunEntryRecord(std::uint8_t e0, std::uint8_t e1, std::uint8_t e2,
                                   std::uint8_t e3) {
  return static_cast<std::int32_t>((std::uint32_t(e0 & 0x3F) << 24) | (std::uint32_t(e1) << 16) |
                                   (std::uint32_t(e2) << 8) | e3);
}

// Writer side: append a node item, or a record run whose last entry is always marked.
void AppendNodeItem(std::vector<std::uint8_t>& out, int bit_index);
void AppendRecordRun(std::vector<std::uint8_t>& out, std::span<const std::int32_t> records);

// Little-endian numbers inside the blocks.
std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset);
void WriteU16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value);
void WriteU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value);

}  // namespace karavel::jcmain
