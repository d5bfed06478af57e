/*
 * Compiles text rules for English letter-to-sound conversion and for stress into byte-coded
 * decision trees. Each line is parsed into a rule, a list of tests that must all hold and an
 * output, and the rules keep their source order because the first match wins. Letter rules give
 * one tree for each letter and stress rules a single tree, all reached through a table of offsets
 * at the front. The parsed letter rules can also be run directly on a word, without the trees,
 * which gives the phones as text.
 */
#include "karavel/speechres/english_lts_writer.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>

#include "karavel/speech/chinese_english.h"
#include "karavel/speech/chinese_inventory.h"
#include "karavel/speechres/container.h"

namespace karavel::speechres {
namespace {

// Holds when the numbered feature equals one of the values.
struct Test {
  unsigned feature;
  std::vector<unsigned> values;
};

// Matches when all its tests hold, so a rule without tests matches everything.
struct Rule {
  std::vector<Test> tests;
  unsigned output = 0;   // a class (letters) or a leaf value (stress)
  unsigned score = 0;
};

// One past the code of z (25); it stands for a place before or after the word.
constexpr unsigned kEdgeLetter = 26;

// The name the rules use for a class: its phone, or two phones joined by an underscore.
std::string ClassName(const speech::EnglishOutputClass& c) {
  if (c.count == 0) return "silent";
  std::string name(speech::PhoneName(c.phones[0]));
  if (c.count == 2) name += "_" + std::string(speech::PhoneName(c.phones[1]));
  return name;
}

unsigned OutputClass(const std::string& name) {
  for (unsigned k = 0; k < speech::kEnglishOutputClassCount; ++k) {
    if (ClassName(speech::kEnglishOutputClasses[k]) == name) return k;
  }
  throw ManifestError("no letter-to-sound class " + name);
}

unsigned StressClass(const std::string& name) {
  // One past the last class index, so it cannot be mistaken for a class.
  if (name == "#") return speech::kEnglishStressClassCount;
  for (unsigned k = 0; k < speech::kEnglishStressClassCount; ++k) {
    if (speech::PhoneName(speech::kEnglishStressClasses[k]) == name) return k;
  }
  throw ManifestError("no stress class for phone " + name);
}

// Inherits getline's handling of empty text: an empty string gives no items and a trailing
// separator adds none, but two separators in a row give an empty item.
std::vector<std::string> Split(const std::string& text, char by) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string item; std::getline(in, item, by);) out.push_back(item);
  return out;
}

std::vector<unsigned> LetterSet(const std::string& text) {
  std::vector<unsigned> out;
  for (char c : text) {
    if (c == '#') {
      out.push_back(kEdgeLetter);
    } else if (c == 'V' || c == 'C') {
      // V expands to a, e, i, o, u and C to the other 21 letters, y among them.
      for (char l = 'a'; l <= 'z'; ++l) {
        if ((std::strchr("aeiou", l) != nullptr) == (c == 'V')) out.push_back(static_cast<unsigned>(l - 'a'));
      }
    } else if (c >= 'a' && c <= 'z') {
      out.push_back(static_cast<unsigned>(c - 'a'));
    } else {
      throw ManifestError(std::string("not a letter set: ") + text);
    }
  }
  return out;
}

Test LetterTest(const std::string& item) {
  const auto eq = item.find('=');
  if (eq == std::string::npos) throw ManifestError("letter rule test without '=': " + item);
  const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
  static const std::map<std::string, unsigned> features = {
      {"-4", 0}, {"-3", 1}, {"-2", 2}, {"-1", 3}, {"+1", 4}, {"+2", 5}, {"+3", 6}, {"+4", 7},
      {"o-3", 8}, {"o-2", 9}, {"o-1", 10}, {"last", 11}};
  const auto f = features.find(key);
  if (f == features.end()) throw ManifestError("unknown letter rule test " + key);
  // Features 0 to 7 look at neighbouring letters; the rest look at classes already put out.
  if (f->second < 8) return {f->second, LetterSet(value)};
  Test t{f->second, {}};
  // Classes are stored plus one because 0 means that nothing has been put out yet;
  // ApplyLetterRules fills its features the same way.
  for (const std::string& name : Split(value, ',')) t.values.push_back(OutputClass(name) + 1);
  return t;
}

