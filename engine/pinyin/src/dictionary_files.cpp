/*
 * Loads the forward and backward word dictionaries and the reading file, and looks words up in
 * them. Each word dictionary is an index by first character plus a file of records in which every
 * further character selects a run of siblings; the value where a word ends is the byte offset of
 * its reading record. OpenFiles loads the records, then the indexes, then the readings, and last
 * checks the values, since each step is tested against sizes set by an earlier one. Lookups
 * afterwards work from memory, and ReadRecordText answers only while the status is ready.
 */
#include "karavel/engine/pinyin/dictionary_files.h"

#include "karavel/platform/bounded_field.h"
#include "karavel/platform/files.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

namespace karavel::pinyin {
namespace {

// The scrambler's key; the builder writes qxcdicp.dic with the same bytes.
constexpr std::array<unsigned char, 10> kScrambleKey = {0x3B, 0x91, 0x27, 0xC4, 0x5E,
                                                        0x08, 0xA3, 0x6D, 0xF2, 0x19};

bool IsLead(unsigned char byte) { return IsDoubleByteLead(ByteCode::Qx, byte); }

bool EndsRecordText(unsigned char byte) { return byte == 0 || byte == '\n' || byte == '\r'; }

// Numbers are stored low byte first whatever the host's byte order: 0xD6D0 is D0 D6 in the file.
std::uint16_t ReadU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t ReadU32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

void WriteU16(unsigned char* p, std::uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

void WriteU32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// The error_code overload keeps a failing path from throwing. An empty path, which stands for a
// name that did not resolve, is refused here.
bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// The whole of a regular file, read once; nullopt when it cannot be read or is larger than
// `limit` bytes.
std::optional<std::vector<unsigned char>> ReadFileWithin(const std::filesystem::path& path, std::size_t limit) {
  if (!IsRegularFile(path)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return std::nullopt;
  std::vector<unsigned char> bytes;
  // One read of the size the file has, into memory taken once; anything the file gained since
  // comes after it in chunks.
  std::error_code error;
  const std::uintmax_t expected = std::filesystem::file_size(path, error);
  // When the size is unknown or over the limit this read is skipped, and the loop below reads the
  // file and enforces the limit.
  if (!error && expected > 0 && expected <= limit) {
    bytes.resize(static_cast<std::size_t>(expected));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Drops the tail that a shorter read left unfilled.
    bytes.resize(static_cast<std::size_t>(file.gcount()));
  }
  unsigned char chunk[64 * 1024];
  // The byte count is tested, not the stream state, because the last partial chunk sets the fail
  // bit and must still be kept.
  while (file.read(reinterpret_cast<char*>(chunk), sizeof chunk), file.gcount() > 0) {
    bytes.insert(bytes.end(), chunk, chunk + file.gcount());
    if (bytes.size() > limit) return std::nullopt;
  }
  // Reaching the end also sets the fail bit, so only the bad bit marks a real read error.
  if (file.bad()) return std::nullopt;
  return bytes;
}

// Text holds the high byte first, unlike the files: D6 D0 in the text becomes 0xD6D0 and compares
// directly with decoded record codes. The caller must make sure that both bytes exist, as
// HasDoubleByteAt does.
std::uint16_t CodeAt(std::string_view text, std::size_t pos) {
  return static_cast<std::uint16_t>((static_cast<unsigned char>(text[pos]) << 8) |
                                    static_cast<unsigned char>(text[pos + 1]));
}

bool HasDoubleByteAt(std::string_view text, std::size_t pos) {
  return pos + 1 < text.size() && IsLead(static_cast<unsigned char>(text[pos]));
}

// Bounds the sibling walk whatever the file holds: codes must rise, so no run is longer.
constexpr int kMaxSiblingSteps = 65536;

}  // namespace

std::array<unsigned char, kIndexEntrySize> EncodeIndexEntry(const IndexEntry& entry) {
  std::array<unsigned char, kIndexEntrySize> bytes{};
  WriteU16(&bytes[0], entry.code);
  WriteU16(&bytes[2], entry.childCount);
  WriteU32(&bytes[4], entry.start);
  return bytes;
}

IndexEntry DecodeIndexEntry(const unsigned char* bytes) {
  return {ReadU16(bytes), ReadU16(bytes + 2), ReadU32(bytes + 4)};
}

// Bytes 0-1 hold the code, 2 the flags and 4-7 the value; byte 3 stays 0 and is ignored when
// decoding.
std::array<unsigned char, kWordRecordSize> EncodeWordRecord(const WordRecord& record) {
  std::array<unsigned char, kWordRecordSize> bytes{};
  WriteU16(&bytes[0], record.code);
  bytes[2] = record.flags;
  WriteU32(&bytes[4], record.value);
  return bytes;
}

WordRecord DecodeWordRecord(const unsigned char* bytes) {
  return {ReadU16(bytes), bytes[2], ReadU32(bytes + 4)};
}

// Works in place, subtracting key bytes modulo 256. The key position follows from the record's
// offset in the file, so an offset of 128 starts at key index 8; a wrong offset yields garbage.
// Bytes after the end of the text are left as stored.
void DescramblePinyinRecord(unsigned char* record, std::size_t size, std::uint32_t offset) {
  std::size_t key = offset % kScrambleKey.size();
  auto nextKey = [&key] {
    unsigned char k = kScrambleKey[key];
    key = (key + 1) % kScrambleKey.size();
    return k;
  };
  size = std::min(size, kReadingRecordSize);
  for (std::size_t i = 0; i < size; ++i) {
    record[i] = static_cast<unsigned char>(record[i] - nextKey());
    if (EndsRecordText(record[i])) {
      // A line end becomes 0 as well, so that TakeReading can measure the text with strnlen.
      record[i] = 0;
      return;
    }
    // The second byte of a pair uses up a key byte but is not tested as an end of text.
    // ScramblePinyinRecord steps the same way; if the two differ, the keys fall out of step.
    if (IsLead(record[i]) && i + 1 < size) {
      ++i;
      record[i] = static_cast<unsigned char>(record[i] - nextKey());
    }
  }
}

// Inverse of DescramblePinyinRecord for the same offset. Text is cut to one byte less than the
// record, which leaves room for a 0; that 0 is scrambled too, and the bytes behind it stay 0.
std::array<unsigned char, kReadingRecordSize> ScramblePinyinRecord(std::string_view text,
                                                                   std::uint32_t offset) {
  std::array<unsigned char, kReadingRecordSize> record{};
  std::size_t length = std::min(text.size(), kReadingRecordSize - 1);
  std::memcpy(record.data(), text.data(), length);
  std::size_t key = offset % kScrambleKey.size();
  auto nextKey = [&key] {
    unsigned char k = kScrambleKey[key];
    key = (key + 1) % kScrambleKey.size();
    return k;
  };
  for (std::size_t i = 0; i < kReadingRecordSize; ++i) {
    // The plain byte is kept because the end and lead tests below must see it, not the scrambled
    // one.
    unsigned char plain = record[i];
    record[i] = static_cast<unsigned char>(plain + nextKey());
    if (EndsRecordText(plain)) break;
    if (IsLead(plain) && i + 1 < kReadingRecordSize) {
      ++i;
      record[i] = static_cast<unsigned char>(record[i] + nextKey());
    }
  }
  return record;
}

// The file is read whole, once: a lookup then makes no system call.
bool WordDictionary::OpenRecords(const std::filesystem::path& path) {
  // This also empties the index, so LoadIndex has to come after OpenRecords.
  Close();
  std::optional<std::vector<unsigned char>> bytes = ReadFileWithin(path, kMaxDataFileBytes);
  // Whole records only: a cut or foreign file is not read at all.
  if (!bytes || bytes->size() % kWordRecordSize != 0) return false;
  records_ = std::move(*bytes);
  recordCount_ = records_.size() / kWordRecordSize;
  open_ = true;
  return true;
}

// Needs the records loaded first, since runs are measured against recordCount_. On failure the
// index is left empty; runsOutside is set only when the index itself is well formed but points
// past the records.
bool WordDictionary::LoadIndex(const std::filesystem::path& path, bool* runsOutside) {
  index_.clear();
  if (runsOutside != nullptr) *runsOutside = false;
  if (!IsRegularFile(path)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return false;
  // One byte more than the largest index shows an index that is too long.
  std::vector<unsigned char> bytes(kMaxIndexEntries * kIndexEntrySize + 1);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const std::size_t got = static_cast<std::size_t>(file.gcount());
  if (got == 0 || got % kIndexEntrySize != 0 || got > kMaxIndexEntries * kIndexEntrySize) return false;
  std::size_t count = got / kIndexEntrySize;
  for (std::size_t i = 0; i < count; ++i) {
    IndexEntry entry = DecodeIndexEntry(&bytes[i * kIndexEntrySize]);
    // Codes must rise strictly, with duplicates refused, because FindIndexEntry searches by
    // halves.
    if (!index_.empty() && index_.back().code >= entry.code) {
      index_.clear();
      return false;
    }
    index_.push_back(entry);
  }
  // A sorted index whose runs pass the end of the dictionary file: the dictionary file is short.
  for (const IndexEntry& entry : index_) {
    // The sum is taken in 64 bits: a start of 0xFFFFFFFF with 2 children would wrap to 1 in 32
    // bits and pass. Entries without children are skipped, as their start is a reading offset,
    // which CheckValues tests.
    if (entry.childCount != 0 && std::uint64_t{entry.start} + entry.childCount > recordCount_) {
      index_.clear();
      if (runsOutside != nullptr) *runsOutside = true;
      return false;
    }
  }
  return true;
}

// Call it once the size of the reading file is known. A reading offset must fall on a record
// boundary inside that file, and any other value must be the number of an existing word record.
bool WordDictionary::CheckValues(std::uint64_t readingBytes) const {
  auto isWordValue = [readingBytes](std::uint32_t value) {
    return value % kReadingRecordSize == 0 && value < readingBytes;
  };
  for (const IndexEntry& entry : index_) {
    if (entry.childCount == 0 && !isWordValue(entry.start)) return false;
  }
  for (std::uint64_t i = 0; i < recordCount_; ++i) {
    const WordRecord record = ReadRecord(static_cast<std::uint32_t>(i));
    // The flag decides what the value means: with kWordEndsHere it is a reading offset, without it
    // the record where the next character's run begins.
    const bool valid = (record.flags & kWordEndsHere) ? isWordValue(record.value) : record.value < recordCount_;
    if (!valid) return false;
  }
  return true;
}

void WordDictionary::Close() {
  open_ = false;
  records_ = {};
  index_.clear();
  recordCount_ = 0;
}

const IndexEntry* WordDictionary::FindIndexEntry(std::uint16_t code) const {
  auto it = std::lower_bound(index_.begin(), index_.end(), code,
                             [](const IndexEntry& e, std::uint16_t c) { return e.code < c; });
  return it != index_.end() && it->code == code ? &*it : nullptr;
}

WordRecord WordDictionary::ReadRecord(std::uint32_t index) const {
  // A default record for an index past the end lets the sibling walk look one record beyond the
  // last.
  if (index >= recordCount_) return {};
  return DecodeWordRecord(&records_[std::size_t{index} * kWordRecordSize]);
}

// Binary search over count records from first, which must be sorted by code; found is left
// untouched on a miss. A record with code 0, which marks a word ending there, sorts to the front
// of the run.
bool WordDictionary::FindChildRecord(std::uint32_t first, std::uint32_t count, std::uint16_t code,
                                     WordRecord& found) const {
  std::uint32_t low = 0;
  std::uint32_t high = count;
  while (low < high) {
    std::uint32_t mid = low + (high - low) / 2;
    WordRecord record = ReadRecord(first + mid);
    if (record.code == code) {
      found = record;
      return true;
    }
    if (record.code < code) {
      low = mid + 1;
    } else {
      high = mid;
    }
  }
  return false;
}

// Returns the matched length in bytes and the reading offset. A single byte gives {1, 0} and an
// unknown character {2, 0}, so a caller always has something to step over. Shorter words met on
// the way are kept in result: if AB is a word with value v and ABC only leads to longer words, the
// text ABCX returns {4, v}.
WordMatch WordDictionary::LongestWordMatch(std::string_view text) const {
  if (text.empty()) return {};
  if (!HasDoubleByteAt(text, 0)) return {1, 0};
  WordMatch result{2, 0};
  const IndexEntry* entry = FindIndexEntry(CodeAt(text, 0));
  if (entry == nullptr) return result;
  // Without children, start is the reading offset of the one-character word itself.
  if (entry->childCount == 0) return {2, entry->start};
  WordRecord head = ReadRecord(entry->start);
  // A leading record with code 0 says that the first character is also a word by itself, next to
  // the longer ones.
  if (head.code == 0 && (head.flags & kWordEndsHere)) result = {2, head.value};
  if (!HasDoubleByteAt(text, 2)) return result;
  WordRecord matched;
  if (!FindChildRecord(entry->start, entry->childCount, CodeAt(text, 2), matched)) return result;
  std::size_t length = 4;
  while (true) {
    // This record's value is a reading offset, not a run, so no longer word can follow from it.
    if (matched.flags & kWordEndsHere) return {length, matched.value};
    if (length >= kMaxWordBytes) return result;
    bool hasNext = HasDoubleByteAt(text, length);
    std::uint16_t next = hasNext ? CodeAt(text, length) : 0;
    std::uint32_t at = matched.value;
    bool found = false;
    // Walks the run from its first record, since a record does not store how many siblings it has.
    for (int step = 0; step < kMaxSiblingSteps; ++step, ++at) {
      WordRecord record = ReadRecord(at);
      // The word ends at the current length; it is the answer unless a longer one is found.
      if (record.code == 0 && (record.flags & kWordEndsHere)) result = {length, record.value};
      // With no further character only the first record matters, which is where the code 0 record
      // stands in a sorted run.
      if (!hasNext) break;
      if (record.code != 0 && record.code == next) {
        matched = record;
        found = true;
        break;
      }
      // Besides the flag, a code that does not rise ends the run, so a missing flag cannot lead
      // the walk on into the next run.
      if ((record.flags & kLastSibling) || ReadRecord(at + 1).code <= record.code) break;
    }
    if (!found) return result;
    length += 2;
  }
}

int PinyinDictionaries::OpenFolder(const std::filesystem::path& folder) {
  return OpenWith([&folder](const char* name) { return std::optional(folder / name); });
}

int PinyinDictionaries::OpenPinyinDictionaries(std::u16string_view dataDirectory) {
  return OpenWith([dataDirectory](const char* name) {
    std::u16string devicePath(dataDirectory);
    // The name is added straight after the directory with no separator, and widened byte by byte,
    // which suits ASCII names only.
    for (const char* c = name; *c; ++c) devicePath += static_cast<char16_t>(*c);
    return platform::ResolveDevicePath(devicePath);
  });
}

// Closes whatever was open before, so it can be called again to switch folders. failedFile_ is
// cleared here and not by closing, so it still names the file after a failed open.
int PinyinDictionaries::OpenWith(const Resolver& resolve) {
  ClosePinyinDictionaries();
  failedFile_.clear();
  status_ = OpenFiles(resolve);
  if (status_ != kPinyinReady) {
    // Nothing half-open is ever read: a failed open leaves every file closed.
    int failed = status_;
    ClosePinyinDictionaries();
    // Closing has reset status_, so the saved failure is put back.
    status_ = failed;
  }
  return status_;
}

// Opens and checks the files one by one; the first that fails names the status and the file.
int PinyinDictionaries::OpenFiles(const Resolver& resolve) {
  // A name that does not resolve opens nothing.
  auto path = [&resolve](const char* name) { return resolve(name).value_or(std::filesystem::path()); };
  auto fail = [this](const char* name, int status) {
    failedFile_ = name;
    return status;
  };
  if (!backward_.OpenRecords(path(kBackwardDictionaryFile))) return fail(kBackwardDictionaryFile, kNoBackwardDictionary);
  if (!forward_.OpenRecords(path(kForwardDictionaryFile))) return fail(kForwardDictionaryFile, kNoForwardDictionary);
  // An index whose runs pass the end of its dictionary file names the dictionary file.
  bool runsOutside = false;
  if (!forward_.LoadIndex(path(kForwardIndexFile), &runsOutside)) {
    return fail(runsOutside ? kForwardDictionaryFile : kForwardIndexFile, kNoForwardDictionary);
  }
  if (!backward_.LoadIndex(path(kBackwardIndexFile), &runsOutside)) {
    return fail(runsOutside ? kBackwardDictionaryFile : kBackwardIndexFile, kNoForwardDictionary);
  }
  if (!ReadReadings(path(kReadingFile))) return fail(kReadingFile, kNoReadingDictionary);
  // Possible only now: readingBytes_ is set when the whole reading file has been accepted.
  if (!forward_.CheckValues(readingBytes_)) return fail(kForwardDictionaryFile, kNoForwardDictionary);
  if (!backward_.CheckValues(readingBytes_)) return fail(kBackwardDictionaryFile, kNoBackwardDictionary);
  return kPinyinReady;
}

// Every reading record descrambles to "\" and a line of printable ASCII that ends inside it.
// The file is read a run of records at a time and only the texts are kept, one after another:
// they are a tenth of the file, and a start that fills fresh memory with the whole file costs
// more than everything else the first translation does.
bool PinyinDictionaries::ReadReadings(const std::filesystem::path& path) {
  if (!IsRegularFile(path)) return false;
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) return false;
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size <= kMaxDataFileBytes) {
    // One more than the records, for the closing entry added at the end.
    readingStarts_.reserve(static_cast<std::size_t>(size / kReadingRecordSize) + 1);
    readingTexts_.reserve(static_cast<std::size_t>(size / kReadingRecordSize) * kTypicalReadingBytes);
  }
  constexpr std::size_t kRecordsAtOnce = 64;
  std::vector<unsigned char> run(kRecordsAtOnce * kReadingRecordSize);
  std::uint64_t at = 0;
  std::size_t held = 0;  // bytes of `run` read and not yet taken
  // New bytes go in behind those still held, so a record split between two reads is completed by
  // the next one.
  while (file.read(reinterpret_cast<char*>(run.data() + held), static_cast<std::streamsize>(run.size() - held)),
         file.gcount() > 0) {
    held += static_cast<std::size_t>(file.gcount());
    if (at + held > kMaxDataFileBytes) return false;
    std::size_t taken = 0;
    for (; taken + kReadingRecordSize <= held; taken += kReadingRecordSize, at += kReadingRecordSize) {
      // Texts already taken remain after a failure here; OpenWith clears them when it closes
      // everything.
      if (!TakeReading(&run[taken], static_cast<std::uint32_t>(at))) return false;
    }
    // Moves the incomplete record to the front of the buffer; memmove is used because the ranges
    // may overlap.
    std::memmove(run.data(), run.data() + taken, held - taken);
    held -= taken;
  }
  // A cut record, an empty file or a failed read: not a reading file.
  if (file.bad() || held != 0 || at == 0) return false;
  readingBytes_ = at;
  // The closing entry gives the last record an end, so the text of record i runs from start i to
  // start i + 1.
  readingStarts_.push_back(static_cast<std::uint32_t>(readingTexts_.size()));
  return true;
}

// Works on a copy, since descrambling writes in place, and adds nothing unless the record passes
// every test.
bool PinyinDictionaries::TakeReading(const unsigned char* stored, std::uint32_t offset) {
  unsigned char record[kReadingRecordSize];
  std::memcpy(record, stored, kReadingRecordSize);
  DescramblePinyinRecord(record, kReadingRecordSize, offset);
  const std::size_t length = strnlen(reinterpret_cast<const char*>(record), kReadingRecordSize);
  // A length equal to the record size means that no terminator was found inside the record.
  if (length == kReadingRecordSize || length == 0 || record[0] != '\\') return false;
  if (!std::all_of(record, record + length, [](unsigned char c) { return c >= 0x20 && c < 0x7F; })) return false;
  readingStarts_.push_back(static_cast<std::uint32_t>(readingTexts_.size()));
  readingTexts_.append(reinterpret_cast<const char*>(record), length);
  return true;
}

// Returns the status held before closing, and leaves failedFile_ alone.
int PinyinDictionaries::ClosePinyinDictionaries() {
  int status = status_;
  forward_.Close();
  backward_.Close();
  readingTexts_ = {};
  readingStarts_ = {};
  readingBytes_ = 0;
  status_ = kPinyinNotOpened;
  return status;
}

// value is a byte offset into the reading file, not a record number; offset 0 is valid. The text
// keeps its leading "\", which ReadWordReading replaces. An offset off a record boundary or past
// the end gives an empty string.
std::string PinyinDictionaries::ReadRecordText(std::uint32_t value) const {
  if (!Ready() || value % kReadingRecordSize != 0 || value >= readingBytes_) return {};
  const std::size_t record = value / kReadingRecordSize;
  if (record + 1 >= readingStarts_.size()) return {};
  return readingTexts_.substr(readingStarts_[record], readingStarts_[record + 1] - readingStarts_[record]);
}

}  // namespace karavel::pinyin
