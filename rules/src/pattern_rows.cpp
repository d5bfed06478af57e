// The rows of the group rules: their tests, their writes and the chain that tries them.
#include "pattern_rows.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace karavel::rules::rows {

bool Nom(const Anchor& a) { return a.Is(IsNominalPhrase, 0); }
bool Plain(const Anchor& a) { return a.Is(IsPlainVerbForm, 0); }
bool Adn(const Anchor& a) { return a.Is(IsAdnominalForm, 0); }

Need S(int at, std::vector<std::string_view> texts) { return {Need::kSurface, at, std::move(texts)}; }
Need B(int at, std::vector<std::string_view> texts) { return {Need::kBaseForm, at, std::move(texts)}; }
Need NotS(int at, std::vector<std::string_view> texts) { return {Need::kNotSurface, at, std::move(texts)}; }
Need Is(bool (*is)(const JcSentence&, int), int at) { return {Need::kIs, at, {}, is}; }
Need SameBaseForm(int at) { return {Need::kSameBaseForm, at}; }

bool Holds(const JcSentence& s, const Anchor& a, const Need& need) {
  auto any = [&](bool (Anchor::*test)(int, std::string_view) const) {
    for (std::string_view t : need.texts) {
      if ((a.*test)(need.at, t)) return true;
    }
    return false;
  };
  switch (need.kind) {
    case Need::kSurface: return any(&Anchor::ActiveSurface);
    case Need::kBaseForm: return any(&Anchor::ActiveBaseForm);
    case Need::kNotSurface: return !any(&Anchor::ActiveSurface);
    case Need::kIs: return a.Is(need.is, need.at);
    case Need::kSameBaseForm:
      // Read through Word: i+at may lie past the arrays.
      return Text(Word(s, a.at(0)).base_form) == Text(Word(s, a.at(need.at)).base_form);
  }
  return false;
}

int NodeOf(const JcSentence& s, const Anchor& a, Role role) {
  switch (role) {
    case Role::kPH: return a.PhraseHead(0);
    case Role::kH: return a.Head(0);
    case Role::kR: return a.Root(0);
    case Role::kD: return DependentInSiblingChain(s, a.Head(0));
    case Role::kH1: return a.Head(1);
    case Role::kH2: return a.Head(2);
    case Role::kPH1: return a.PhraseHead(1);
    case Role::kPH2: return a.PhraseHead(2);
    case Role::kWord0: return a.at(0);
    case Role::kWord1: return a.at(1);
    case Role::kWord2: return a.at(2);
    case Role::kWord3: return a.at(3);
    case Role::kWord4: return a.at(4);
    case Role::kGoverning2: return GoverningPhraseOf(s, a.at(2));
  }
  return 0;
}

Put Slot(Role role, int slot, std::string_view text, int link) { return {Put::kSlot, role, text, slot, link}; }
Put SlotAfterT2(Role role, int slot, std::string_view text, int link) {
  return {Put::kSlot, role, text, slot, link, true};
}
Put SlotByWord(Role role, int slot, std::string_view after_nominal, std::string_view after_predicate, int link) {
  return {Put::kSlot, role, after_predicate, slot, link, false, after_nominal};
}
Put AppendToSlot(Role role, int slot, std::string_view text, int link) {
  return {Put::kSlot, role, text, slot, link, false, {}, true};
}
Put SlotLinkedAt(Role role, int slot, std::string_view text, int link_slot, int link) {
  return {Put::kSlot, role, text, slot, link, false, {}, false, link_slot};
}
Put TextA(Role role, std::string_view text) { return {Put::kTextA, role, text}; }
Put TextB(Role role, std::string_view text) { return {Put::kTextB, role, text}; }
Put Main(Role role, std::string_view text) { return {Put::kMain, role, text}; }

namespace {

// A slot write: its text whole or not at all, the link only with the text.
void WriteSlot(JcSentence& s, int n, const Put& put, std::string_view text, int link) {
  if (put.after_t2) {
    SetSlotWithPendingOverride(s, n, put.slot, zh::kT2, link);
    AppendSlot(s, n, put.slot, text, link);
    return;
  }
  bool wrote = put.append ? AppendSlotText(s, n, put.slot, text) : SetSlotText(s, n, put.slot, text);
  if (wrote && link != kNoLink) SetSlotLink(s, n, put.link_slot != 0 ? put.link_slot : put.slot, link);
}

}  // namespace

