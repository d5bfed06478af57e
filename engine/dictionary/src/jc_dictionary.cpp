#include "karavel/engine/dictionary/jc_dictionary.h"

#include <algorithm>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "karavel/platform/codepage.h"

namespace karavel {
namespace {

// A sound tree is no deeper than the bits of its longest headword; anything deeper is damage.
constexpr int kMaxIndexDepth = 1024;
// Bit indexes grow along every search path, so no walk can take more steps than this.
constexpr int kMaxWalkSteps = jcmain::kMaxBitIndex + 2;

bool IsPrefixOf(const DictEntry& entry, std::string_view key, std::size_t min_length) {
  std::size_t length = strnlen(entry.headword, sizeof entry.headword);
  return length > 0 && length >= min_length && length <= key.size() &&
         std::memcmp(entry.headword, key.data(), length) == 0;
}

std::string_view KeyText(std::string_view key) {
  std::size_t end = key.find('\0');
  return end == std::string_view::npos ? key : key.substr(0, end);
}

// The records the file holds: its size less the record base must be whole records, and their
// number the one the header gives; -1 when it is not.
std::int64_t RecordsInFile(std::FILE* file, int base, int size, std::span<const std::uint8_t> header) {
  if (fseeko(file, 0, SEEK_END) != 0) return -1;
  const off_t bytes = ftello(file);
  if (bytes < base || (bytes - base) % size != 0) return -1;
  const std::int64_t records = (bytes - base) / size;
  const std::uint32_t stated = static_cast<std::uint32_t>(jcmain::ReadU16(header, jcmain::kRecordCountOffset)) |
                               static_cast<std::uint32_t>(jcmain::ReadU16(header, jcmain::kRecordCountOffset + 2))
                                   << 16;
  return stated == records ? records : -1;
}

}  // namespace

// Reads the index stream and grows the tree, item by item, as the stream lays it out.
class IndexBuilder {
 public:
  // Record numbers past `records` (what the record file holds) are damage.
  IndexBuilder(JcDictionary& d, std::int64_t records) : d_(d), records_(records) {}

  // Whether the stream ended right after the tree: anything behind it is damage too.
  bool AtEnd() { return ReadIndexByte() < 0 && d_.reader_status_ == -1 && std::ferror(d_.index_) == 0; }

  // Builds one item whose record runs belong to `home`; null on a read error or damage.
  const IndexNode* BuildItem(IndexNode& home, int depth) {
    if (depth > kMaxIndexDepth) return nullptr;
    int first = ReadIndexByte();
    if (first < 0) return nullptr;
    if (jcmain::IsRunByte(static_cast<std::uint8_t>(first))) {
      return ReadRun(home, static_cast<std::uint8_t>(first)) ? &home : nullptr;
    }
    int second = ReadIndexByte();
    if (second < 0) return nullptr;
    IndexNode& node = d_.NewNode();
    node.bit_index = static_cast<std::int16_t>(
        jcmain::NodeItemBitIndex(static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)));
    node.zero = BuildItem(node, depth + 1);
    if (node.zero == nullptr) return nullptr;
    node.one = BuildItem(home, depth + 1);
    if (node.one == nullptr) return nullptr;
    return &node;
  }

 private:
  // A run ends with its marked entry. An unmarked entry followed by anything but another entry
  // is damage: the byte after it belongs to the next item and is not taken as part of the run.
  bool ReadRun(IndexNode& home, std::uint8_t e0) {
    for (;;) {
      std::uint8_t e[3];
      for (std::uint8_t& b : e) {
        int next = ReadIndexByte();
        if (next < 0) return false;
        b = static_cast<std::uint8_t>(next);
      }
      std::int32_t record = jcmain::RunEntryRecord(e0, e[0], e[1], e[2]);
      if (record == 0 || record > records_) return false;  // records count from 1
      d_.AddLeafRecord(home, record);
      if (jcmain::IsLastRunEntry(e0)) return true;
      int next = ReadIndexByte();
      if (next < 0 || !jcmain::IsRunByte(static_cast<std::uint8_t>(next))) return false;
      e0 = static_cast<std::uint8_t>(next);
    }
  }

