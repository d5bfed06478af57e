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

using transfer::AgendaItem;
using transfer::kInsertionSlots;
using transfer::kMaxNodes;
using transfer::kRelationSlots;
using transfer::Node;
using transfer::SlotLinkValue;
using transfer::SlotText;
using transfer::Text;
using transfer::TransferRecord;
using transfer::TranslationEntry;
using transfer::Word;
using transfer::WordRecord;

// Names qx from offset `at` as catalogue pieces, the longest piece first, trying a shorter one where
// the rest cannot be named after a longer (不仅仅是: 不 + 仅仅是, not 不仅 + 仅是). `dead` holds the
// offsets from which no naming exists.
bool NamePieces(std::string_view qx, std::size_t at, std::vector<bool>& dead, std::string& name) {
  if (at == qx.size()) return true;
  if (dead[at]) return false;
  std::string_view rest = qx.substr(at);
  std::vector<std::pair<std::string_view, std::string_view>> pieces;  // text, id
  auto consider = [&](std::string_view id, std::string_view t) {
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

std::string Translations(const JcSentence& s, int n) {
  std::string out;
  int steps = 0;
  for (const TranslationEntry* e = Node(s, n).translations; e != nullptr && steps < 100; e = e->next, ++steps) {
    out += TextName(Text(e->chinese)) + "|" + std::string(Text(e->class_code)) + "|" + std::string(Text(e->code)) +
           ";";
  }
  return out;
}

class ChangeList {
 public:
  explicit ChangeList(std::vector<std::string>& out) : out_(out) {}

  void Code(const std::string& where, std::string_view name, std::string_view before, std::string_view after) {
    if (before != after) out_.push_back(where + std::string(name) + "=" + std::string(after));
  }
  void Chinese(const std::string& where, std::string_view name, std::string_view before, std::string_view after) {
    if (before != after) out_.push_back(where + std::string(name) + "=" + TextName(after));
  }
  void Number(const std::string& where, std::string_view name, long long before, long long after) {
    if (before != after) out_.push_back(where + std::string(name) + "=" + std::to_string(after));
  }

 private:
  std::vector<std::string>& out_;
};

void CompareNode(const TransferRecord& b, const TransferRecord& a, int n, std::vector<std::string>& out) {
  ChangeList c(out);
  std::string at = std::to_string(n) + ":";
  c.Number(at, "active", b.active, a.active);
  if (b.flags != a.flags) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%x", a.flags);
    out.push_back(at + "flags=" + hex);
  }
  c.Code(at, "class", std::string_view(&b.class_letter, 1), std::string_view(&a.class_letter, 1));
  c.Code(at, "mark1", std::string_view(&b.mark1, 1), std::string_view(&a.mark1, 1));
  c.Code(at, "mark2", std::string_view(&b.mark2, 1), std::string_view(&a.mark2, 1));
  c.Chinese(at, "main", Text(b.main_text), Text(a.main_text));
  c.Chinese(at, "A", Text(b.text_a), Text(a.text_a));
  c.Chinese(at, "B", Text(b.text_b), Text(a.text_b));
  c.Chinese(at, "C", Text(b.text_c), Text(a.text_c));
  c.Chinese(at, "D", Text(b.text_d), Text(a.text_d));
  c.Chinese(at, "E", Text(b.text_e), Text(a.text_e));
  for (int k = 1; k <= kInsertionSlots; ++k) {
    std::string slot = "s" + std::to_string(k);
    c.Chinese(at, slot, SlotText(b, k), SlotText(a, k));
    c.Number(at, slot + "@", SlotLinkValue(b, k), SlotLinkValue(a, k));
  }
  c.Code(at, "override", Text(b.class_override), Text(a.class_override));
  c.Number(at, "gate", b.gate, a.gate);
  c.Chinese(at, "template", Text(b.template_text), Text(a.template_text));
  c.Code(at, "label", Text(b.relation_label), Text(a.relation_label));
  c.Code(at, "mark", Text(b.mark), Text(a.mark));
  c.Number(at, "parent", b.parent, a.parent);
  c.Number(at, "left", b.left_child, a.left_child);
  c.Number(at, "right", b.right_child, a.right_child);
  c.Number(at, "prev", b.prev, a.prev);
  c.Number(at, "next", b.next, a.next);
  c.Number(at, "head_daughter", b.head_daughter, a.head_daughter);
  c.Number(at, "attached", b.attached, a.attached);
}

void CompareWord(const WordRecord& b, const WordRecord& a, int n, std::vector<std::string>& out) {
  if (std::memcmp(&b, &a, sizeof a) == 0) return;
  ChangeList c(out);
  std::string at = "w" + std::to_string(n) + ":";
  for (int k = 0; k < kRelationSlots; ++k) {
    c.Number(at, "D" + std::to_string(k + 1), b.relation_slots[k], a.relation_slots[k]);
  }
  c.Number(at, "head_phrase", b.head_phrase, a.head_phrase);
  c.Code(at, "relation", Text(b.relation), Text(a.relation));
  c.Code(at, "case", Text(b.case_value), Text(a.case_value));
  c.Code(at, "frame", std::string_view(&b.frame_code, 1), std::string_view(&a.frame_code, 1));
  // Anything else a rule must not touch.
  WordRecord rest_b = b;
  WordRecord rest_a = a;
  for (WordRecord* r : {&rest_b, &rest_a}) {
    std::memset(r->relation_slots, 0, sizeof r->relation_slots);
    r->head_phrase = 0;
    std::memset(r->relation, 0, sizeof r->relation);
    std::memset(r->case_value, 0, sizeof r->case_value);
    r->frame_code = 0;
  }
  if (std::memcmp(&rest_b, &rest_a, sizeof rest_a) != 0) out.push_back(at + "other");
}

// Items of `from` that `minus` does not hold, each taken once.
std::vector<std::string> Without(std::vector<std::string> from, std::vector<std::string> minus) {
  std::vector<std::string> left;
  for (std::string& item : from) {
    auto it = std::find(minus.begin(), minus.end(), item);
    if (it != minus.end()) {
      minus.erase(it);
    } else {
      left.push_back(std::move(item));
    }
  }
  return left;
}

}  // namespace

