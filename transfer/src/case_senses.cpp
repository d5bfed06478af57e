// The case-particle sense rules: the case-role scan hands every case-marked relation to the rule
// of its particle, which reads the sense the parser gave the case, puts the Chinese relation on
// the agenda and writes the Chinese preposition or marker that renders the particle in that sense.
#include <string>
#include <string_view>

#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

// What every rule starts from: the particle word P (backwards from the dependent's last word),
// the word N before it, and the sense code.
struct CaseContext {
  int head = 0;
  int dependent = 0;
  int p = 0;
  int n = 0;
  std::string sense;
};

bool FindCaseContext(const JcSentence& s, int head, int dependent, std::string_view particle, CaseContext& c) {
  c.head = head;
  c.dependent = dependent;
  c.p = FindSurfaceInChain(s, dependent, particle);
  if (c.p <= 1) return false;
  c.n = c.p - 1;
  char name[sizeof(WordRecord::case_value)] = {};
  CopyCaseName(s, dependent, name, sizeof name);
  c.sense = Text(name);
  return true;
}

bool IsVerbHead(const JcSentence& s, int head) { return HasVerbTranslation(s, ChineseHeadLeafOf(s, head)); }

// A marker in slot 6 of the dependent, linked to the particle, written while the particle is active.
void WriteMarker(JcSentence& s, const CaseContext& c, std::string_view text) {
  if (IsActive(s, c.p)) SetSlot(s, c.dependent, 6, text, c.p);
}

}  // namespace

void TranslateWoCase(JcSentence& s, int head, int dependent) {
  CaseContext c;
  if (!FindCaseContext(s, head, dependent, Sj<"を">(), c)) return;
  if (c.sense == "WO2" && !IsVerbHead(s, head)) {
    AddAgenda(s, head, dependent, "ADV");
    if (!IsActive(s, c.p)) {
      SetSlot(s, dependent, 6, zh::kCaseC1, c.p);
      SetSideText(s, dependent, SideText::kA, zh::kCaseC9);
    } else if (IsClassGroupB(s, c.n)) {
      WriteMarker(s, c, zh::kCaseC1);
    }
  } else {
    AddAgenda(s, head, dependent, c.sense == "WO3" ? "ADV" : "OBJ1");
  }
  SwitchOff(s, c.p);
}

}  // namespace karavel::transfer