  // The block reader: 8192 bytes at a time; after a failed read it keeps failing.
  int ReadIndexByte() {
    if (d_.reader_status_ < 0) return d_.reader_status_;
    if (d_.remaining_ == 0) {
      d_.remaining_ = std::fread(d_.read_buffer_.data(), 1, d_.read_buffer_.size(), d_.index_);
      d_.next_byte_ = 0;
      if (d_.remaining_ == 0) {
        d_.reader_status_ = -1;
        return d_.reader_status_;
      }
    }
    --d_.remaining_;
    return d_.read_buffer_[d_.next_byte_++];
  }

  JcDictionary& d_;
  std::int64_t records_;
};

JcDictionary::JcDictionary() { root_.one = root_.zero = &root_; }

JcDictionary::~JcDictionary() { CloseDictionary(*this); }

IndexNode& JcDictionary::NewNode() { return nodes_.emplace_back(); }

void JcDictionary::AddLeafRecord(IndexNode& node, std::int32_t record) {
  if (node.first_record < 0) {
    node.first_record = record;
    node.record_count = 1;
    return;
  }
  if (node.record_list == nullptr && node.first_record + node.record_count == record) {
    ++node.record_count;
    return;
  }
  if (node.record_list == nullptr) {
    std::vector<std::int32_t>& list = record_lists_.emplace_back();
    for (std::int32_t i = 0; i < node.record_count; ++i) list.push_back(node.first_record + i);
    node.record_list = &list;
  }
  const_cast<std::vector<std::int32_t>*>(node.record_list)->push_back(record);
  node.record_count = static_cast<std::int32_t>(node.record_list->size());
}

void JcDictionary::FreeIndex() {
  nodes_.clear();
  record_lists_.clear();
  root_ = IndexNode{};
  root_.one = root_.zero = &root_;
}

int OpenDictionary(JcDictionary& d, std::string_view base_path) {
  CloseDictionary(d);
  d.base_path_ = std::string(base_path);
  d.records_ = std::fopen((d.base_path_ + ".DDB").c_str(), "rb");
  if (d.records_ == nullptr) return kDictRecordOpenError;
  // Records are read one at a time where they stand: a file that changes under the engine (a card
  // going bad) gives read errors, never bytes kept from an earlier read.
  std::setvbuf(d.records_, nullptr, _IONBF, 0);
  if (std::fread(d.header_.data(), 1, d.header_.size(), d.records_) != d.header_.size()) {
    return kDictRecordReadError;
  }
  jcmain::ScrambleDictionaryBlock(d.header_, 0);
  int base = jcmain::ReadU16(d.header_, jcmain::kRecordBaseOffset);
  int size = jcmain::ReadU16(d.header_, jcmain::kRecordSizeOffset);
  if (size == 0 || size > static_cast<int>(jcmain::kMaxRecordSize) ||
      base < static_cast<int>(jcmain::kHeaderSize)) {
    return kDictContentError;
  }
  const std::int64_t records = RecordsInFile(d.records_, base, size, d.header_);
  if (records < 1) return kDictContentError;
  d.index_ = std::fopen((d.base_path_ + ".DIC").c_str(), "rb");
  if (d.index_ == nullptr) return kDictIndexOpenError;
  d.FreeIndex();
  d.remaining_ = 0;
  d.reader_status_ = 0;
  IndexBuilder builder(d, records);
  const IndexNode* top = builder.BuildItem(d.root_, 0);
  const bool whole = top != nullptr && builder.AtEnd();
  std::fclose(d.index_);
  d.index_ = nullptr;
  if (!whole) {
    d.FreeIndex();
    return kDictIndexReadError;
  }
  d.root_.one = top;
  return kDictOk;
}

