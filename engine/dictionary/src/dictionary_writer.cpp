/*
 * Turns a list of dictionary items into the bytes of two files, a record file and a binary search
 * tree over the headwords, and writes them to disk. BuildDictionaryImage checks the items, groups
 * them by headword in byte order, numbers and scrambles the records from 1 up, then lets
 * WriteIndexItem split the sorted words bit by bit. That split relies on the sorted order and on
 * the record numbers being handed out already. WriteDictionaryFiles stores a finished image.
 */
#include "karavel/engine/dictionary/dictionary_writer.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>
#include <map>

#include "karavel/engine/dictionary/dictionary_format.h"

namespace karavel {
namespace {

struct Headword {
  std::string key;
  std::vector<std::int32_t> records;
};

// The cast keeps bytes from 0x80 up, common in Shift-JIS, from turning negative before they are
// compared or shifted.
unsigned char ByteAt(const std::string& text, std::size_t i) {
  return i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
}

// The first bit (most significant first) where two keys differ, reading past an end as zeros.
int FirstDifferingBit(const std::string& a, const std::string& b) {
  std::size_t length = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < length; ++i) {
    unsigned diff = ByteAt(a, i) ^ ByteAt(b, i);
    // First bytes 0x93 and 0x96 give diff 0x05, which has five leading zeros in eight bits, so the
    // result is bit 5.
    if (diff != 0) return static_cast<int>(i * 8) + std::countl_zero(static_cast<std::uint8_t>(diff));
  }
  return -1;
}

int BitOf(const std::string& key, int bit) { return (ByteAt(key, bit / 8) >> (7 - bit % 8)) & 1; }

// Preorder: a node item testing the first bit where the range's keys differ, then its 0 side,
// then its 1 side; a single key becomes its record run.
void WriteIndexItem(const std::vector<Headword>& words, std::size_t lo, std::size_t hi,
                    std::vector<std::uint8_t>& out) {
  if (hi - lo == 1) {
    jcmain::AppendRecordRun(out, words[lo].records);
    return;
  }
  // In a sorted range the first and last keys differ at the earliest bit where any two do. The
  // first has 0 there and the last 1, so neither half is empty and the recursion ends.
  int bit = FirstDifferingBit(words[lo].key, words[hi - 1].key);
  std::size_t split = lo;
  while (split < hi && BitOf(words[split].key, bit) == 0) ++split;
  jcmain::AppendNodeItem(out, bit);
  WriteIndexItem(words, lo, split, out);
  WriteIndexItem(words, split, hi, out);
}

void AppendRecord(std::vector<std::uint8_t>& out, DictEntry entry, std::int32_t number) {
  DictEntryBytes bytes = EncodeDictEntry(entry);
  // The scrambling depends on the number, so it must be the record's 1-based place in the file, by
  // which the reader undoes it.
  jcmain::ScrambleDictionaryBlock(bytes, number);
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// The result is read off `error`, so it must come in empty.
bool CheckItem(const DictionaryItem& item, std::string& error) {
  std::size_t length = strnlen(item.entry.headword, sizeof item.entry.headword);
  if (length == 0) error = "an entry has an empty headword";
  else if (length >= sizeof item.entry.headword) error = "a headword is longer than 41 bytes";
  else if (item.parts.size() > 127) error = "a compound has more than 127 parts";
  else if (!item.parts.empty() && item.entry.group != kCompoundHead) error = "parts given to an entry that is no compound head";
  return error.empty();
}

}  // namespace

bool BuildDictionaryImage(const std::vector<DictionaryItem>& items, DictionaryImage& image,
                          std::string& error) {
  // The map's byte order is the order WriteIndexItem needs; items with the same headword keep
  // their input order.
  std::map<std::string, std::vector<const DictionaryItem*>> by_key;
  for (const DictionaryItem& item : items) {
    if (!CheckItem(item, error)) return false;
    by_key[std::string(item.entry.headword)].push_back(&item);
  }
  if (by_key.empty()) {
    error = "the dictionary has no entries";
    return false;
  }
  image = DictionaryImage{};
  image.records.assign(jcmain::kHeaderSize, 0);
  std::vector<Headword> words;
  std::int32_t next = 1;
  for (const auto& [key, group] : by_key) {
    Headword& word = words.emplace_back(Headword{key, {}});
    for (const DictionaryItem* item : group) {
      DictEntry head = item->entry;
      if (head.group == kCompoundHead) head.subgroup = static_cast<std::uint8_t>(item->parts.size());
      head.record_number = next;  // as a lookup fills it in
      // Only the head's number enters the run: a lookup finds the parts at the numbers right after
      // it.
      word.records.push_back(next);
      AppendRecord(image.records, head, next++);
      for (DictEntry part : item->parts) {
        part.record_number = 0;  // parts carry no number of their own
        AppendRecord(image.records, part, next++);
      }
    }
  }
  if (next - 1 > jcmain::kMaxRecordNumber) {
    error = "too many records";
    return false;
  }
  std::span<std::uint8_t> header(image.records.data(), jcmain::kHeaderSize);
  std::memcpy(header.data(), "KARAVEL JCMAIN", 14);
  jcmain::WriteU16(header, jcmain::kRecordBaseOffset, jcmain::kHeaderSize);
  jcmain::WriteU16(header, jcmain::kRecordSizeOffset, kDictEntrySize);
  jcmain::WriteU32(header, jcmain::kRecordCountOffset, static_cast<std::uint32_t>(next - 1));
  // Scrambled last, once the fields are in, under number 0, which no record has.
  jcmain::ScrambleDictionaryBlock(header, 0);
  WriteIndexItem(words, 0, words.size(), image.index);
  image.headwords = static_cast<int>(words.size());
  image.record_count = next - 1;
  return true;
}

bool WriteDictionaryFiles(std::string_view base_path, const DictionaryImage& image, std::string& error) {
  for (const auto& [extension, bytes] : {std::pair{".DIC", &image.index}, std::pair{".DDB", &image.records}}) {
    std::string path = std::string(base_path) + extension;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    if (!file.good()) {
      error = "cannot write " + path;
      return false;
    }
  }
  return true;
}

}  // namespace karavel
