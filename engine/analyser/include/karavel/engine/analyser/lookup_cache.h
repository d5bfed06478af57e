#pragma once
// Remembered prefix lookups of the JCMAIN dictionary. The analyser asks at every position of every
// line, mostly about the same few thousand character sequences, so it keeps what the dictionary
// answered; and it has the dictionary read its records into memory once, so that the lookups it
// still makes never read the file.
//
// What a lookup finds depends only on the first D bytes of its key and on whether the key goes on
// after them, where D is the length of the longest beginning of the key that is also the
// beginning of some headword: every headword the key starts with is at most D bytes long, and the
// index tree never tells apart two keys that agree so far and then leave every headword. So the
// answer is kept under those bytes and is the dictionary's own answer for every key that shares
// them. The beginnings of all headwords are read once from all records.
//
// The cache belongs to one open dictionary: it starts again after Clear(), which the engine calls
// whenever it opens the dictionary again, and when the analyser meets another dictionary object,
// another first record or other records in memory; it is bypassed while the dictionary's records
// are not all in memory. An answer refers to the records where the dictionary holds them. It holds
// at most kMaxCachedKeys answers and kMaxCachedEntries entries (or the limits it is made with), and
// is emptied when full.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/dictionary/jc_dictionary.h"

namespace karavel {

// An entry a lookup found: the record it was read from, and the record number the entry carries (a
// plain entry's own number; a compound head and its parts keep the number their records hold).
struct FoundEntry {
  const DictEntry* record;
  std::int32_t record_number;
};

class PrefixLookupCache {
 public:
  static constexpr int kMaxCachedKeys = 16384;
  static constexpr int kMaxCachedEntries = 65536;
  static_assert(kMaxCachedKeys < 65536, "an answer's number is 16 bits");

  PrefixLookupCache() = default;
  // Smaller limits, for tests of a cache that fills up.
  PrefixLookupCache(int max_keys, int max_entries)
      : max_keys_(std::min(max_keys, kMaxCachedKeys)), max_entries_(std::min(max_entries, kMaxCachedEntries)) {}

  // Checks that the cache still belongs to `dictionary` before a line is analysed.
  void BeginLine(JcDictionary& dictionary);
  // The entries of LookupPrefixes(dictionary, key) without their terminator, valid until the
  // next call. `slots` is the caller's lookup area (kLookupSlots entries). Returns kDictOk or the
  // dictionary's error code.
  int Lookup(JcDictionary& dictionary, std::string_view key, std::vector<DictEntry>& slots,
             std::span<const FoundEntry>& found);
  // Forgets the answers and the dictionary they came from (the next line reads its headwords again).
  void Clear();
  // Forgets the answers only.
  void ForgetAnswers();
  void set_enabled(bool enabled) { enabled_ = enabled; }
  int cached_keys() const { return key_count_; }
  int cached_entries() const { return static_cast<int>(entries_.size()); }
  // Lookups asked and answered from the cache since the counts were last reset (the benchmarks
  // report the hit rate).
  std::int64_t lookups_asked() const { return lookups_asked_; }
  std::int64_t lookups_answered() const { return lookups_answered_; }
  void ResetCounts() { lookups_asked_ = lookups_answered_ = 0; }
  // Whether this line's lookups are remembered, and a number that changes whenever the cache
  // starts again for another dictionary: what callers derive from records stays valid while both
  // hold.
  bool usable() const { return usable_; }
  std::uint32_t dictionary_generation() const { return generation_; }
  // The number of records the dictionary holds (read when the cache started for it).
  std::int32_t record_count() const { return record_count_; }

 private:
  // An answer kept: its entries in entries_.
  struct Answer {
    std::int32_t first_entry;
    std::int32_t entry_count;
  };

  bool Prepare(JcDictionary& dictionary);
  // Where the answer for `key` is kept. An answer is kept under the key's bytes along the
  // beginning of some headword and whether the key goes on after them; the trie node those bytes
  // lead to names them, so each node has two places (the first byte alone, or no byte, has its own).
  std::size_t AnswerPlace(std::string_view key) const;
  void Store(std::size_t place, std::span<const FoundEntry> entries);

  bool BuildTrie(std::span<const DictEntry> records);
  std::int32_t AddNode(std::span<const std::string_view> words, std::size_t depth);

  int max_keys_ = kMaxCachedKeys;
  int max_entries_ = kMaxCachedEntries;
  bool enabled_ = true;
  bool complete_ = false;  // every record of the current dictionary was read
  bool usable_ = false;    // complete, and the dictionary is readable this line
  std::uint32_t generation_ = 0;
  std::int32_t record_count_ = 0;
  std::int64_t lookups_asked_ = 0, lookups_answered_ = 0;
  const JcDictionary* owner_ = nullptr;
  std::string owner_path_;
  std::span<const DictEntry> records_;  // the dictionary's records in memory, which answers refer to
  DictEntry first_record_{};
  std::vector<std::uint8_t> first_record_bytes_;  // record 1 as stored, when last decoded
  // The beginnings of all headwords, byte by byte: which first bytes begin one, the node after the
  // first two bytes (a row of 256 per first byte that begins a longer headword), and the nodes. A
  // node's place in walk_ holds its number of edges, then one entry per edge: its byte and the
  // place of the node it leads to (byte | place << 8).
  std::array<bool, 256> first_bytes_{};
  std::array<std::int16_t, 256> pair_rows_{};
  std::vector<std::int32_t> pair_places_;
  std::int32_t NextNode(std::int32_t place, unsigned byte) const;
  std::vector<std::uint32_t> walk_;
  std::vector<std::uint16_t> answer_of_;  // by place: the answer kept there (index + 1), 0 for none
  std::vector<std::size_t> kept_places_;  // the places that hold one
  std::vector<Answer> answers_;
  std::vector<FoundEntry> entries_;
  std::vector<std::int32_t> found_records_;  // the record of each lookup slot
  std::vector<FoundEntry> found_;            // an answer not kept, as Lookup gives it
  int key_count_ = 0;
};

}  // namespace karavel