void CloseDictionary(JcDictionary& d) {
  if (d.index_ != nullptr) std::fclose(d.index_);
  if (d.records_ != nullptr) std::fclose(d.records_);
  d.index_ = d.records_ = nullptr;
  d.FreeIndex();
  d.record_cache_.clear();
}

bool CacheDictionaryRecords(JcDictionary& d) {
  d.record_cache_.clear();
  if (d.records_ == nullptr) return false;
  const int size = DictionaryRecordSize(d);
  const int base = jcmain::ReadU16(d.header_, jcmain::kRecordBaseOffset);
  struct stat file {};
  if (size <= 0 || fstat(fileno(d.records_), &file) != 0) return false;
  // Every whole record the file holds now, read in one go straight into the records' memory (a
  // record is never larger than an entry), then descrambled and decoded in place; a cut last
  // record stays out, and reading it gives the read error it gave before.
  const std::int64_t records = file.st_size > base ? (file.st_size - base) / size : 0;
  std::vector<DictEntry> cache(static_cast<std::size_t>(records));
  static_assert(sizeof(DictEntry) >= jcmain::kMaxRecordSize);
  std::size_t whole = 0;
  for (std::size_t n = 0; n < cache.size(); n = whole) {
    std::uint8_t* to = reinterpret_cast<std::uint8_t*>(cache.data()) + n * static_cast<std::size_t>(size);
    const std::size_t want = (cache.size() - n) * static_cast<std::size_t>(size);
    ssize_t got = pread(fileno(d.records_), to, want, static_cast<off_t>(base + n * static_cast<std::size_t>(size)));
    if (got <= 0) break;
    whole = n + static_cast<std::size_t>(got) / static_cast<std::size_t>(size);
    if (static_cast<std::size_t>(got) % static_cast<std::size_t>(size) != 0) break;
  }
  cache.resize(whole);
  // Decoded from the last record down: record n's stored bytes lie at n x size, never before the
  // entry it becomes, so no record is overwritten before it is read.
  for (std::size_t i = whole; i-- > 0;) {
    std::array<std::uint8_t, jcmain::kMaxRecordSize> record{};
    std::memcpy(record.data(), reinterpret_cast<const std::uint8_t*>(cache.data()) + i * static_cast<std::size_t>(size),
                static_cast<std::size_t>(size));
    std::span<std::uint8_t> block(record.data(), static_cast<std::size_t>(size));
    jcmain::ScrambleDictionaryBlock(block, static_cast<std::int32_t>(i + 1));
    cache[i] = DecodeDictEntry(block);
  }
  d.record_cache_ = std::move(cache);
  return true;
}

void ForgetCachedRecords(JcDictionary& d) { d.record_cache_ = {}; }

std::span<const DictEntry> CachedDictionaryRecords(const JcDictionary& d) { return d.record_cache_; }

int DictionaryRecordSize(const JcDictionary& d) {
  return jcmain::ReadU16(d.header_, jcmain::kRecordSizeOffset);
}

int ReadDictionaryRecord(JcDictionary& d, std::int32_t record_number, DictEntry& out) {
  if (d.records_ == nullptr || record_number < 1) return kDictRecordReadError;
  if (!d.record_cache_.empty()) {
    if (static_cast<std::size_t>(record_number) > d.record_cache_.size()) return kDictRecordReadError;
    out = d.record_cache_[static_cast<std::size_t>(record_number) - 1];
    return kDictOk;
  }
  bool changed = true;
  return ReadDictionaryRecordIfChanged(d, record_number, nullptr, out, changed);
}

