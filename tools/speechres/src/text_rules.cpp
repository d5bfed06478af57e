/*
 * Assembles text rules, one node per line with two spaces of indent per level, into a compact byte
 * program. AssembleTextRules builds a tree of RuleNode objects line by line, with WordReader
 * handing out the words of each line, and passes the roots to Layout. Layout goes over the tree
 * twice: first it gives each node an offset, then it writes the nodes and appends their patterns
 * and actions behind them. A mistake in a line raises ManifestError, which gains the line number
 * and then the file name on its way out.
 */
#include "karavel/speechres/text_rules.h"

#include <charconv>
#include <deque>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

namespace karavel::speechres {
namespace {

// One rule line, parsed but not yet encoded. token, test and op each get four bits in the output,
// so they must stay at 15 or below; offset is filled in by Layout::Write.
struct RuleNode {
  std::uint8_t token = 0;   // index + 1
  std::uint8_t test = 0;
  std::uint8_t op = 0;
  bool has_operand = false;
  std::uint16_t operand = 0;
  Bytes pattern;            // for the pattern tests; its offset becomes the operand
  bool has_action = false;
  std::uint8_t priority = 0;
  Bytes action;
  std::vector<std::unique_ptr<RuleNode>> children;
  std::uint32_t offset = 0;

  // Must agree with what WriteNode emits, since offsets are dealt out from it before a node is
  // written. A node with an operand and an action but no children takes 3 + 2 + 3 = 8 bytes.
  std::uint32_t Size() const { return 3 + (children.empty() ? 0 : 3) + (has_operand ? 2 : 0) + (has_action ? 3 : 0); }
};

// Accepts the word only if from_chars consumes it whole, so a sign, trailing text or a 0x prefix
// is refused, as is a value too big for 32 bits.
std::uint32_t Number(std::string_view word, std::uint32_t limit, int base = 10) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  if (word.empty() || ec != std::errc{} || end != word.data() + word.size() || value > limit) {
    throw ManifestError("not a number up to " + std::to_string(limit) + ": " + std::string(word));
  }
  return value;
}

const std::map<std::string_view, std::uint8_t> kSimpleTests = {
    {"any", 0}, {"digits", 1}, {"symbol", 2}, {"letters", 3}, {"hanzi", 4}, {"number", 5}, {"month", 6}, {"unit", 7}};
const std::map<std::string_view, std::uint8_t> kPatternTests = {
    {"whole", 8}, {"prefix", 9}, {"upper", 10}, {"first", 11}, {"last", 12}};
const std::map<std::string_view, std::uint8_t> kPatternOps = {
    {"inside", 1}, {"contains", 2}, {"eq", 3}, {"anyof", 7}, {"ne", 8}, {"noneof", 15}};
// Kept apart from kPatternOps because the same word can encode differently: eq is 3 on a pattern
// but 6 on a number.
const std::map<std::string_view, std::uint8_t> kNumberOps = {{"lt", 4}, {"gt", 5}, {"eq", 6}, {"ne", 8}};
const std::map<std::string_view, std::uint8_t> kTokenOpcodes = {
    {"chinese", 0}, {"english", 2}, {"digits", 4}, {"digits2", 5}, {"number", 6}, {"symbol", 8}, {"zeroled", 12}};

std::uint8_t Op(const std::string& word, const std::map<std::string_view, std::uint8_t>& ops) {
  if (word.rfind("op", 0) == 0 && word.size() > 2) return static_cast<std::uint8_t>(Number(word.substr(2), 15));
  const auto it = ops.find(word);
  if (it == ops.end()) throw ManifestError("unknown operation: " + word);
  return it->second;
}

class WordReader {
 public:
  explicit WordReader(std::vector<std::string> words) : words_(std::move(words)) {}
  bool Done() const { return at_ >= words_.size(); }
  const std::string& Peek() const { return words_[at_]; }
  const std::string& Next() {
    if (Done()) throw ManifestError("line ends too early");
    return words_[at_++];
  }

