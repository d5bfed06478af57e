#include "karavel/engine/dictionary/dictionary_format.h"

#include <array>
#include <cstring>

namespace karavel::jcmain {
namespace {

// The scrambler's start keys (odd and even record numbers) and its step s(i) = i*a + i%m + c.
constexpr std::uint8_t kOddKey = 0x5A;
constexpr std::uint8_t kEvenKey = 0xC3;
constexpr unsigned kStepFactor = 7, kStepModulus = 13, kStepOffset = 0x3B;

constexpr std::uint8_t Step(std::size_t i) {
  return static_cast<std::uint8_t>(i * kStepFactor + i % kStepModulus + kStepOffset);
}

// The steps folded together up to each byte of a block as long as the longest record: the key of
// byte i is the start key XOR this, so a whole dictionary descrambles at the speed of a copy.
constexpr std::size_t kFoldedSteps = kMaxRecordSize;
constexpr std::array<std::uint8_t, kFoldedSteps> FoldSteps() {
  std::array<std::uint8_t, kFoldedSteps> folded{};
  std::uint8_t key = 0;
  for (std::size_t i = 0; i < kFoldedSteps; ++i) {
    key ^= Step(i);
    folded[i] = key;
  }
  return folded;
}
constexpr std::array<std::uint8_t, kFoldedSteps> kFolded = FoldSteps();

}  // namespace

void ScrambleDictionaryBlock(std::span<std::uint8_t> block, std::int32_t record_number) {
  const std::uint8_t start = static_cast<std::uint8_t>(record_number & 0xFF) ^
                             ((record_number & 1) != 0 ? kOddKey : kEvenKey);
  const std::size_t folded = block.size() < kFoldedSteps ? block.size() : kFoldedSteps;
  // Eight bytes at a time: the start key in every byte of a word, with the folded steps beside it.
  const std::uint64_t start_word = start * 0x0101010101010101ull;
  std::size_t i = 0;
  for (; i + 8 <= folded; i += 8) {
    std::uint64_t bytes = 0, steps = 0;
    std::memcpy(&bytes, block.data() + i, 8);
    std::memcpy(&steps, kFolded.data() + i, 8);
    bytes ^= start_word ^ steps;
    std::memcpy(block.data() + i, &bytes, 8);
  }
  for (; i < folded; ++i) block[i] ^= static_cast<std::uint8_t>(start ^ kFolded[i]);
  std::uint8_t key = folded > 0 ? static_cast<std::uint8_t>(start ^ kFolded[folded - 1]) : start;
  for (std::size_t i = folded; i < block.size(); ++i) {
    key ^= Step(i);
    block[i] ^= key;
  }
}

void AppendNodeItem(std::vector<std::uint8_t>& out, int bit_index) {
  unsigned stored = static_cast<unsigned>(bit_index + 1);
  out.push_back(static_cast<std::uint8_t>((stored >> 8) & 0x7F));
  out.push_back(static_cast<std::uint8_t>(stored & 0xFF));
}

void AppendRecordRun(std::vector<std::uint8_t>& out, std::span<const std::int32_t> records) {
  for (std::size_t i = 0; i < records.size(); ++i) {
    auto number = static_cast<std::uint32_t>(records[i]);
    std::uint8_t first = kRunEntryBit | static_cast<std::uint8_t>((number >> 24) & 0x3F);
    if (i + 1 == records.size()) first |= kRunLastBit;
    out.push_back(first);
    out.push_back(static_cast<std::uint8_t>(number >> 16));
    out.push_back(static_cast<std::uint8_t>(number >> 8));
    out.push_back(static_cast<std::uint8_t>(number));
  }
}

std::uint16_t ReadU16(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

void WriteU16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void WriteU32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace karavel::jcmain
