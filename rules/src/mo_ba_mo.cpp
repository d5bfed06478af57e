// …も…ば…も (slot 177): 金もあれば暇もある, a pair of nouns each with も around a conditional.
#include "karavel/rules/rule_support.h"

namespace karavel::rules {

// A も followed by a conditional looks for the second も two words on; a pair of nominals before
// them takes the two phrases, a pair without them is passed over.
void ExprMoBaMo(JcSentence& s) {
  ScanKeys(s, KeyField::kBaseForm, {Sj<"も">()}, [&](int k1) {
    if (!IsConditionalForm(s, k1 + 1)) return k1 + 2;
    int k2 = FindNextActiveBaseForm(s, k1 + 2, Sj<"も">());
    if (k2 == 0) return kEndRule;
    if (IsNominalPhrase(s, k1 - 1) && IsNominalPhrase(s, k2 - 1)) {
      int first = HeadOf(s, k1 + 1);
      SetSlot(s, first, 7, zh::kMB1, k1);
      SetSlot(s, HeadOf(s, k2 + 1), 7, zh::kMB2, k2);
      SwitchOff(s, k1);
      SwitchOff(s, k2);
      SetClassLetter(s, first, 'z');
    }
    return k2 + 2;
  });
}

}  // namespace karavel::rules
