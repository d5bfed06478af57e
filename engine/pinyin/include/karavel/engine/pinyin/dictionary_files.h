#pragma once
// The pinyin dictionary files of the data folder and their formats (little-endian):
//   zmemdicp.dat + zfcp.idx   forward word dictionary and its first-character index
//   fmemdicp.dat + ffcp.idx   backward word dictionary (words stored reversed) and its index
//   qxcdicp.dic               scrambled 228-byte reading records, addressed by byte offset
// A word value is the offset of the word's reading record; 0 is the record of the first hanzi.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace karavel::pinyin {

inline constexpr const char* kForwardDictionaryFile = "zmemdicp.dat";
inline constexpr const char* kForwardIndexFile = "zfcp.idx";
inline constexpr const char* kBackwardDictionaryFile = "fmemdicp.dat";
inline constexpr const char* kBackwardIndexFile = "ffcp.idx";
inline constexpr const char* kReadingFile = "qxcdicp.dic";

inline constexpr std::size_t kMaxIndexEntries = 6800;
inline constexpr std::size_t kIndexEntrySize = 8;
inline constexpr std::size_t kWordRecordSize = 8;
inline constexpr std::size_t kReadingRecordSize = 228;
inline constexpr std::size_t kReadingTextLimit = 49;
// Longest word the dictionaries hold, in bytes: it must fit a segment's 39-byte text field.
inline constexpr std::size_t kMaxWordBytes = 38;
// A dictionary or reading file larger than this is not one of ours: it is refused, not read.
inline constexpr std::size_t kMaxDataFileBytes = 32 * 1024 * 1024;

// Status of OpenPinyinDictionaries.
inline constexpr int kPinyinReady = 0;
inline constexpr int kNoBackwardDictionary = 5;    // fmemdicp.dat
inline constexpr int kNoForwardDictionary = 6;     // zmemdicp.dat, zfcp.idx or ffcp.idx
inline constexpr int kNoReadingDictionary = 7;     // qxcdicp.dic
inline constexpr int kPinyinNotOpened = 8;         // never opened, or closed

// First-character index entry: a child count of 0 means the character alone is a word and start
// is its word value; otherwise start is the index of its child run in the dictionary file.
struct IndexEntry {
  std::uint16_t code = 0;  // lead byte x 256 + trail byte
  std::uint16_t childCount = 0;
  std::uint32_t start = 0;
};

inline constexpr std::uint8_t kWordEndsHere = 0x01;  // value is a word value
inline constexpr std::uint8_t kLastSibling = 0x02;

// One dictionary record: a character of a word, or code 0 for "the characters so far are a word".
struct WordRecord {
  std::uint16_t code = 0;
  std::uint8_t flags = 0;
  std::uint32_t value = 0;  // word value (kWordEndsHere) or index of the first child record
};

std::array<unsigned char, kIndexEntrySize> EncodeIndexEntry(const IndexEntry& entry);
IndexEntry DecodeIndexEntry(const unsigned char* bytes);
std::array<unsigned char, kWordRecordSize> EncodeWordRecord(const WordRecord& record);
WordRecord DecodeWordRecord(const unsigned char* bytes);

// The reading records are scrambled with a 10-byte key used cyclically from position
// offset mod 10; a two-byte character takes two key bytes. Descrambling stops at the first
// NUL, LF or CR, which becomes NUL; the bytes after it are left as they are.
void DescramblePinyinRecord(unsigned char* record, std::size_t size, std::uint32_t offset);
// The inverse, for the builder: scrambles text and its terminator; the rest stays zero.
std::array<unsigned char, kReadingRecordSize> ScramblePinyinRecord(std::string_view text,
                                                                   std::uint32_t offset);

// Result of a longest match: the length in bytes and the word value (0: no dictionary word).
struct WordMatch {
  std::size_t length = 0;
  std::uint32_t value = 0;
};

// One direction's word dictionary: the index and the records held in memory, read once at open.
class WordDictionary {
 public:
  // Opens the dictionary file; false when it cannot be opened.
  bool OpenRecords(const std::filesystem::path& path);
  // Reads and checks the index (whole entries, at most kMaxIndexEntries, sorted codes, child runs
  // inside the dictionary file).
  // *runsOutside tells that the index was sound but a run lies past the dictionary file's end.
  bool LoadIndex(const std::filesystem::path& path, bool* runsOutside = nullptr);
  // Checks every record and index entry against the dictionary and the reading file of
  // `readingBytes` bytes: child runs inside the file, word values at a reading record.
  bool CheckValues(std::uint64_t readingBytes) const;
  void Close();
  bool IsOpen() const { return open_; }
  std::size_t IndexCount() const { return index_.size(); }

  // Longest dictionary word at the start of `text` (QX code), at most kMaxWordBytes long;
  // otherwise one character with value 0.
  WordMatch LongestWordMatch(std::string_view text) const;

 private:
  const IndexEntry* FindIndexEntry(std::uint16_t code) const;
  // A record past the end of the file comes back zero-filled.
  WordRecord ReadRecord(std::uint32_t index) const;
  bool FindChildRecord(std::uint32_t first, std::uint32_t count, std::uint16_t code,
                       WordRecord& found) const;

  std::vector<IndexEntry> index_;
  std::vector<unsigned char> records_;
  std::uint64_t recordCount_ = 0;
  bool open_ = false;
};

// The five pinyin files of one data folder.
class PinyinDictionaries {
 public:
  // Closes what is open, then opens every file of the engine's data directory (a device path
  // ending in "\\"); returns the status (kPinyinReady or 5, 6, 7).
  int OpenPinyinDictionaries(std::u16string_view dataDirectory);
  // The same for a folder of this machine (the builder's output, tests).
  int OpenFolder(const std::filesystem::path& folder);
  // Closes every open file; returns the status it had.
  int ClosePinyinDictionaries();
  // The name of the file that the last open refused (missing, short or damaged); "" when ready.
  const std::string& FailedFile() const { return failedFile_; }
  int Status() const { return status_; }
  bool Ready() const { return status_ == kPinyinReady; }

  const WordDictionary& Forward() const { return forward_; }
  const WordDictionary& Backward() const { return backward_; }
  // The descrambled text of the reading record at `value` (up to its NUL), as checked at open;
  // "" for a value that is no record's start inside the file (the word dictionaries hold none).
  std::string ReadRecordText(std::uint32_t value) const;

 private:
  using Resolver = std::function<std::optional<std::filesystem::path>(const char* name)>;
  int OpenWith(const Resolver& resolve);
  int OpenFiles(const Resolver& resolve);
  bool ReadReadings(const std::filesystem::path& path);
  bool TakeReading(const unsigned char* stored, std::uint32_t offset);

  WordDictionary forward_;
  WordDictionary backward_;
  // The texts of the reading records, one after another; record n's runs from readingStarts_[n]
  // to readingStarts_[n + 1].
  std::string readingTexts_;
  std::vector<std::uint32_t> readingStarts_;
  static constexpr std::size_t kTypicalReadingBytes = 16;
  std::uint64_t readingBytes_ = 0;
  int status_ = kPinyinNotOpened;
  std::string failedFile_;
};

}  // namespace karavel::pinyin