std::string TextName(std::string_view qx) {
  if (qx.empty()) return "\"\"";
  std::string name;
  std::vector<bool> dead(qx.size() + 1, false);
  if (!NamePieces(qx, 0, dead, name)) return "\"" + transfer::testing::Utf8(qx) + "\"";
  return name;
}

SentenceSnapshot::SentenceSnapshot(const JcSentence& s)
    : copy_(std::make_unique<JcSentence>(s)), relations_(transfer::testing::Relations(s)) {
  for (int n = 0; n < kMaxNodes; ++n) translations_.push_back(Translations(s, n));
}

SentenceSnapshot::~SentenceSnapshot() = default;

std::vector<std::string> SentenceSnapshot::ChangesIn(const JcSentence& s) const {
  std::vector<std::string> out;
  // Record 0 too: nothing may reach the sentinel.
  for (int n = 0; n < kMaxNodes; ++n) {
    CompareNode(copy_->nodes[n], s.nodes[n], n, out);
    if (std::string now = Translations(s, n); now != translations_[n]) {
      out.push_back(std::to_string(n) + ":translations=" + now);
    }
    CompareWord(copy_->words[n], s.words[n], n, out);
  }
  std::vector<std::string> now = transfer::testing::Relations(s);
  for (const std::string& r : Without(now, relations_)) out.push_back("relation+ " + r);
  for (const std::string& r : Without(relations_, now)) out.push_back("relation- " + r);
  if (copy_->pending_override != s.pending_override) out.push_back("counter=" + std::to_string(s.pending_override));
  if (std::memcmp(copy_->output, s.output, sizeof s.output) != 0) out.push_back("output=" + TextName(Text(s.output)));
  return out;
}

RuleFixture::RuleFixture(std::string_view description) : loaded_(description) {
  if (loaded_.result() != transfer::kSentenceRead) {
    throw std::invalid_argument("the intake did not read the sentence: " + std::to_string(loaded_.result()));
  }
}

std::vector<std::string> RuleFixture::Run(ExpressionRule rule) {
  SentenceSnapshot before(**this);
  rule(**this);
  return before.ChangesIn(**this);
}

std::vector<std::string> RuleFixture::RunSlot(int position) { return RunSlots(position, position); }

std::vector<std::string> RuleFixture::RunSlots(int first, int last) {
  SentenceSnapshot before(**this);
  for (int p = first; p <= last; ++p) RunExpressionSlot(**this, p);
  return before.ChangesIn(**this);
}

namespace {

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
    out += i + 1 == parts.size() ? "* -1D <係:文末>\n" : "* " + std::to_string(i + 1) + "D <係:連用>\n";
    for (std::string word : SplitAt(parts[i], ';')) {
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
  for (int k = 0; k < 5; ++k) transfer::AppendSideText(s, n, transfer::SideText::kA, zh::kKawariniT2);
  transfer::AppendSideText(s, n, transfer::SideText::kA, zh::kKamoshirenai);
}

void AllLettersT(JcSentence& s) {
  for (int n = 1; n <= s.node_count; ++n) transfer::EditNode(s, n).class_letter = 't';
}

void ExpectRuleCases(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) {
    RuleFixture f(c.sentence);
    if (c.prepare != nullptr) c.prepare(*f);
    std::vector<std::string> expected = ExpandRoles(*f, c.changes);
    EXPECT_THAT(f.Run(c.rule), ::testing::UnorderedElementsAreArray(expected)) << c.name;
  }
}

}  // namespace karavel::rules::testing
