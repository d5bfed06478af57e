#pragma once
// The Japanese-Chinese dictionary JCMAIN: a bit-test index tree (JCMAIN.DIC, read whole at
// open) over the Shift-JIS headwords, and scrambled fixed-size records (JCMAIN.DDB, read one by
// one as lookups need them, or all at once into memory when the caller asks).
#include <array>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/dictionary/dict_entry.h"
#include "karavel/engine/dictionary/dictionary_format.h"

namespace karavel {

// Result codes of the dictionary.
inline constexpr int kDictOk = 0;
inline constexpr int kDictIndexOpenError = -10;
inline constexpr int kDictIndexReadError = -11;
inline constexpr int kDictIndexWriteError = -12;
inline constexpr int kDictRecordOpenError = -20;
inline constexpr int kDictRecordReadError = -21;
inline constexpr int kDictRecordWriteError = -22;
inline constexpr int kDictContentError = -40;

// One node of the index tree. A child whose bit index is not greater than its parent's is a
// back link to the node that holds the candidate headword. A node holds either no records,
// one consecutive run of record numbers, or (when the numbers are not consecutive) a list.
struct IndexNode {
  std::int16_t bit_index = -1;
  const IndexNode* one = nullptr;
  const IndexNode* zero = nullptr;
  std::int32_t first_record = -1;  // -1: no records
  std::int32_t record_count = 0;
  const std::vector<std::int32_t>* record_list = nullptr;  // set when not one run
};

class JcDictionary {
 public:
  JcDictionary();
  ~JcDictionary();
  JcDictionary(const JcDictionary&) = delete;
  JcDictionary& operator=(const JcDictionary&) = delete;

  const std::string& base_path() const { return base_path_; }
  bool is_open() const { return records_ != nullptr; }

 private:
  friend int OpenDictionary(JcDictionary&, std::string_view);
  friend void CloseDictionary(JcDictionary&);
  friend int ReadDictionaryRecordIfChanged(JcDictionary&, std::int32_t, std::vector<std::uint8_t>*, DictEntry&,
                                           bool&);
  friend int DictionaryRecordSize(const JcDictionary&);
  friend const IndexNode& DictionaryRoot(const JcDictionary&);
  friend bool CacheDictionaryRecords(JcDictionary&);
  friend void ForgetCachedRecords(JcDictionary&);
  friend std::span<const DictEntry> CachedDictionaryRecords(const JcDictionary&);
  friend int ReadDictionaryRecord(JcDictionary&, std::int32_t, DictEntry&);
  friend class IndexBuilder;

  IndexNode& NewNode();
  void AddLeafRecord(IndexNode& node, std::int32_t record);
  void FreeIndex();

  std::array<std::uint8_t, jcmain::kHeaderSize> header_{};
  std::string base_path_;
  std::FILE* index_ = nullptr;
  std::FILE* records_ = nullptr;
  IndexNode root_;
  // The tree's storage: deques keep every node and list where it was put while the tree grows.
  std::deque<IndexNode> nodes_;
  std::deque<std::vector<std::int32_t>> record_lists_;
  std::array<std::uint8_t, 8192> read_buffer_{};
  std::size_t remaining_ = 0;
  std::size_t next_byte_ = 0;
  int reader_status_ = 0;
  std::vector<DictEntry> record_cache_;  // every whole record, descrambled, when cached
};

// Opens base_path + ".DDB" and base_path + ".DIC" and builds the index. Returns kDictOk or
// -20, -21, -40 (.DDB missing, unreadable, header values out of range), -10, -11 (.DIC missing,
// unreadable or damaged). The dictionary stays as it is on failure; report or close it.
int OpenDictionary(JcDictionary& dictionary, std::string_view base_path);
// Closes both files and frees the index.
void CloseDictionary(JcDictionary& dictionary);

// What a prefix search leaves out: headwords shorter than `min_length` bytes, and, when asked,
// compound heads together with their parts.
struct PrefixSearch {
  std::size_t min_length = 1;
  bool skip_compounds = false;
};

// Fills `slots` with every entry whose headword is a prefix of `key` (shorter headwords
// first, each compound head followed by its parts), then an all-zero terminator slot.
// An entry (or a compound with its parts) that no longer fits before the terminator is left
// out. Returns kDictOk, or -21 when a record cannot be read (no terminator then).
int LookupPrefixes(JcDictionary& dictionary, std::string_view key, std::span<DictEntry> slots,
                   const PrefixSearch& search = {});
// The same, and puts the number of the record each filled slot was read from in the same place of
// `records` (as many places as `slots`), so that a caller holding the records can refer to them.
int LookupPrefixes(JcDictionary& dictionary, std::string_view key, std::span<DictEntry> slots,
                   std::span<std::int32_t> records, const PrefixSearch& search = {});

// Reads every whole record of the open dictionary into memory in one go, descrambled, so that
// lookups and ReadDictionaryRecord no longer read the file; what they deliver does not change. A
// record the file does not hold whole stays a read error. False (nothing cached) when the
// dictionary is not open or its size cannot be taken.
bool CacheDictionaryRecords(JcDictionary& dictionary);
// Drops the records read into memory: lookups read the file again.
void ForgetCachedRecords(JcDictionary& dictionary);
// The records read into memory (record n at n - 1), as ReadDictionaryRecord gives them; empty when
// none are.
std::span<const DictEntry> CachedDictionaryRecords(const JcDictionary& dictionary);

// Reads record n (from 1), from memory when the records are cached. Returns kDictOk or -21.
int ReadDictionaryRecord(JcDictionary& dictionary, std::int32_t record_number, DictEntry& out);
// Reads record n from the file (never from memory), but when its stored bytes equal
// `*stored` (the bytes this call kept when it last decoded the record) leaves `out` alone and sets
// `changed` to false, sparing the decoding. Otherwise keeps the stored bytes in `*stored` (when
// given), decodes the record into `out` and sets `changed`. Returns kDictOk or -21.
int ReadDictionaryRecordIfChanged(JcDictionary& dictionary, std::int32_t record_number,
                                  std::vector<std::uint8_t>* stored, DictEntry& out, bool& changed);
int DictionaryRecordSize(const JcDictionary& dictionary);

// The message the user sees for a result code, and the caption of its box.
inline constexpr std::u16string_view kDictionaryCaption = u"翻訳";
std::u16string DictionaryErrorMessage(std::string_view base_path, int code);
// Closes the dictionary and gives the message to show (exclamation box, caption above).
std::u16string ReportDictionaryError(JcDictionary& dictionary, int code);

// Tree walking, as the mini dictionary's own search does it.
const IndexNode& DictionaryRoot(const JcDictionary& dictionary);
int KeyBitAt(std::string_view key, int bit_index, std::size_t key_length);
const IndexNode& IndexBranchOne(const IndexNode& node);
const IndexNode& IndexBranchZero(const IndexNode& node);
// The n-th (from 0) record number a node holds; 0 past the last; -1 when it holds none.
std::int32_t LeafRecordNumber(const IndexNode& node, int n);

}  // namespace karavel
