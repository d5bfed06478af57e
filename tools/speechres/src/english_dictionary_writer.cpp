/*
 * Turns a text list of English words, with their phones and stressed syllables, into the bytes of
 * a compact lookup dictionary. The readers parse and range-check each line into an entry; the
 * writer then sorts the entries, drops repeated words and builds a trie. The trie consumes leading
 * letters through 27-slot nodes until the words left under a letter fit one list. In a list each
 * entry is a run of 16-bit words with its remaining letters, stresses and phones. That packing has
 * no checks of its own and relies on the ranges enforced while reading.
 */
#include "karavel/speechres/english_dictionary_writer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "karavel/speech/chinese_inventory.h"
#include "karavel/speechres/container.h"

namespace karavel::speechres {
namespace {

constexpr std::uint32_t kNothing = 0xFFFFFFFF;
// The length of a list shares a 32-bit trie entry with its start and gets 11 bits, hence at most
// 2047 words.
constexpr std::size_t kMaxListWords = 0x7FF;
// The head word of an entry keeps the number of remaining letters in four bits.
constexpr std::size_t kMaxRemaining = 15;
constexpr std::size_t kMaxPhones = 16;

speech::PhoneId EnglishPhone(const std::string& name) {
  for (speech::PhoneId id = speech::kFirstEnglishPhone; id <= speech::kLastEnglishPhone; ++id) {
    if (speech::PhoneName(id) == name) return id;
  }
  throw ManifestError("no English phone " + name);
}

// The u16 words of one entry with `remaining` letters left after the trie.
std::vector<std::uint16_t> EncodeEntry(const EnglishWordEntry& e, std::string_view remaining) {
  std::vector<std::uint16_t> out;
  const std::size_t r = remaining.size();
  auto letter = [&](std::size_t i) { return static_cast<std::uint16_t>(remaining[i] - 'a'); };
  // Bit 15 stays clear in the head and is set in every later word of the entry, so a clear top bit
  // marks where an entry begins.
  std::uint16_t head = static_cast<std::uint16_t>(r << 10 | (e.second_primary ? 0x4000 : 0));
  if (r == 1) head |= letter(0);
  if (r >= 2) head |= static_cast<std::uint16_t>(letter(0) << 5 | letter(1));
  out.push_back(head);
  for (std::size_t i = 2; i < r; i += 3) {
    std::uint16_t w = 0x8000;
    const std::size_t take = std::min<std::size_t>(3, r - i);
    // Letters take five bits each with the last one lowest, so a short final word is
    // right-aligned. Six letters split into two in the head, three in the next word and one in
    // bits 0 to 4 of the last.
    for (std::size_t k = 0; k < take; ++k) w |= static_cast<std::uint16_t>(letter(i + k) << (5 * (take - 1 - k)));
    out.push_back(w);
  }
  // The phone count is stored less one so that 16 fits in four bits. Five phones with primary 1
  // and second 0 give 0xA008.
  out.push_back(static_cast<std::uint16_t>(0x8000 | (e.phones.size() - 1) << 11 | e.primary << 3 | e.second));
  std::uint32_t bits = 0;
  int held = 0;
  for (std::uint8_t phone : e.phones) {
    // Phones are packed six bits each, high bits first. Three phones make 18 bits: one full word
    // of 15, and 3 left over that are shifted up by 12 after the loop. Bits already written stay
    // above the held ones and are masked off.
    bits = bits << 6 | (phone - speech::kFirstEnglishPhone);
    held += 6;
    while (held >= 15) {
      out.push_back(static_cast<std::uint16_t>(0x8000 | ((bits >> (held - 15)) & 0x7FFF)));
      held -= 15;
    }
  }
  if (held > 0) out.push_back(static_cast<std::uint16_t>(0x8000 | ((bits << (15 - held)) & 0x7FFF)));
  return out;
}

class TrieWriter {
 public:
  explicit TrieWriter(const std::vector<EnglishWordEntry>& words) : words_(words) {
    table_.assign(1, kNothing);   // entry 0 is never used: the root's base is 1
    std::vector<std::size_t> all(words.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
    // The root is a node even for an empty list; the table then has 28 entries, all kNothing.
    Node(all, 0);
  }
  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    auto put32 = [&](std::uint32_t v) {
      for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
    };
    // The table's entry count comes first, since the lists follow the table directly and their
    // start depends on it.
    put32(static_cast<std::uint32_t>(table_.size()));
    for (std::uint32_t e : table_) put32(e);
    for (std::uint16_t w : lists_) {
      out.push_back(static_cast<std::uint8_t>(w));
      out.push_back(static_cast<std::uint8_t>(w >> 8));
    }
    return out;
  }

