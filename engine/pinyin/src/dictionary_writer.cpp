/*
 * Turns a word list into five files: the scrambled readings and, for each reading direction, a
 * dictionary of sibling runs with an index by first character. WritePinyinDictionaries checks and
 * merges all words before it opens a file, then fills a forward and a backward trie whose values
 * are byte offsets into the readings. WriteDirection flattens each trie through RecordLayout and
 * writes it. Errors come back as text, an empty string meaning success.
 */
#include "karavel/engine/pinyin/dictionary_writer.h"

#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/platform/bounded_field.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>

namespace karavel::pinyin {
namespace {

// A character trie of the word list, in one reading direction.
struct TrieNode {
  bool isWord = false;
  // Byte offset of the word's record in the readings file; it has a meaning only while isWord is
  // true.
  std::uint32_t value = 0;
  std::map<std::uint16_t, std::unique_ptr<TrieNode>> children;  // sorted by code
};

// Pairs bytes as lead and trail, so 0xB0 0xA1 becomes 0xB0A1. It needs text of two-byte characters
// only, which CheckWord has made sure of; an odd last byte would be dropped.
std::vector<std::uint16_t> CharCodes(const std::string& text) {
  std::vector<std::uint16_t> codes;
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    codes.push_back(static_cast<std::uint16_t>((static_cast<unsigned char>(text[i]) << 8) |
                                               static_cast<unsigned char>(text[i + 1])));
  }
  return codes;
}

void AddWord(TrieNode& root, const std::vector<std::uint16_t>& codes, std::uint32_t value) {
  TrieNode* node = &root;
  for (std::uint16_t code : codes) {
    auto& child = node->children[code];
    if (!child) child = std::make_unique<TrieNode>();
    node = child.get();
  }
  node->isWord = true;
  node->value = value;
}

class RecordLayout {
 public:
  // Lays out the child run of `node` (a code-0 record first when the node is a word) and,
  // recursively, the runs below it; returns the index of the run's first record.
  std::uint32_t PlaceRun(const TrieNode& node) {
    std::uint32_t start = static_cast<std::uint32_t>(records_.size());
    std::size_t count = node.children.size() + (node.isWord ? 1 : 0);
    // The whole run is reserved before any recursion, so siblings stay adjacent and deeper runs
    // land behind them. With AB, ABC and AD, the run after A takes records 0 and 1 for B and D,
    // B's own run takes 2 and 3, and record 0 holds the value 2.
    records_.resize(records_.size() + count);
    std::size_t at = start;
    if (node.isWord) records_[at++] = {0, kWordEndsHere, node.value};
    for (const auto& [code, child] : node.children) {
      WordRecord record{code, 0, 0};
      if (child->children.empty()) {
        record.flags = kWordEndsHere;
        record.value = child->value;
      } else {
        record.value = PlaceRun(*child);
      }
      // Stored by index after the recursion, since PlaceRun may have reallocated records_ and an
      // earlier reference would dangle.
      records_[at++] = record;
    }
    // Needs a count of at least 1, so PlaceRun is called only for nodes with children.
    records_[start + count - 1].flags |= kLastSibling;
    return start;
  }
  const std::vector<WordRecord>& Records() const { return records_; }

 private:
  std::vector<WordRecord> records_;
};

template <typename Bytes>
void Put(std::ofstream& out, const Bytes& bytes) {
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::string WriteDirection(const TrieNode& root, const std::filesystem::path& dictionaryPath,
                           const std::filesystem::path& indexPath) {
  if (root.children.size() > kMaxIndexEntries) return "more first characters than the index holds";
  RecordLayout layout;
  std::vector<IndexEntry> index;
  for (const auto& [code, node] : root.children) {
    // A first character with nothing after it needs no run: the count 0 marks the value as a
    // reading offset instead of a record index.
    if (node->children.empty()) {
      index.push_back({code, 0, node->value});
    } else {
      std::size_t count = node->children.size() + (node->isWord ? 1 : 0);
      // The count has to fit the entry's 16 bits and includes the code-0 record of a first
      // character that is itself a word.
      if (count > 0xFFFF) return "too many words after one first character";
      index.push_back({code, static_cast<std::uint16_t>(count), layout.PlaceRun(*node)});
    }
  }
  std::ofstream dictionary(dictionaryPath, std::ios::binary | std::ios::trunc);
  std::ofstream indexFile(indexPath, std::ios::binary | std::ios::trunc);
  if (!dictionary || !indexFile) return "cannot write " + dictionaryPath.string();
  for (const WordRecord& record : layout.Records()) Put(dictionary, EncodeWordRecord(record));
  for (const IndexEntry& entry : index) Put(indexFile, EncodeIndexEntry(entry));
  return dictionary && indexFile ? "" : "write failed: " + dictionaryPath.string();
}

std::string CheckWord(const DictionaryWord& word) {
  if (word.text.empty() || word.text.size() > kMaxWordBytes) return "bad word length";
  if (WholeCharPrefix(ByteCode::Qx, word.text, word.text.size()) != word.text.size()) {
    return "broken character in a word";
  }
  for (std::size_t i = 0; i < word.text.size(); i += 2) {
    if (!IsDoubleByteLead(ByteCode::Qx, static_cast<unsigned char>(word.text[i]))) {
      return "a word holds a single-byte character";
    }
  }
  // The explicit length 3 keeps the leading NUL in the search set. The size test counts the
  // backslash added before writing and leaves at least one byte of the record over.
  if (word.reading.find_first_of(std::string("\0\r\n", 3)) != std::string::npos ||
      word.reading.size() + 1 >= kReadingRecordSize) {
    return "bad reading";
  }
  return "";
}

}  // namespace

std::string WritePinyinDictionaries(const std::vector<DictionaryWord>& words,
                                    const std::filesystem::path& folder) {
  // One record per distinct word, in order of first appearance, holding its last reading.
  std::map<std::string, std::size_t> slotOf;
  std::vector<DictionaryWord> distinct;
  for (const DictionaryWord& word : words) {
    if (std::string problem = CheckWord(word); !problem.empty()) {
      return problem + ": " + word.reading;
    }
    auto [it, added] = slotOf.try_emplace(word.text, distinct.size());
    if (added) {
      distinct.push_back(word);
    } else {
      distinct[it->second].reading = word.reading;
    }
  }
  TrieNode forward;
  TrieNode backward;
  std::ofstream readings(folder / kReadingFile, std::ios::binary | std::ios::trunc);
  if (!readings) return "cannot write " + (folder / kReadingFile).string();
  for (std::size_t i = 0; i < distinct.size(); ++i) {
    // The first distinct word gets value 0, which Segmenter::LookupWordLength accepts only for
    // words_.firstHanzi.
    std::uint32_t value = static_cast<std::uint32_t>(i * kReadingRecordSize);
    std::vector<std::uint16_t> codes = CharCodes(distinct[i].text);
    AddWord(forward, codes, value);
    // Whole character codes are reversed, not bytes, to match the text ReverseChars gives the
    // backward pass. Both tries point at the same reading record.
    std::reverse(codes.begin(), codes.end());
    AddWord(backward, codes, value);
    Put(readings, ScramblePinyinRecord("\\" + distinct[i].reading, value));
  }
  if (!readings) return "write failed: " + (folder / kReadingFile).string();
  std::string problem = WriteDirection(forward, folder / kForwardDictionaryFile,
                                       folder / kForwardIndexFile);
  if (problem.empty()) {
    problem = WriteDirection(backward, folder / kBackwardDictionaryFile, folder / kBackwardIndexFile);
  }
  return problem;
}

}  // namespace karavel::pinyin