Test StressTest(const std::string& item) {
  const auto eq = item.find('=');
  if (eq == std::string::npos) throw ManifestError("stress rule test without '=': " + item);
  const std::string key = item.substr(0, eq), value = item.substr(eq + 1);
  static const std::map<std::string, unsigned> features = {
      {"v", 0}, {"-3", 1}, {"-2", 2}, {"-1", 3}, {"+1", 4}, {"+2", 5}, {"+3", 6}, {"prev", 7}, {"prev2", 8},
      {"count", 9}};
  const auto f = features.find(key);
  if (f == features.end()) throw ManifestError("unknown stress rule test " + key);
  Test t{f->second, {}};
  for (const std::string& v : Split(value, ',')) {
    // Features 0 to 6 name phones; the last three are compared as plain numbers.
    t.values.push_back(f->second <= 6 ? StressClass(v) : static_cast<unsigned>(std::stoul(v)));
  }
  return t;
}

// Rules of one file, by key ("a".."z" for letter rules, "" for stress rules).
std::map<std::string, std::vector<Rule>> ParseRules(std::string_view text, bool stress) {
  std::map<std::string, std::vector<Rule>> rules;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    // A # is also a value in tests, as in -1=#, so past the start of the line it opens a comment
    // only after a space.
    line = line.substr(0, line.find('#') == 0 ? 0 : line.find(" #"));
    const auto arrow = line.find("->");
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    if (arrow == std::string::npos) throw ManifestError("rule without '->': " + line);
    std::istringstream lhs(line.substr(0, arrow)), rhs(line.substr(arrow + 2));
    std::string key;
    if (!stress) {
      lhs >> key;
      // The letter and its colon must stand apart from the first test, as in "a: -1=#".
      if (key.size() != 2 || key[1] != ':' || key[0] < 'a' || key[0] > 'z') throw ManifestError("rule without a letter: " + line);
      key = key.substr(0, 1);
    }
    Rule rule;
    for (std::string item; lhs >> item;) rule.tests.push_back(stress ? StressTest(item) : LetterTest(item));
    std::string out;
    rhs >> out;
    if (stress) {
      rule.output = static_cast<unsigned>(std::stoul(out));
      rhs >> rule.score;
      // The output shares its byte with the leaf mark and the score has a byte of its own; a
      // missing score leaves the stream failed and is refused here.
      if (!rhs || rule.output > 14 || rule.score > 255) throw ManifestError("bad stress leaf: " + line);
    } else {
      rule.output = OutputClass(out);
    }
    rules[key].push_back(rule);
  }
  return rules;
}

// One tree: each rule a chain of question nodes whose "no" jumps to the next rule, then a leaf.
std::vector<std::uint8_t> CompileTree(const std::vector<Rule>& rules, bool stress, std::vector<unsigned>* leaf_outputs) {
  // The last rule must match everything, so that each walk through the tree ends at a leaf and no
  // jump is left unfilled.
  if (rules.empty() || !rules.back().tests.empty()) throw ManifestError("a rule list must end with a rule without tests");
  std::vector<std::uint8_t> tree;
  std::vector<std::size_t> jumps;   // jump fields to point at the next rule
  for (const Rule& rule : rules) {
    // The next rule starts here, so the pending "no" jumps now get their target, high byte first,
    // counted from the start of the tree. The size check at the end of each rule keeps it within
    // 16 bits.
    for (std::size_t at : jumps) tree[at] = static_cast<std::uint8_t>(tree.size() >> 8), tree[at + 1] = tree.size() & 0xFF;
    jumps.clear();
    for (const Test& t : rule.tests) {
      const std::size_t size = speech::EnglishTreeNodeSize(stress, t.feature);
      std::vector<std::uint8_t> node(size, 0);
      // The feature goes in the high four bits. Features stop at 11, so a high half of 15 is free
      // to mark a leaf.
      node[0] = static_cast<std::uint8_t>(t.feature << 4);
      for (unsigned v : t.values) {
        const int bit = speech::EnglishTreeBit(v, size);
        if (bit < 0) throw ManifestError("a node of feature " + std::to_string(t.feature) + " cannot test " + std::to_string(v));
        node[static_cast<std::size_t>(bit) / 8] |= static_cast<std::uint8_t>(1u << (bit & 7));
      }
      // The last two bytes of a node hold its jump. A "yes" needs none, as the next node or the
      // leaf follows directly.
      jumps.push_back(tree.size() + size - 2);
      tree.insert(tree.end(), node.begin(), node.end());
    }
    unsigned leaf = rule.output;
    if (!stress) {
      // A leaf has just four bits, so letter trees store an index into the classes this letter
      // uses, numbered in order of first use.
      auto found = std::find(leaf_outputs->begin(), leaf_outputs->end(), rule.output);
      leaf = static_cast<unsigned>(found - leaf_outputs->begin());
      if (found == leaf_outputs->end()) leaf_outputs->push_back(rule.output);
      if (leaf > 14) throw ManifestError("a letter has more than 15 output classes");
    }
    tree.push_back(static_cast<std::uint8_t>(0xF0 | leaf));
    // For leaf 0 the score is stored inverted: 200 becomes 55.
    if (stress) tree.push_back(static_cast<std::uint8_t>(leaf == 0 ? ~rule.score : rule.score));
    if (tree.size() > 0xFFFF) throw ManifestError("a letter-to-sound tree passes 64 KB");
  }
  return tree;
}