 private:
  // A node for the words (indexes) sharing `depth` letters; returns its base.
  std::uint32_t Node(const std::vector<std::size_t>& group, std::size_t depth) {
    const auto base = static_cast<std::uint32_t>(table_.size());
    // Slot 0 is for words that end at this node, slots 1 to 26 for the next letter a to z.
    table_.resize(table_.size() + 27, kNothing);
    std::map<char, std::vector<std::size_t>> by_letter;
    std::vector<std::size_t> ending;
    for (std::size_t i : group) {
      if (words_[i].word.size() == depth) {
        ending.push_back(i);
      } else {
        by_letter[words_[i].word[depth]].push_back(i);
      }
    }
    if (!ending.empty()) table_[base] = List(ending, depth);
    for (const auto& [letter, members] : by_letter) {
      // Child may grow and move the table. The right side of an assignment is evaluated before the
      // left, so the slot is looked up after that growth.
      table_[base + 1 + (letter - 'a')] = Child(members, depth + 1);
    }
    return base;
  }
  std::uint32_t Child(const std::vector<std::size_t>& group, std::size_t depth) {
    std::size_t size = 0;
    bool fits = true;
    for (std::size_t i : group) {
      // The group shares `depth` letters, so no word is shorter than that and the subtraction
      // cannot wrap.
      fits = fits && words_[i].word.size() - depth <= kMaxRemaining;
      size += EncodeEntry(words_[i], std::string_view(words_[i].word).substr(depth)).size();
    }
    if (fits && size <= kMaxListWords) return List(group, depth);
    // A node's base is shifted by five, while a list sets bit 31, which tells the two kinds of
    // entry apart.
    return Node(group, depth) << 5;
  }
  std::uint32_t List(std::vector<std::size_t> group, std::size_t depth) {
    std::sort(group.begin(), group.end(), [&](std::size_t a, std::size_t b) {
      return words_[a].word.substr(depth) < words_[b].word.substr(depth);
    });
    const auto start = static_cast<std::uint32_t>(lists_.size());
    for (std::size_t i : group) {
      const auto words = EncodeEntry(words_[i], std::string_view(words_[i].word).substr(depth));
      lists_.insert(lists_.end(), words.begin(), words.end());
    }
    const auto length = static_cast<std::uint32_t>(lists_.size() - start);
    if (length > kMaxListWords || start >= (1u << 20)) throw ManifestError("English dictionary too large");
    // Start 5 with length 12 gives 0x8000280C.
    return 0x80000000u | start << 11 | length;
  }

  // Held by reference, so the word list must outlive the writer.
  const std::vector<EnglishWordEntry>& words_;
  std::vector<std::uint32_t> table_;
  std::vector<std::uint16_t> lists_;
};

}  // namespace

std::vector<EnglishWordEntry> ReadEnglishWords(std::string_view source) {
  std::vector<EnglishWordEntry> words;
  std::istringstream in{std::string(source)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    EnglishWordEntry e;
    if (!(fields >> e.word)) continue;
    const auto fail = [&](const std::string& why) {
      throw ManifestError("line " + std::to_string(number) + ": " + e.word + ": " + why);
    };
    for (char& c : e.word) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c | 0x20);
      if (c < 'a' || c > 'z') fail("a word is letters a-z");
    }
    std::string item;
    while (fields >> item && item != "/") e.phones.push_back(EnglishPhone(item));
    // Also reached when the line ran out of fields, because the last item read is then not a
    // slash.
    if (item != "/") fail("expected / and the stressed syllables");
    unsigned primary = 0;
    if (!(fields >> primary) || primary > 7) fail("primary stress is a syllable 0-7");
    e.primary = static_cast<std::uint8_t>(primary);
    if (fields >> item) {
      // A trailing star marks the second stress as a primary one; it is removed before the number
      // is read.
      e.second_primary = item.back() == '*';
      if (e.second_primary) item.pop_back();
      const int second = std::stoi(item);
      if (second < 0 || second > 7) fail("a second stress is a syllable 0-7");
      e.second = static_cast<std::uint8_t>(second);
    }
    if (e.phones.empty() || e.phones.size() > kMaxPhones) fail("1 to 16 phones");
    words.push_back(std::move(e));
  }
  return words;
}

std::vector<EnglishWordEntry> ReadEnglishWordFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ManifestError("cannot read " + path.string());
  std::ostringstream text;
  // Streaming an empty file sets the fail bit of `text`, but its string stays empty and the result
  // is an empty list.
  text << in.rdbuf();
  return ReadEnglishWords(text.str());
}

std::vector<std::uint8_t> WriteEnglishDictionary(std::vector<EnglishWordEntry> words) {
  // Sorting brings equal words together, which unique needs to drop the repeats.
  std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.word < b.word; });
  words.erase(std::unique(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.word == b.word; }),
              words.end());
  return TrieWriter(words).Bytes();
}

}  // namespace karavel::speechres
