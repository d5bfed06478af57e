#pragma once
// Remembered prefix lookups of the JCMAIN dictionary. A lookup reads its records from the record
// file one by one; the analyser asks at every position of every line, mostly for the same few
// hundred character sequences, so it keeps what the dictionary answered.
//
// What a lookup finds depends only on the first L + 1 bytes of its key, where L is the length of
// the longest headword that begins with the key's first character (at least 2): no headword the
// key can start with is longer, and the index tree never tells two such keys apart. So the
// answer is stored under those bytes and is the dictionary's own answer for every key that
// shares them. The longest headword of every first character is counted once, from all records.
//
// The cache belongs to one open dictionary: it is emptied when the analyser meets another
// dictionary object or another first record, and is bypassed while the dictionary cannot be
// read. It holds at most kMaxCachedKeys answers and kMaxCachedEntries entries, and is emptied
// when full.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "karavel/engine/dictionary/jc_dictionary.h"

namespace karavel {

class PrefixLookupCache {
 public:
  static constexpr int kMaxCachedKeys = 8192;
  static constexpr int kMaxCachedEntries = 16384;

  // Checks that the cache still belongs to `dictionary` before a line is analysed.
  void BeginLine(JcDictionary& dictionary);
  // The entries of LookupPrefixes(dictionary, key) without their terminator, valid until the
  // next call. `slots` is the caller's lookup area (kLookupSlots entries). Returns kDictOk or the
  // dictionary's error code.
  int Lookup(JcDictionary& dictionary, std::string_view key, std::vector<DictEntry>& slots,
             std::span<const DictEntry>& found);
  void Clear();
  void set_enabled(bool enabled) { enabled_ = enabled; }

 private:
  struct Slot {
    std::uint32_t hash = 0;
    std::int32_t key_offset = -1;  // -1: empty
    std::uint8_t key_length = 0;
    std::int32_t first_entry = 0;
    std::int32_t entry_count = 0;
  };

  bool Prepare(JcDictionary& dictionary);
  std::size_t CacheKeyLength(std::string_view key) const;
  Slot* Find(std::string_view cache_key, std::uint32_t hash);
  void Store(std::string_view cache_key, std::uint32_t hash, std::span<const DictEntry> entries);

  bool enabled_ = true;
  bool usable_ = false;  // prepared for the current dictionary and readable this line
  const JcDictionary* owner_ = nullptr;
  std::string owner_path_;
  DictEntry first_record_{};
  std::vector<std::uint8_t> longest_;  // longest headword per first two bytes
  std::vector<Slot> table_;
  std::string keys_;
  std::vector<DictEntry> entries_;
  int key_count_ = 0;
};

}  // namespace karavel
