// Writers of the phrasing modules: the break tree and the phrase-length costs (the formats are
// described in speech/src/chinese_phrasing.cpp).
#include <map>
#include <sstream>

#include "karavel/speechres/front_end_rules.h"

namespace karavel::speechres {
namespace {

void PutU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& out, std::uint32_t v) {
  PutU16(out, static_cast<std::uint16_t>(v));
  PutU16(out, static_cast<std::uint16_t>(v >> 16));
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The value starts at -1 and used drops to 0 when stol throws, so a failed parse and trailing
// characters end in the same error as a number out of range.
long Number(const std::string& word, long high) {
  std::size_t used = 0;
  long value = -1;
  try {
    value = std::stol(word, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != word.size() || value < 0 || value > high) {
    throw ManifestError("not a number from 0 to " + std::to_string(high) + ": " + word);
  }
  return value;
}

// Lines without comments, split into words, with their numbers in faults.
template <class Handle>
void ForEachLineWords(std::string_view source, Handle handle) {
  std::istringstream in{std::string(source)};
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    // Without a # find gives npos, and substr then keeps the whole line.
    const std::vector<std::string> words = Words(line.substr(0, line.find('#')));
    if (words.empty()) continue;
    try {
      handle(words);
    } catch (const ManifestError& e) {
      // Adds the line number to faults raised by the handler. Checks made after all lines are read
      // report without one.
      throw ManifestError("line " + std::to_string(number) + ": " + e.what());
    }
  }
}

// Type 0 is a leaf, with cost and weight; 1 is a choose and 2 a split, with a feature and
// children. The children stay names until each node has its offset, the byte position in the
// output.
struct TreeNode {
  std::uint8_t type = 0;
  std::uint8_t feature = 0;
  std::uint8_t threshold = 0;
  std::uint16_t cost = 0, weight = 0;
  std::vector<std::string> children;
  std::uint32_t offset = 0;
};

}  // namespace

// Works in three passes: parse the nodes, give out offsets in source order, then write. A child
// may therefore be named before the line that defines it. The first node is the root, at offset 0.
Bytes WritePhraseTree(std::string_view source) {
  std::vector<std::string> order;
  std::map<std::string, TreeNode> nodes;
  ForEachLineWords(source, [&](const std::vector<std::string>& w) {
    if (w.size() < 2) throw ManifestError("a node is <name> leaf|split|choose ...");
    TreeNode node;
    if (w[1] == "leaf" && w.size() == 4) {
      node.cost = static_cast<std::uint16_t>(Number(w[2], 0xFFFF));
      node.weight = static_cast<std::uint16_t>(Number(w[3], 0xFFFF));
    } else if (w[1] == "split" && w.size() == 6) {
      node.type = 2;
      node.feature = static_cast<std::uint8_t>(Number(w[2], 14));
      node.threshold = static_cast<std::uint8_t>(Number(w[3], 255));
      node.children = {w[4], w[5]};
    } else if (w[1] == "choose" && w.size() >= 4 && w.size() <= 3 + 255) {
      node.type = 1;
      node.feature = static_cast<std::uint8_t>(Number(w[2], 14));
      node.children.assign(w.begin() + 3, w.end());
    } else {
      throw ManifestError("not <name> leaf <cost> <weight>, split <feature> <threshold> <low> <high> or choose <feature> <children>");
    }
    if (!nodes.emplace(w[0], node).second) throw ManifestError("a node is named twice: " + w[0]);
    order.push_back(w[0]);
  });
  if (order.empty()) throw ManifestError("the break tree has no node");
  std::uint32_t at = 0;
  for (const std::string& name : order) {
    TreeNode& node = nodes[name];
    node.offset = at;
    // Must match the bytes written below: six for a node and two for each child. A split at 0
    // takes 10 bytes, so the next node starts at 10, and if that is a leaf, the one after it at
    // 16.
    at += 6 + 2 * static_cast<std::uint32_t>(node.children.size());
  }
  // Child offsets are stored in 16 bits.
  if (at > 0xFFFF) throw ManifestError("the break tree passes 64 KB");
  Bytes out;
  for (const std::string& name : order) {
    const TreeNode& node = nodes[name];
    if (node.type == 0) {
      out.push_back(0);
      out.push_back(0);
      PutU16(out, node.cost);
      PutU16(out, node.weight);
      continue;
    }
    // Feature and threshold are each followed by a zero byte. In a choose node the threshold is 0.
    out.insert(out.end(), {node.type, static_cast<std::uint8_t>(node.children.size()), node.feature, 0, node.threshold, 0});
    for (const std::string& child : node.children) {
      const auto it = nodes.find(child);
      if (it == nodes.end()) throw ManifestError("no node named " + child);
      // Only the first node has offset 0, so this test finds the root without comparing names.
      if (it->second.offset == 0) throw ManifestError("the root cannot be a child: " + child);
      PutU16(out, static_cast<std::uint16_t>(it->second.offset));
    }
  }
  return out;
}

// Needs one cost for each length from 1 to 14, in any order, and works out the tables for one, two
// and three lengths in a row from them.
Bytes WritePhraseCosts(std::string_view source) {
  constexpr std::size_t kLengths = 14, kShort = 11;
  // -1 marks a length not yet given, which serves to find both repeats and gaps.
  std::vector<long> cost(kLengths + 1, -1);
  ForEachLineWords(source, [&](const std::vector<std::string>& w) {
    if (w[0] != "length" || w.size() != 3) throw ManifestError("not length <syllables> <cost>");
    const auto n = static_cast<std::size_t>(Number(w[1], kLengths));
    if (n == 0 || cost[n] >= 0) throw ManifestError("a length from 1 to 14, each once: " + w[1]);
    cost[n] = Number(w[2], 0xFFFF);
  });
  for (std::size_t n = 1; n <= kLengths; ++n) {
    if (cost[n] < 0) throw ManifestError("no cost for the length " + std::to_string(n));
  }
  // Sums stop at FFFEh, so they fit 16 bits and do not reach FFFFh: 40000 + 30000 gives 65534.
  auto sum = [](long total) { return static_cast<std::uint16_t>(std::min(total, 0xFFFEL)); };
  Bytes one, two, three;
  for (std::size_t a = 1; a <= kLengths; ++a) PutU16(one, static_cast<std::uint16_t>(cost[a]));
  // Pairs and triples cover lengths 1 to 11 only. The last length varies fastest, so the pair (a,
  // b) is entry (a - 1) * 11 + (b - 1).
  for (std::size_t a = 1; a <= kShort; ++a) {
    for (std::size_t b = 1; b <= kShort; ++b) {
      PutU16(two, sum(cost[a] + cost[b]));
      for (std::size_t c = 1; c <= kShort; ++c) PutU16(three, sum(cost[a] + cost[b] + cost[c]));
    }
  }
  // 32 zero bytes and three 32-bit offsets come before the tables, so they start at 44, 72 (after
  // 14 entries of two bytes) and 314 (after 121 more).
  Bytes out(32, 0);
  const std::uint32_t first = 32 + 12;
  PutU32(out, first);
  PutU32(out, first + static_cast<std::uint32_t>(one.size()));
  PutU32(out, first + static_cast<std::uint32_t>(one.size() + two.size()));
  out.insert(out.end(), one.begin(), one.end());
  out.insert(out.end(), two.begin(), two.end());
  out.insert(out.end(), three.begin(), three.end());
  return out;
}

}  // namespace karavel::speechres
