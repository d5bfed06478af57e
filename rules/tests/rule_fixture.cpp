/*
 * Runs expression rules on small sentences and reports what they changed as lines of text.
 * Sentence turns the compact notation into builder text, RuleFixture loads it, and each run
 * compares the sentence with a snapshot taken just before, naming Chinese texts through TextName.
 * ExpectRuleCases ties these together for a table: load, prepare, resolve the roles in the
 * expected lines, run, compare. That order matters, because roles are looked up in the prepared
 * tree before the rule can alter it.
 */
#include "rule_fixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <regex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "karavel/rules/chinese_texts.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/intake.h"
#include "karavel/transfer/kit.h"
#include "karavel/transfer/phase_kit.h"

namespace karavel::rules::testing {
namespace {

using transfer::kMaxNodes;

// Names qx from offset `at` as catalogue pieces, the longest piece first, trying a shorter one where
// the rest cannot be named after a longer (不仅仅是: 不 + 仅仅是, not 不仅 + 仅是). `dead` holds the
// offsets from which no naming exists.
bool NamePieces(std::string_view qx, std::size_t at, std::vector<bool>& dead, std::string& name) {
  if (at == qx.size()) return true;
  // An offset that failed once fails for good, since the rest of the text is the same however it
  // was reached; without this, overlapping pieces would repeat the same search.
  if (dead[at]) return false;
  std::string_view rest = qx.substr(at);
  std::vector<std::pair<std::string_view, std::string_view>> pieces;  // text, id
  auto consider = [&](std::string_view id, std::string_view t) {
    // An empty catalogue text would match at any offset and recurse without moving forward, so it
    // is left out.
    if (!t.empty() && rest.substr(0, t.size()) == t) pieces.emplace_back(t, id);
  };
  for (const auto& e : zh::kCatalogue) consider(e.id, e.text);
  for (const auto& e : transfer::zh::kCatalogue) consider(e.id, e.text);
  // Longest first; of two ids with one text the rules' (listed first) wins.
  std::stable_sort(pieces.begin(), pieces.end(), [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
  for (const auto& [text, id] : pieces) {
    std::string rest_name;
    if (NamePieces(qx, at + text.size(), dead, rest_name)) {
      name = std::string(id) + (rest_name.empty() ? "" : "+" + rest_name);
      return true;
    }
  }
  dead[at] = true;
  return false;
}

}  // namespace

// A text is named whole or not at all: if some part fits no piece, the full text is quoted and no
// partial name is given.
std::string TextName(std::string_view qx) {
  if (qx.empty()) return "\"\"";
  std::string name;
  std::vector<bool> dead(qx.size() + 1, false);
  if (!NamePieces(qx, 0, dead, name)) return "\"" + transfer::testing::Utf8(qx) + "\"";
  return name;
}

SentenceSnapshot::SentenceSnapshot(const JcSentence& s) : image_(s) {}

SentenceSnapshot::~SentenceSnapshot() = default;

std::vector<std::string> SentenceSnapshot::ChangesIn(const JcSentence& s) const {
  std::vector<std::string> out;
  for (transfer::FieldChange& c : image_.ChangesIn(s, TextName)) out.push_back(std::move(c.line));
  return out;
}

// A throw here leaves the loop of ExpectRuleCases, so the rows after an unreadable sentence do not
// run.
RuleFixture::RuleFixture(std::string_view description) : loaded_(description) {
  if (loaded_.result() != transfer::kSentenceRead) {
    throw std::invalid_argument("the intake did not read the sentence: " + std::to_string(loaded_.result()));
  }
}

std::vector<std::string> RuleFixture::Run(ExpressionRule rule) {
  // Taken after the caller's preparation, so edits made through operator* do not show up as
  // changes of the rule.
  SentenceSnapshot before(**this);
  rule(**this);
  return before.ChangesIn(**this);
}

std::vector<std::string> RuleFixture::RunSlot(int position) { return RunSlots(position, position); }

std::vector<std::string> RuleFixture::RunSlots(int first, int last) {
  // One snapshot covers the whole range: a field written by two slots gives one line with its
  // final value, and one set back to its old value gives none.
  SentenceSnapshot before(**this);
  for (int p = first; p <= last; ++p) RunExpressionSlot(**this, p);
  return before.ChangesIn(**this);
}

namespace {

// Keeps empty parts, so "a;" gives "a" and "", and an empty text gives one empty part.
std::vector<std::string> SplitAt(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    std::size_t at = text.find(separator, from);
    parts.emplace_back(text.substr(from, at == std::string_view::npos ? text.npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

}  // namespace

std::string Sentence(std::string_view phrases) {
  std::vector<std::string> parts = SplitAt(phrases, '|');
  std::string out;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Phrases count from 0, so i + 1 names the next one: of two phrases the first gets "* 1D" and
    // the last "* -1D".
    out += i + 1 == parts.size() ? "* -1D <係:文末>\n" : "* " + std::to_string(i + 1) + "D <係:連用>\n";
    for (std::string word : SplitAt(parts[i], ';')) {
      // For a part of spaces alone the search finds nothing and the erase clears it, so a trailing
      // ";" adds no word line.
      word.erase(0, word.find_first_not_of(' '));
      if (!word.empty()) out += "  " + word + "\n";
    }
  }
  return out + "E\n";
}

namespace {

int RoleNode(const JcSentence& s, char role, int w) {
  switch (role) {
    case 'R': return transfer::RootOf(s, w);
    case 'H': return transfer::HeadOf(s, w);
    case 'P': return transfer::PhraseHeadOf(s, w);
    case 'M': return transfer::MainClauseHead(s, w);
    case 'D': return transfer::DependentInSiblingChain(s, transfer::HeadOf(s, w));
    // Reached for 'G', the one letter the pattern in ExpandRoles admits that has no case above.
    default: return transfer::EffectiveGovernorOf(s, w);
  }
}

}  // namespace

std::vector<std::string> ExpandRoles(const JcSentence& s, const std::vector<std::string>& lines) {
  static const std::regex role(R"(([RHPMGD])\((\d+)\))");
  std::vector<std::string> out;
  for (std::string line : lines) {
    // Every role of the line, left to right ("relation+ H(3)<H(1):D27").
    for (std::smatch m; std::regex_search(line, m, role);) {
      int w = std::stoi(m[2]);
      // If the root of word 1 is node 6, "R(1):s7@=2" becomes "6:s7@=2". Each pass removes one
      // role, so the loop ends.
      line = m.prefix().str() + std::to_string(RoleNode(s, m[1].str()[0], w)) + m.suffix().str();
    }
    out.push_back(line);
  }
  return out;
}

void ClassLettersT(JcSentence& s) {
  for (int n = 1; n <= s.node_count && n < kMaxNodes; ++n) transfer::EditNode(s, n).class_letter = 't';
}

void CounterOne(JcSentence& s) {
  ClassLettersT(s);
  s.pending_override = 1;
}

void FillTextA(JcSentence& s, int n) {
  // The fill level rests on the lengths of these two catalogue texts; changing either changes the
  // room left.
  for (int k = 0; k < 5; ++k) transfer::AppendSideText(s, n, transfer::SideText::kA, zh::kKawariniT2);
  transfer::AppendSideText(s, n, transfer::SideText::kA, zh::kHazuwaNai);
}

void AllLettersT(JcSentence& s) {
  for (int n = 1; n <= s.node_count; ++n) transfer::EditNode(s, n).class_letter = 't';
}

void ExpectRuleCases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    RuleFixture f(c.sentence);
    if (c.prepare != nullptr) c.prepare(*f);
    std::vector<std::string> expected = ExpandRoles(*f, c.changes);
    // The match ignores order but is exact: an unlisted change fails the row, and an empty list
    // demands that nothing changed.
    EXPECT_THAT(f.Run(c.rule), ::testing::UnorderedElementsAreArray(expected)) << c.name;
  }
}

}  // namespace karavel::rules::testing
