#include "karavel/engine/analyser/lookup_cache.h"

#include <algorithm>
#include <cstring>

namespace karavel {
namespace {

constexpr std::size_t kTableSlots = 2 * PrefixLookupCache::kMaxCachedKeys;  // a power of two
constexpr std::size_t kMinKeyChars = 2;  // the first character of a key: a two-byte character

std::size_t HeadwordLength(const DictEntry& entry) { return strnlen(entry.headword, sizeof entry.headword); }

std::size_t FirstCharIndex(std::string_view text) {
  unsigned first = static_cast<unsigned char>(text[0]);
  unsigned second = text.size() > 1 ? static_cast<unsigned char>(text[1]) : 0;
  return first << 8 | second;
}

std::uint32_t Hash(std::string_view bytes) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

bool SameRecord(const DictEntry& a, const DictEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

void PrefixLookupCache::Clear() {
  table_.assign(kTableSlots, Slot{});
  keys_.clear();
  entries_.clear();
  key_count_ = 0;
}

bool PrefixLookupCache::Prepare(JcDictionary& dictionary) {
  longest_.assign(1u << 16, 0);
  DictEntry record;
  for (std::int32_t n = 1; ReadDictionaryRecord(dictionary, n, record) == kDictOk; ++n) {
    if (n == 1) first_record_ = record;
    std::size_t length = HeadwordLength(record);
    if (length == 0) continue;
    std::uint8_t& longest = longest_[FirstCharIndex(std::string_view(record.headword, length))];
    longest = static_cast<std::uint8_t>(std::max<std::size_t>(longest, length));
  }
  owner_ = &dictionary;
  owner_path_ = dictionary.base_path();
  Clear();
  return true;
}

void PrefixLookupCache::BeginLine(JcDictionary& dictionary) {
  usable_ = false;
  if (!enabled_ || !dictionary.is_open()) return;
  DictEntry first;
  if (ReadDictionaryRecord(dictionary, 1, first) != kDictOk) return;
  if (owner_ != &dictionary || owner_path_ != dictionary.base_path() || !SameRecord(first, first_record_)) {
    if (!Prepare(dictionary)) return;
  }
  usable_ = true;
}

std::size_t PrefixLookupCache::CacheKeyLength(std::string_view key) const {
  std::size_t longest = std::max<std::size_t>(kMinKeyChars, longest_[FirstCharIndex(key)]);
  return std::min(key.size(), longest + 1);
}

PrefixLookupCache::Slot* PrefixLookupCache::Find(std::string_view cache_key, std::uint32_t hash) {
  for (std::size_t i = hash & (kTableSlots - 1);; i = (i + 1) & (kTableSlots - 1)) {
    Slot& slot = table_[i];
    if (slot.key_offset < 0) return &slot;
    if (slot.hash == hash && slot.key_length == cache_key.size() &&
        std::string_view(keys_).substr(static_cast<std::size_t>(slot.key_offset), slot.key_length) == cache_key) {
      return &slot;
    }
  }
}

void PrefixLookupCache::Store(std::string_view cache_key, std::uint32_t hash, std::span<const DictEntry> entries) {
  if (key_count_ >= kMaxCachedKeys || entries_.size() + entries.size() > kMaxCachedEntries) Clear();
  if (entries.size() > kMaxCachedEntries) return;
  Slot* slot = Find(cache_key, hash);
  slot->hash = hash;
  slot->key_offset = static_cast<std::int32_t>(keys_.size());
  slot->key_length = static_cast<std::uint8_t>(cache_key.size());
  slot->first_entry = static_cast<std::int32_t>(entries_.size());
  slot->entry_count = static_cast<std::int32_t>(entries.size());
  keys_.append(cache_key);
  entries_.insert(entries_.end(), entries.begin(), entries.end());
  ++key_count_;
}

int PrefixLookupCache::Lookup(JcDictionary& dictionary, std::string_view key, std::vector<DictEntry>& slots,
                              std::span<const DictEntry>& found) {
  std::string_view cache_key;
  std::uint32_t hash = 0;
  if (usable_ && !key.empty()) {
    cache_key = key.substr(0, CacheKeyLength(key));
    hash = Hash(cache_key);
    const Slot* slot = Find(cache_key, hash);
    if (slot->key_offset >= 0) {
      found = std::span<const DictEntry>(entries_).subspan(static_cast<std::size_t>(slot->first_entry),
                                                           static_cast<std::size_t>(slot->entry_count));
      return kDictOk;
    }
  }
  if (int status = LookupPrefixes(dictionary, key, slots); status != kDictOk) return status;
  std::size_t count = 0;
  while (count < slots.size() && slots[count].headword[0] != '\0') ++count;
  found = std::span<const DictEntry>(slots).first(count);
  if (usable_ && !key.empty()) Store(cache_key, hash, found);
  return kDictOk;
}

}  // namespace karavel