 private:
  std::vector<std::string> words_;
  std::size_t at_ = 0;
};

void AppendGb(Bytes& out, const std::string& utf8) {
  const std::string gb = Utf8ToGbk(utf8);
  out.insert(out.end(), gb.begin(), gb.end());
}

// The opcode fills the upper four bits and n the lower four: opcode 7 with 3 gives 0x73. A larger
// n would spill into the opcode.
std::uint8_t Instruction(std::uint8_t opcode, std::uint32_t n) {
  if (n > 15) throw ManifestError("argument above 15");
  return static_cast<std::uint8_t>(opcode << 4 | n);
}

// One action instruction from its words.
void AssembleInstruction(const std::vector<std::string>& w, Bytes& out) {
  const std::string& name = w[0];
  auto arg = [&](std::size_t i) { return i < w.size() ? Number(w[i], 255) : throw ManifestError(name + " lacks a value"); };
  if (auto it = kTokenOpcodes.find(name); it != kTokenOpcodes.end()) {
    out.push_back(Instruction(it->second, arg(1)));
  } else if (name == "replacement") {
    out.push_back(Instruction(10, 0));
  } else if (name == "say" || name == "sym" || name == "spell") {
    if (w.size() != 2) throw ManifestError(name + " takes one text");
    Bytes text;
    AppendGb(text, w[1]);
    const bool gb = name != "spell";
    if (gb && text.size() % 2) throw ManifestError(name + " takes double-byte characters only");
    // say and sym count characters of two bytes, spell counts bytes. Two Chinese characters under
    // say give 0x12 and then four bytes of text.
    out.push_back(Instruction(name == "say" ? 1 : name == "sym" ? 9 : 3, gb ? text.size() / 2 : text.size()));
    out.insert(out.end(), text.begin(), text.end());
  } else if (name == "join") {
    out.push_back(Instruction(7, w.size() - 1));
    for (std::size_t i = 1; i < w.size(); ++i) out.push_back(static_cast<std::uint8_t>(Number(w[i], 15)));
  } else if (name == "tail") {
    out.push_back(Instruction(11, arg(1)));
    out.push_back(static_cast<std::uint8_t>(arg(2)));
  } else if (name == "raw") {
    for (std::size_t i = 1; i < w.size(); ++i) out.push_back(static_cast<std::uint8_t>(Number(w[i], 255, 16)));
  } else {
    throw ManifestError("unknown action: " + name);
  }
}

// Instructions are separated by a semicolon that stands alone or ends a word. flush hands the
// words gathered so far to AssembleInstruction and does nothing when there are none.
Bytes AssembleAction(WordReader& r) {
  Bytes out;
  std::vector<std::string> current;
  auto flush = [&] {
    if (!current.empty()) AssembleInstruction(current, out);
    current.clear();
  };
  while (!r.Done()) {
    std::string word = r.Next();
    const bool ends = word.size() > 1 && word.back() == ';';
    if (ends) word.pop_back();
    if (word == ";") {
      flush();
      continue;
    }
    current.push_back(word);
    if (ends) flush();
  }
  flush();
  // Layout::Place puts a one-byte count before the action, hence the limit of 255.
  if (out.empty() || out.size() > 255) throw ManifestError("an action holds 1 to 255 bytes");
  return out;
}

std::unique_ptr<RuleNode> AssembleNode(WordReader& r) {
  auto node = std::make_unique<RuleNode>();
  const std::string& token = r.Next();
  if (token.size() < 2 || token[0] != 't') throw ManifestError("expected t<index>: " + token);
  // Stored one higher: t0 becomes 1 and t14 becomes 15, the largest value four bits hold.
  node->token = static_cast<std::uint8_t>(Number(token.substr(1), 14) + 1);
  const std::string test = r.Next();
  if (auto it = kSimpleTests.find(test); it != kSimpleTests.end()) {
    node->test = it->second;
  } else if (test.rfind("test", 0) == 0 && test.size() > 4) {
    node->test = static_cast<std::uint8_t>(Number(test.substr(4), 15));
  } else if (auto pt = kPatternTests.find(test); pt != kPatternTests.end()) {
    node->test = pt->second;
    node->op = Op(r.Next(), kPatternOps);
    // first and last carry a number ahead of the text, as the pattern's first byte; it counts
    // toward the 255.
    if (node->test >= 11) node->pattern.push_back(static_cast<std::uint8_t>(Number(r.Next(), 255)));
    AppendGb(node->pattern, r.Next());
    if (node->pattern.size() > 255) throw ManifestError("a pattern holds at most 255 bytes");
    node->has_operand = true;
  } else if (test == "length" || test == "value") {
    node->test = test == "length" ? 13 : 14;
    node->op = Op(r.Next(), kNumberOps);
    node->operand = static_cast<std::uint16_t>(Number(r.Next(), 0xFFFF));
    node->has_operand = true;
  } else {
    throw ManifestError("unknown test: " + test);
  }
  if (r.Done()) return node;
  if (r.Next() != "=>") throw ManifestError("expected =>");
  node->priority = static_cast<std::uint8_t>(Number(r.Next(), 255));
  if (node->priority == 0) throw ManifestError("priorities run from 1 to 255");
  node->has_action = true;
  node->action = AssembleAction(r);
  return node;
}

class Layout {
 public:
  Bytes Write(const std::vector<std::unique_ptr<RuleNode>>& roots) {
    if (roots.size() > 255) throw ManifestError("at most 255 roots");
    // Nodes first, breadth first: the roots one after another, then each node's children as a block.
    std::uint32_t end = 5;
    // Each entry is one group of siblings. Placing whole groups keeps siblings adjacent, so a
    // parent needs just a count and the offset of its first child.
    std::deque<const std::vector<std::unique_ptr<RuleNode>>*> blocks{&roots};
    std::vector<RuleNode*> order;
    while (!blocks.empty()) {
      for (const auto& n : *blocks.front()) {
        n->offset = end;
        end += n->Size();
        order.push_back(n.get());
        if (!n->children.empty()) blocks.push_back(&n->children);
      }
      blocks.pop_front();
    }
    // resize fills with zeros, which remain in the bytes that are not written later: the first
    // four and the third of each node.
    data_.resize(end);
    data_[4] = static_cast<std::uint8_t>(roots.size());
    // Runs once the offsets are complete, since a parent writes the offset of a child placed after
    // it. Strings are appended meanwhile and data_ may move, so WriteNode works with indexes, not
    // pointers.
    for (RuleNode* n : order) WriteNode(*n);
    // Put16 drops higher bits silently; this check catches child offsets that did not fit.
    if (data_.size() > 0x10000) throw ManifestError("the program outgrows its 16-bit offsets");
    return data_;
  }

