#include "karavel/engine/analyser/lookup_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

#include "analyser_text.h"

namespace karavel {
namespace {

unsigned Byte(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }
// Places lie below 2^24 (AddNode refuses more), so a place and a byte fit in 32 bits.
constexpr std::size_t kMaxTrieNodes = std::size_t(1) << 24;

bool SameRecord(const DictEntry& a, const DictEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Whether the record file ends right after `records` records: reading stopped at its end, not at a
// fault in the middle of it.
bool EndsAfter(const JcDictionary& dictionary, std::int32_t records) {
  std::error_code error;
  auto size = std::filesystem::file_size(dictionary.base_path() + ".DDB", error);
  if (error) return false;
  auto whole = static_cast<std::uintmax_t>(jcmain::kHeaderSize) +
               static_cast<std::uintmax_t>(records + 1) * static_cast<std::uintmax_t>(DictionaryRecordSize(dictionary));
  return size < whole;
}

}  // namespace

void PrefixLookupCache::Clear() {
  ForgetAnswers();
  owner_ = nullptr;
  owner_path_.clear();
  records_ = {};
  first_record_bytes_.clear();
  complete_ = usable_ = false;
}

// Places before the trie's: none of the key's bytes begin a headword (the key goes on), and the
// first byte alone, then either mark.
constexpr std::size_t kFirstBytePlaces = 2;
constexpr std::size_t kTriePlaces = kFirstBytePlaces + 2 * 256;

void PrefixLookupCache::ForgetAnswers() {
  for (std::size_t place : kept_places_) answer_of_[place] = 0;
  kept_places_.clear();
  answers_.clear();
  entries_.clear();
  entries_.reserve(static_cast<std::size_t>(max_entries_));  // taken once; pages are touched as entries come
  key_count_ = 0;
}

// Lays out the node that `words` lead to (sorted, all alike in their first `depth` bytes, at least
// that long) and the nodes below it, depth first; gives its place, -1 when the places run past 24
// bits.
std::int32_t PrefixLookupCache::AddNode(std::span<const std::string_view> words, std::size_t depth) {
  std::size_t first = 0;
  while (first < words.size() && words[first].size() == depth) ++first;  // the words that end here
  auto next_group = [&](std::size_t i) {
    const unsigned byte = Byte(words[i], depth);
    while (i < words.size() && Byte(words[i], depth) == byte) ++i;
    return i;
  };
  std::size_t edges = 0;
  for (std::size_t i = first; i < words.size(); i = next_group(i)) ++edges;
  const std::size_t place = walk_.size();
  if (place + 1 + edges >= kMaxTrieNodes) return -1;
  walk_.resize(place + 1 + edges);
  walk_[place] = static_cast<std::uint32_t>(edges);
  std::size_t edge = place + 1;
  for (std::size_t i = first; i < words.size();) {
    const std::size_t end = next_group(i);
    const std::int32_t child = AddNode(words.subspan(i, end - i), depth + 1);
    if (child < 0) return -1;
    walk_[edge++] = Byte(words[i], depth) | static_cast<std::uint32_t>(child) << 8;
    i = end;
  }
  return static_cast<std::int32_t>(place);
}

// The beginnings of the records' headwords, built straight from the headwords in sorted order:
// every beginning shared by several headwords is one run of them. False when the trie is too large
// (the cache is not used for such a dictionary).
bool PrefixLookupCache::BuildTrie(std::span<const DictEntry> records) {
  first_bytes_.fill(false);
  pair_rows_.fill(-1);
  pair_places_.clear();
  walk_.clear();
  // Sorted by their first eight bytes as one number (most headwords part there), then whole.
  struct SortKey {
    std::uint64_t head;
    std::string_view word;
    bool operator<(const SortKey& other) const { return head != other.head ? head < other.head : word < other.word; }
  };
  std::vector<SortKey> keys;
  keys.reserve(records.size());
  for (const DictEntry& record : records) {
    const std::string_view headword = analyser_text::Text(record.headword);
    if (headword.empty()) continue;
    first_bytes_[Byte(headword, 0)] = true;
    if (headword.size() < 2) continue;
    std::uint64_t head = 0;
    for (std::size_t i = 0; i < 8; ++i) head = head << 8 | (i < headword.size() ? Byte(headword, i) : 0);
    keys.push_back({head, headword});
  }
  std::sort(keys.begin(), keys.end());
  std::vector<std::string_view> words(keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i) words[i] = keys[i].word;
  for (std::size_t i = 0; i < words.size();) {
    const unsigned lead = Byte(words[i], 0), second = Byte(words[i], 1);
    std::size_t end = i;
    while (end < words.size() && Byte(words[end], 0) == lead && Byte(words[end], 1) == second) ++end;
    if (pair_rows_[lead] < 0) {
      pair_rows_[lead] = static_cast<std::int16_t>(pair_places_.size() >> 8);
      pair_places_.resize(pair_places_.size() + 256, -1);
    }
    const std::int32_t place = AddNode(std::span<const std::string_view>(words).subspan(i, end - i), 2);
    if (place < 0) return false;
    pair_places_[static_cast<std::size_t>(pair_rows_[lead]) << 8 | second] = place;
    i = end;
  }
  return true;
}

std::int32_t PrefixLookupCache::NextNode(std::int32_t place, unsigned byte) const {
  const std::uint32_t* node = walk_.data() + place;
  for (std::uint32_t i = 1; i <= node[0]; ++i) {
    if ((node[i] & 0xFF) == byte) return static_cast<std::int32_t>(node[i] >> 8);
  }
  return -1;
}

bool PrefixLookupCache::Prepare(JcDictionary& dictionary) {
  owner_ = &dictionary;
  owner_path_ = dictionary.base_path();
  // Unique among all caches, so that nothing kept for another dictionary is taken for this one.
  static std::atomic<std::uint32_t> generations{0};
  generation_ = ++generations;
  ForgetAnswers();
  // The records are read into memory once; lookups then never read the file, and answers refer
  // to the records there. When memory cannot hold them, lookups are not remembered.
  CacheDictionaryRecords(dictionary);
  records_ = CachedDictionaryRecords(dictionary);
  record_count_ = static_cast<std::int32_t>(records_.size());
  first_record_ = DictEntry{};
  if (!records_.empty()) {
    first_record_ = records_.front();
  } else if (ReadDictionaryRecord(dictionary, 1, first_record_) != kDictOk) {
    first_record_ = DictEntry{};
  }
  complete_ = !records_.empty() && BuildTrie(records_) && EndsAfter(dictionary, record_count_);
  answer_of_.assign(complete_ ? kTriePlaces + 2 * walk_.size() : 0, 0);
  return complete_;
}

void PrefixLookupCache::BeginLine(JcDictionary& dictionary) {
  usable_ = false;
  if (!enabled_ || !dictionary.is_open()) return;
  // Record 1 is read from the file for every line, so that a swapped or failing card is noticed;
  // only when its stored bytes differ from those last seen is it decoded and compared.
  DictEntry first;
  bool changed = true;
  if (ReadDictionaryRecordIfChanged(dictionary, 1, &first_record_bytes_, first, changed) != kDictOk) {
    // The file no longer reads: what memory holds of it is not trusted either, and the lookups
    // report the error from the file.
    first_record_bytes_.clear();
    ForgetCachedRecords(dictionary);
    owner_ = nullptr;
    return;
  }
  // Records read into memory again (or forgotten) move: answers referring to them are dropped.
  const std::span<const DictEntry> held = CachedDictionaryRecords(dictionary);
  const bool moved = held.data() != records_.data() || held.size() != records_.size();
  if (owner_ != &dictionary || owner_path_ != dictionary.base_path() || moved ||
      (changed && !SameRecord(first, first_record_))) {
    Prepare(dictionary);
    first_record_bytes_.clear();  // Prepare read record 1 again: the next line decodes it afresh
  }
  usable_ = complete_;
}

std::size_t PrefixLookupCache::AnswerPlace(std::string_view key) const {
  if (!first_bytes_[Byte(key, 0)]) return 1;
  const std::size_t first_byte = kFirstBytePlaces + 2 * Byte(key, 0);
  if (key.size() < 2) return first_byte;  // the key ends after it
  const std::int16_t row = pair_rows_[Byte(key, 0)];
  if (row < 0) return first_byte + 1;
  std::int32_t node = pair_places_[static_cast<std::size_t>(row) << 8 | Byte(key, 1)];
  if (node < 0) return first_byte + 1;
  for (std::size_t i = 2; i < key.size(); ++i) {
    const std::int32_t next = NextNode(node, Byte(key, i));
    if (next < 0) return kTriePlaces + 2 * static_cast<std::size_t>(node) + 1;
    node = next;
  }
  return kTriePlaces + 2 * static_cast<std::size_t>(node);
}

void PrefixLookupCache::Store(std::size_t place, std::span<const FoundEntry> entries) {
  std::size_t max_entries = static_cast<std::size_t>(max_entries_);
  if (key_count_ >= max_keys_ || entries_.size() + entries.size() > max_entries) ForgetAnswers();
  if (entries.size() > max_entries) return;
  answers_.push_back({static_cast<std::int32_t>(entries_.size()), static_cast<std::int32_t>(entries.size())});
  answer_of_[place] = static_cast<std::uint16_t>(answers_.size());
  kept_places_.push_back(place);
  entries_.insert(entries_.end(), entries.begin(), entries.end());
  ++key_count_;
}

int PrefixLookupCache::Lookup(JcDictionary& dictionary, std::string_view key, std::vector<DictEntry>& slots,
                              std::span<const FoundEntry>& found) {
  std::size_t place = 0;
  ++lookups_asked_;
  const bool remembered = usable_ && !key.empty();
  if (remembered) {
    place = AnswerPlace(key);
    if (const std::uint16_t kept = answer_of_[place]; kept > 0) {
      const Answer& answer = answers_[kept - 1u];
      found = std::span<const FoundEntry>(entries_).subspan(static_cast<std::size_t>(answer.first_entry),
                                                            static_cast<std::size_t>(answer.entry_count));
      ++lookups_answered_;
      return kDictOk;
    }
  }
  found_records_.assign(slots.size(), 0);
  if (int status = LookupPrefixes(dictionary, key, slots, found_records_); status != kDictOk) return status;
  // Each entry refers to its record where memory holds the records, else to its slot.
  bool referred = remembered;
  found_.clear();
  for (std::size_t i = 0; i < slots.size() && slots[i].headword[0] != '\0'; ++i) {
    const std::int32_t record = found_records_[i];
    const bool held = remembered && record >= 1 && static_cast<std::size_t>(record) <= records_.size();
    found_.push_back({held ? &records_[static_cast<std::size_t>(record) - 1] : &slots[i], slots[i].record_number});
    referred = referred && held;
  }
  found = found_;
  if (referred) Store(place, found);
  return kDictOk;
}

}  // namespace karavel