void Write(JcSentence& s, const Anchor& a, const Put& put) {
  int n = NodeOf(s, a, put.role);
  std::string_view text = !put.after_nominal.empty() && Nom(a) ? put.after_nominal : put.text;
  int link = put.link == kNoLink ? kNoLink : a.at(put.link);
  switch (put.field) {
    case Put::kSlot: WriteSlot(s, n, put, text, link); return;
    case Put::kTextA: SetSideText(s, n, SideText::kA, text); return;
    case Put::kTextB: SetSideText(s, n, SideText::kB, text); return;
    case Put::kMain: SetMainText(s, n, text); return;
  }
}

namespace {

bool IsTextNeed(const Need& need) { return need.kind == Need::kSurface || need.kind == Need::kBaseForm; }

// The conditions have no side effects, so they are tested cheapest first: the texts, then the test
// of word i, then the predicates.
bool ConditionsHold(const JcSentence& s, const Anchor& a, const Row& row) {
  for (const Need& need : row.needs) {
    if (IsTextNeed(need) && !Holds(s, a, need)) return false;
  }
  if (row.word != nullptr && !row.word(a)) return false;
  for (const Need& need : row.needs) {
    if (!IsTextNeed(need) && !Holds(s, a, need)) return false;
  }
  return true;
}

}  // namespace

bool Applies(JcSentence& s, const Anchor& a, const Row& row) {
  if (!ConditionsHold(s, a, row)) return false;
  if (row.effect != nullptr) {
    row.effect(s, a);
    return true;
  }
  for (const Put& put : row.puts) Write(s, a, put);
  for (int n : row.off) a.Off(n);
  for (const Need& when : row.off_when) {
    if (Holds(s, a, when)) a.Off(when.at);
  }
  for (Role role : row.z) SetClassLetter(s, NodeOf(s, a, role), 'z');
  return true;
}

namespace {

// Most rows need a word near i to have one of a few texts. A chain's rows are indexed by the first
// such need, its field, its offset and its texts, so that a position tries only the rows whose
// texts are there (and the rows without a text need). The index only narrows: every row it offers
// is still tested whole.
struct Gate {
  Need::Kind kind;
  int at;
  std::unordered_map<std::string_view, std::vector<int>> rows_by_text;
};

struct ChainIndex {
  std::size_t row_count = 0;
  std::vector<char> always;  // rows without a text need
  std::vector<Gate> gates;
};

Gate& GateFor(ChainIndex& index, Need::Kind kind, int at) {
  for (Gate& g : index.gates) {
    if (g.kind == kind && g.at == at) return g;
  }
  return index.gates.emplace_back(Gate{kind, at, {}});
}

std::unique_ptr<ChainIndex> BuildIndex(const std::vector<Row>& rows) {
  auto index = std::make_unique<ChainIndex>();
  index->row_count = rows.size();
  index->always.assign(rows.size(), 1);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    auto need = std::find_if(rows[r].needs.begin(), rows[r].needs.end(), IsTextNeed);
    if (need == rows[r].needs.end()) continue;
    index->always[r] = 0;
    Gate& gate = GateFor(*index, need->kind, need->at);
    for (std::string_view text : need->texts) {
      std::vector<int>& listed = gate.rows_by_text[text];
      if (listed.empty() || listed.back() != static_cast<int>(r)) listed.push_back(static_cast<int>(r));
    }
  }
  return index;
}

// The chains are tables that live as long as the program; each is indexed on its first run.
const ChainIndex& IndexOf(const std::vector<Row>& rows) {
  static std::mutex mutex;
  static std::map<const std::vector<Row>*, std::unique_ptr<ChainIndex>> indexes;
  std::lock_guard<std::mutex> lock(mutex);
  std::unique_ptr<ChainIndex>& index = indexes[&rows];
  if (index == nullptr || index->row_count != rows.size()) index = BuildIndex(rows);
  return *index;
}

std::string_view GateText(const JcSentence& s, int w, Need::Kind kind) {
  const WordRecord& word = Word(s, w);
  return kind == Need::kSurface ? Text(word.surface) : Text(word.base_form);
}

}  // namespace

void RunChain(JcSentence& s, const std::vector<Row>& rows) {
  const ChainIndex& index = IndexOf(rows);
  // offered[r] == i: row r's texts are at position i.
  std::vector<int> offered(rows.size(), 0);
  ScanPositions(s, [&](int i) {
    for (const Gate& gate : index.gates) {
      auto found = gate.rows_by_text.find(GateText(s, i + gate.at, gate.kind));
      if (found == gate.rows_by_text.end()) continue;
      for (int r : found->second) offered[r] = i;
    }
    Anchor a(s, i);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      if ((index.always[r] != 0 || offered[r] == i) && Applies(s, a, rows[r])) return;
    }
  });
}

}  // namespace karavel::rules::rows