 private:
  // A counted byte string at the end (shared when the same one was placed before).
  std::uint16_t Place(const Bytes& bytes) {
    // A new string gets the current end of data_ as its offset. Patterns and actions share one
    // map, so equal bytes are stored once for both.
    auto [it, added] = placed_.try_emplace(bytes, static_cast<std::uint32_t>(data_.size()));
    if (added) {
      data_.push_back(static_cast<std::uint8_t>(bytes.size()));
      data_.insert(data_.end(), bytes.begin(), bytes.end());
    }
    if (it->second > 0xFFFF) throw ManifestError("the program outgrows its 16-bit offsets");
    return static_cast<std::uint16_t>(it->second);
  }

  void Put16(std::uint32_t at, std::uint32_t v) {
    data_[at] = static_cast<std::uint8_t>(v);
    data_[at + 1] = static_cast<std::uint8_t>(v >> 8);
  }

  void WriteNode(RuleNode& n) {
    std::uint32_t at = n.offset;
    data_[at] = static_cast<std::uint8_t>(n.token << 4 | n.test);
    // Flags in the lower half are 8 for children, 4 for an operand and 2 for an action. A node
    // with op lt and nothing but its operand gives 0x44.
    data_[at + 1] = static_cast<std::uint8_t>(n.op << 4 | (n.children.empty() ? 0 : 8) | (n.has_operand ? 4 : 0) |
                                              (n.has_action ? 2 : 0));
    at += 3;
    if (!n.children.empty()) {
      if (n.children.size() > 255) throw ManifestError("at most 255 children");
      data_[at] = static_cast<std::uint8_t>(n.children.size());
      Put16(at + 1, n.children.front()->offset);
      at += 3;
    }
    if (n.has_operand) {
      // For tests 8 to 12 the operand is the offset of the pattern, otherwise the number itself.
      Put16(at, n.test >= 8 && n.test <= 12 ? Place(n.pattern) : n.operand);
      at += 2;
    }
    if (n.has_action) {
      data_[at] = n.priority;
      Put16(at + 1, Place(n.action));
    }
  }

  // The map only finds a byte string placed before, in any order. Compared as text: with
  // std::vector's own ordering GCC 12 at -O3 gives the memcmp inside it a length bound above the
  // largest object and warns of an over-read that cannot happen.
  struct ByteOrder {
    bool operator()(const Bytes& a, const Bytes& b) const { return AsText(a) < AsText(b); }
    static std::string_view AsText(const Bytes& b) {
      return {reinterpret_cast<const char*>(b.data()), b.size()};
    }
  };

  Bytes data_;
  std::map<Bytes, std::uint32_t, ByteOrder> placed_;
};

}  // namespace

Bytes AssembleTextRules(std::string_view source) {
  std::vector<std::unique_ptr<RuleNode>> roots;
  std::vector<RuleNode*> path;  // the last node of each level
  int number = 0;
  std::size_t start = 0;
  while (start <= source.size()) {
    const std::size_t end = std::min(source.find('\n', start), source.size());
    const std::string_view line = source.substr(start, end - start);
    ++number;
    start = end + 1;
    try {
      auto words = SplitManifestLine(line);
      if (words.empty()) continue;
      const std::size_t indent = line.find_first_not_of(' ');
      if (indent % 2) throw ManifestError("indent by two spaces per level");
      const std::size_t depth = indent / 2;
      if (depth > path.size()) throw ManifestError("a child needs a node one level up");
      WordReader reader(std::move(words));
      auto node = AssembleNode(reader);
      // Drops the nodes of this level and deeper. After lines at depths 0, 1 and 2, a line at
      // depth 1 keeps just the root, which becomes its parent.
      path.resize(depth);
      // Taken before the move below; the node keeps its address when ownership passes to its
      // parent.
      path.push_back(node.get());
      (depth == 0 ? roots : path[depth - 1]->children).push_back(std::move(node));
    } catch (const ManifestError& e) {
      throw ManifestError("line " + std::to_string(number) + ": " + e.what());
    }
  }
  // Limits of the whole program are checked here, outside the loop, so their messages carry no
  // line number.
  return Layout().Write(roots);
}

Bytes WriteTextRules(const std::vector<std::string>& words, const std::filesystem::path& base) {
  if (words.size() != 1) throw ManifestError("textrules takes one file");
  const std::filesystem::path path = base / words[0];
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ManifestError("cannot read " + path.string());
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    return AssembleTextRules(text);
  } catch (const ManifestError& e) {
    throw ManifestError(path.filename().string() + " " + e.what());
  }
}

}  // namespace karavel::speechres
