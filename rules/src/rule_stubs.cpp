// Rules not written yet: each does nothing until its own source replaces it here.
#include "karavel/rules/expressions.h"

namespace karavel::rules {

void ExprNiSuru(JcSentence&) {}

}  // namespace karavel::rules