int ReadDictionaryRecordIfChanged(JcDictionary& d, std::int32_t record_number, std::vector<std::uint8_t>* stored,
                                  DictEntry& out, bool& changed) {
  changed = true;
  if (d.records_ == nullptr || record_number < 1) return kDictRecordReadError;
  long long size = DictionaryRecordSize(d);
  long long offset = jcmain::ReadU16(d.header_, jcmain::kRecordBaseOffset) + size * (record_number - 1);
  std::array<std::uint8_t, jcmain::kMaxRecordSize> block{};
  std::span<std::uint8_t> record(block.data(), static_cast<std::size_t>(size));
  // One positioned read from the file as it stands (the stream is unbuffered): a card that goes
  // bad gives a read error here, never bytes kept from before.
  ssize_t got = pread(fileno(d.records_), record.data(), record.size(), static_cast<off_t>(offset));
  if (got < 0 || static_cast<std::size_t>(got) != record.size()) return kDictRecordReadError;
  if (stored != nullptr) {
    if (stored->size() == record.size() && std::equal(record.begin(), record.end(), stored->begin())) {
      changed = false;
      return kDictOk;
    }
    stored->assign(record.begin(), record.end());
  }
  jcmain::ScrambleDictionaryBlock(record, record_number);
  out = DecodeDictEntry(block);
  return kDictOk;
}

const IndexNode& DictionaryRoot(const JcDictionary& d) { return d.root_; }

int KeyBitAt(std::string_view key, int bit_index, std::size_t key_length) {
  if (bit_index == -1) return 1;
  if (bit_index < 0) return 0;
  std::size_t byte = static_cast<std::size_t>(bit_index) / 8;
  if (byte >= key_length || byte >= key.size()) return 0;
  return (static_cast<unsigned char>(key[byte]) >> (7 - bit_index % 8)) & 1;
}

const IndexNode& IndexBranchOne(const IndexNode& node) { return node.one ? *node.one : node; }
const IndexNode& IndexBranchZero(const IndexNode& node) { return node.zero ? *node.zero : node; }

std::int32_t LeafRecordNumber(const IndexNode& node, int n) {
  if (node.first_record < 0) return -1;
  if (n < 0) return 0;
  if (node.record_list != nullptr) {
    return static_cast<std::size_t>(n) < node.record_list->size() ? (*node.record_list)[n] : 0;
  }
  return n < node.record_count ? node.first_record + n : 0;
}

namespace {

// Where the lookup puts what it finds: the caller's slots, one always kept for the terminator.
// With `records`, each slot's record number goes in the same place there.
class SlotWriter {
 public:
  SlotWriter(std::span<DictEntry> slots, std::span<std::int32_t> records) : slots_(slots), records_(records) {}
  bool Fits(std::size_t count) const { return used_ + count < slots_.size(); }
  void Put(const DictEntry& entry, std::int32_t record) {
    if (used_ < records_.size()) records_[used_] = record;
    slots_[used_++] = entry;
  }
  void Terminate() {
    if (used_ < slots_.size()) slots_[used_] = DictEntry{};
  }

 private:
  std::span<DictEntry> slots_;
  std::span<std::int32_t> records_;
  std::size_t used_ = 0;
};

// Appends every entry a holder keeps. A node without records has nothing to give.
int AppendHolder(JcDictionary& d, const IndexNode& holder, SlotWriter& out, bool skip_compounds) {
  for (int n = 0;; ++n) {
    std::int32_t record = LeafRecordNumber(holder, n);
    if (record <= 0) return kDictOk;
    DictEntry entry;
    if (int status = ReadDictionaryRecord(d, record, entry); status != kDictOk) return status;
    if (skip_compounds && entry.group == kCompoundHead) continue;
    if (entry.group != kCompoundHead) entry.record_number = record;
    int parts = CompoundPartCount(entry);
    if (!out.Fits(1 + static_cast<std::size_t>(parts))) continue;
    out.Put(entry, record);
    for (int k = 1; k <= parts; ++k) {
      DictEntry part;
      if (int status = ReadDictionaryRecord(d, record + k, part); status != kDictOk) return status;
      out.Put(part, record + k);
    }
  }
}

// The holder of the shortest headword below `node`: follow the 0 side to the first back link.
const IndexNode& ShortestHolder(const IndexNode& node) {
  const IndexNode* at = &node;
  for (int step = 0; step < kMaxWalkSteps; ++step) {
    const IndexNode& child = IndexBranchZero(*at);
    if (child.bit_index <= at->bit_index) return child;
    at = &child;
  }
  return *at;
}

}  // namespace

