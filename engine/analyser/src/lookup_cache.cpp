#include "karavel/engine/analyser/lookup_cache.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>

#include "analyser_text.h"

namespace karavel {
namespace {

constexpr std::size_t kTableSlots = 2 * PrefixLookupCache::kMaxCachedKeys;  // a power of two, twice the most keys

std::uint32_t Hash(std::string_view bytes) {
  std::uint32_t h = 2166136261u;  // FNV-1a
  for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

unsigned Byte(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }
// Nodes are numbered below 2^24 (PackEdges refuses more), so a node and a byte fit in 32 bits.
constexpr std::int32_t kMaxTrieNodes = (1 << 24) - 1;
std::uint32_t EdgeKey(std::int32_t node, unsigned byte) { return (std::uint32_t(node) << 8 | byte) + 1; }
std::size_t EdgeHash(std::uint32_t key) { return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32); }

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
  first_record_bytes_.clear();
  complete_ = usable_ = false;
}

void PrefixLookupCache::ForgetAnswers() {
  table_.assign(kTableSlots, Slot{});
  keys_.clear();
  entries_.clear();
  entries_.reserve(static_cast<std::size_t>(max_entries_));  // taken once; pages are touched as entries come
  key_count_ = 0;
}

std::int32_t PrefixLookupCache::FindEdge(std::int32_t node, unsigned byte) const {
  std::uint32_t key = EdgeKey(node, byte);
  std::size_t mask = edges_.size() - 1;
  for (std::size_t i = EdgeHash(key) & mask;; i = (i + 1) & mask) {
    if (edges_[i].key == key) return edges_[i].next;
    if (edges_[i].key == 0) return -1;
  }
}

std::int32_t PrefixLookupCache::AddEdge(std::int32_t node, unsigned byte) {
  if (std::int32_t next = FindEdge(node, byte); next >= 0) return next;
  if (2 * (edge_count_ + 1) > edges_.size()) {
    std::vector<Edge> old(2 * edges_.size());
    old.swap(edges_);
    edge_count_ = 0;
    for (const Edge& e : old) {
      if (e.key == 0) continue;
      std::size_t mask = edges_.size() - 1;
      std::size_t i = EdgeHash(e.key) & mask;
      while (edges_[i].key != 0) i = (i + 1) & mask;
      edges_[i] = e;
      ++edge_count_;
    }
  }
  std::uint32_t key = EdgeKey(node, byte);
  std::size_t mask = edges_.size() - 1;
  std::size_t i = EdgeHash(key) & mask;
  while (edges_[i].key != 0) i = (i + 1) & mask;
  edges_[i] = Edge{key, node_count_};
  ++edge_count_;
  return node_count_++;
}

void PrefixLookupCache::AddHeadword(std::string_view headword) {
  if (headword.empty()) return;
  if (node_count_ > kMaxTrieNodes - static_cast<std::int32_t>(sizeof(DictEntry::headword))) {
    trie_full_ = true;  // the cache is not used for such a dictionary
    return;
  }
  first_bytes_[Byte(headword, 0)] = true;
  if (headword.size() < 2) return;
  std::int32_t& pair = first_pairs_[Byte(headword, 0) << 8 | Byte(headword, 1)];
  if (pair < 0) pair = node_count_++;
  std::int32_t node = pair;
  for (std::size_t i = 2; i < headword.size(); ++i) node = AddEdge(node, Byte(headword, i));
}

// Lays the nodes out for the walks: each node's place in walk_ holds its number of edges, then
// one entry per edge, its byte and the place of the node it leads to (byte | place << 8). A step
// then reads one short run of entries instead of probing the hash once per byte. The first pairs
// are given places too; the hash goes. False when the places do not fit in 24 bits.
bool PrefixLookupCache::PackEdges() {
  std::vector<std::uint32_t> places(static_cast<std::size_t>(node_count_) + 1, 0);
  for (const Edge& e : edges_) {
    if (e.key != 0) ++places[static_cast<std::size_t>((e.key - 1) >> 8) + 1];
  }
  std::uint64_t total = 0;
  for (std::size_t n = 0; n + 1 < places.size(); ++n) {
    const std::uint64_t edges = places[n + 1];
    places[n] = static_cast<std::uint32_t>(total);
    total += 1 + edges;
    if (total >= (1u << 24)) return false;
  }
  walk_.assign(static_cast<std::size_t>(total), 0);
  for (const Edge& e : edges_) {
    if (e.key == 0) continue;
    std::uint32_t& count = walk_[places[static_cast<std::size_t>((e.key - 1) >> 8)]];
    ++count;
    walk_[places[static_cast<std::size_t>((e.key - 1) >> 8)] + count] =
        static_cast<std::uint32_t>((e.key - 1) & 0xFF) | places[static_cast<std::size_t>(e.next)] << 8;
  }
  for (std::int32_t& pair : first_pairs_) {
    if (pair >= 0) pair = static_cast<std::int32_t>(places[static_cast<std::size_t>(pair)]);
  }
  edges_ = {};
  edge_count_ = 0;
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
  first_bytes_.assign(256, false);
  first_pairs_.assign(1u << 16, -1);
  edges_.assign(1024, Edge{});
  edge_count_ = 0;
  node_count_ = 0;
  trie_full_ = false;
  owner_ = &dictionary;
  owner_path_ = dictionary.base_path();
  // Unique among all caches, so that nothing kept for another dictionary is taken for this one.
  static std::atomic<std::uint32_t> generations{0};
  generation_ = ++generations;
  ForgetAnswers();
  // The records are read into memory once; lookups then never read the file. The table of edges
  // is made large enough for every headword byte at once, so that it never grows while it fills.
  CacheDictionaryRecords(dictionary);
  DictEntry record;
  std::size_t headword_bytes = 0;
  for (std::int32_t n = 1; ReadDictionaryRecord(dictionary, n, record) == kDictOk; ++n) {
    headword_bytes += analyser_text::Text(record.headword).size();
  }
  std::size_t slots = edges_.size();
  while (slots < 2 * headword_bytes) slots *= 2;
  edges_.assign(slots, Edge{});
  std::int32_t n = 1;
  for (; ReadDictionaryRecord(dictionary, n, record) == kDictOk; ++n) {
    if (n == 1) first_record_ = record;
    AddHeadword(analyser_text::Text(record.headword));
  }
  record_count_ = n - 1;
  complete_ = !trie_full_ && PackEdges() && n > 1 && EndsAfter(dictionary, record_count_);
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
  if (owner_ != &dictionary || owner_path_ != dictionary.base_path() || (changed && !SameRecord(first, first_record_))) {
    Prepare(dictionary);
    first_record_bytes_.clear();  // Prepare read record 1 again: the next line decodes it afresh
  }
  usable_ = complete_;
}

// How many bytes of the key run along the beginning of some headword.
std::size_t PrefixLookupCache::MatchedLength(std::string_view key) const {
  if (!first_bytes_[Byte(key, 0)]) return 0;
  if (key.size() < 2) return 1;
  std::int32_t node = first_pairs_[Byte(key, 0) << 8 | Byte(key, 1)];
  if (node < 0) return 1;
  for (std::size_t i = 2; i < key.size(); ++i) {
    node = NextNode(node, Byte(key, i));
    if (node < 0) return i;
  }
  return key.size();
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
  std::size_t max_entries = static_cast<std::size_t>(max_entries_);
  if (key_count_ >= max_keys_ || entries_.size() + entries.size() > max_entries) ForgetAnswers();
  if (entries.size() > max_entries) return;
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
  ++lookups_asked_;
  if (usable_ && !key.empty()) {
    std::size_t matched = MatchedLength(key);
    cache_key_.assign(key.substr(0, matched));
    cache_key_ += matched < key.size() ? '\1' : '\0';  // the key goes on after them, or ends
    cache_key = cache_key_;
    hash = Hash(cache_key);
    const Slot* slot = Find(cache_key, hash);
    if (slot->key_offset >= 0) {
      found = std::span<const DictEntry>(entries_).subspan(static_cast<std::size_t>(slot->first_entry),
                                                           static_cast<std::size_t>(slot->entry_count));
      ++lookups_answered_;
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