// Overwrites four bytes in place, low byte first; `out` must already reach past them.
void PutU32(std::vector<std::uint8_t>& out, std::size_t at, std::size_t value) {
  for (int k = 0; k < 4; ++k) out[at + k] = static_cast<std::uint8_t>(value >> (8 * k));
}

}  // namespace

std::vector<std::uint8_t> WriteEnglishLetterToSound(std::string_view letter_rules, std::string_view stress_rules) {
  const auto letters = ParseRules(letter_rules, false);
  const auto stress = ParseRules(stress_rules, true);
  // 27 offsets of four bytes each: one for each letter, then the stress tree at byte 104.
  std::vector<std::uint8_t> out(108, 0);
  for (char l = 'a'; l <= 'z'; ++l) {
    const auto rules = letters.find(std::string(1, l));
    if (rules == letters.end()) throw ManifestError(std::string("no rules for the letter ") + l);
    std::vector<unsigned> classes;
    const std::vector<std::uint8_t> tree = CompileTree(rules->second, false, &classes);
    // The classes are written backwards in front of the tree, so class index k is found k + 1
    // bytes before the tree's start. With three classes, index 0 is at -1 and index 2 at -3.
    for (std::size_t k = classes.size(); k-- > 0;) out.push_back(static_cast<std::uint8_t>(classes[k]));
    PutU32(out, 4 * static_cast<std::size_t>(l - 'a'), out.size());
    out.insert(out.end(), tree.begin(), tree.end());
  }
  // All stress rules share the empty key, so any other count means there were none.
  if (stress.size() != 1) throw ManifestError("the stress rules are missing");
  const std::vector<std::uint8_t> tree = CompileTree(stress.begin()->second, true, nullptr);
  PutU32(out, 104, out.size());
  out.insert(out.end(), tree.begin(), tree.end());
  return out;
}

// The word must be in letters a to z that have rules, as the lookup with at() throws otherwise. A
// letter that no rule matches adds no phones and leaves the history as it was.
std::string ApplyLetterRules(std::string_view letter_rules, std::string_view word) {
  const auto letters = ParseRules(letter_rules, false);
  // Four edge codes on each side let the window of neighbours run past the word without a bounds
  // check.
  std::vector<unsigned> codes(word.size() + 8, kEdgeLetter);
  for (std::size_t i = 0; i < word.size(); ++i) codes[4 + i] = static_cast<unsigned>(word[i] - 'a');
  unsigned outputs[3] = {0, 0, 0}, last = 0;
  std::string phones;
  for (std::size_t i = 0; i < word.size(); ++i) {
    unsigned f[12];
    // For the a in "cat", f[3] is c (2), f[4] is t (19), and f[2] and f[5] are the edge code.
    for (std::size_t k = 0; k < 4; ++k) f[k] = codes[i + k], f[4 + k] = codes[4 + i + 1 + k];
    f[8] = outputs[0], f[9] = outputs[1], f[10] = outputs[2], f[11] = last;
    for (const Rule& rule : letters.at(std::string(1, word[i]))) {
      const bool match = std::all_of(rule.tests.begin(), rule.tests.end(), [&](const Test& t) {
        return std::find(t.values.begin(), t.values.end(), f[t.feature]) != t.values.end();
      });
      if (!match) continue;
      const speech::EnglishOutputClass& c = speech::kEnglishOutputClasses[rule.output];
      for (std::size_t k = 0; k < c.count; ++k) phones += (phones.empty() ? "" : " ") + std::string(speech::PhoneName(c.phones[k]));
      // The history moves along for silent letters too, while `last` keeps the latest class that
      // has phones.
      outputs[0] = outputs[1], outputs[1] = outputs[2], outputs[2] = rule.output + 1;
      if (c.count > 0) last = rule.output + 1;
      break;
    }
  }
  return phones;
}

}  // namespace karavel::speechres