int LookupPrefixes(JcDictionary& d, std::string_view key_text, std::span<DictEntry> slots,
                   const PrefixSearch& search) {
  return LookupPrefixes(d, key_text, slots, {}, search);
}

int LookupPrefixes(JcDictionary& d, std::string_view key_text, std::span<DictEntry> slots,
                   std::span<std::int32_t> records, const PrefixSearch& search) {
  if (slots.empty()) return kDictOk;
  std::string_view key = KeyText(key_text);
  SlotWriter out(slots, records);
  const IndexNode* root = &DictionaryRoot(d);
  const IndexNode* at = root;
  const IndexNode* last_holder = root;
  const IndexNode* end = root;
  std::size_t matched = 0;
  DictEntry first;
  for (int step = 0; step < kMaxWalkSteps; ++step) {
    if (at->bit_index > 0 && at->bit_index % 16 == 0) {
      const IndexNode& holder = ShortestHolder(*at);
      bool again = &holder == last_holder;
      last_holder = &holder;
      if (!again && LeafRecordNumber(holder, 0) > 0) {
        if (int status = ReadDictionaryRecord(d, LeafRecordNumber(holder, 0), first); status != kDictOk) {
          return status;
        }
        if (IsPrefixOf(first, key, search.min_length)) {
          matched = strnlen(first.headword, sizeof first.headword);
          if (int status = AppendHolder(d, holder, out, search.skip_compounds); status != kDictOk) return status;
        }
      }
    }
    const IndexNode& child =
        KeyBitAt(key, at->bit_index, key.size()) ? IndexBranchOne(*at) : IndexBranchZero(*at);
    end = &child;
    if (child.bit_index <= at->bit_index) break;
    at = &child;
  }
  if ((end != last_holder || last_holder == root) && LeafRecordNumber(*end, 0) > 0) {
    if (int status = ReadDictionaryRecord(d, LeafRecordNumber(*end, 0), first); status != kDictOk) {
      return status;
    }
    if (IsPrefixOf(first, key, search.min_length) && matched != key.size()) {
      if (int status = AppendHolder(d, *end, out, search.skip_compounds); status != kDictOk) return status;
    }
  }
  out.Terminate();
  return kDictOk;
}

std::u16string DictionaryErrorMessage(std::string_view base_path, int code) {
  std::u16string_view format;
  const char* extension = ".DDB";
  switch (code) {
    case kDictIndexOpenError: format = u"辞書(%s)が オープンできません！"; extension = ".DIC"; break;
    case kDictIndexReadError: format = u"辞書(%s)の 読み込みでエラーが発生しました！"; extension = ".DIC"; break;
    case kDictIndexWriteError: format = u"辞書(%s)の 書き込みでエラーが発生しました！"; extension = ".DIC"; break;
    case kDictRecordOpenError: format = u"辞書(%s)が オープンできません！"; break;
    case kDictRecordReadError: format = u"辞書(%s)の 読み込みでエラーが発生しました！"; break;
    case kDictRecordWriteError: format = u"辞書(%s)の 書き込みでエラーが発生しました！"; break;
    case kDictContentError: format = u"辞書(%s)の ファイル内容が不正です！"; break;
    default: return Utf8ToUtf16(base_path);
  }
  std::u16string text(format);
  text.replace(text.find(u"%s"), 2, Utf8ToUtf16(std::string(base_path) + extension));
  return text;
}

std::u16string ReportDictionaryError(JcDictionary& d, int code) {
  CloseDictionary(d);
  return DictionaryErrorMessage(d.base_path(), code);
}

}  // namespace karavel
