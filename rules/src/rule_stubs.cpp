// Rules not written yet: each does nothing until its own source replaces it here.
#include "karavel/rules/expressions.h"

namespace karavel::rules {

void ExprKuseni(JcSentence&) {}
void ExprKurai(JcSentence&) {}
void ExprKuraiNara(JcSentence&) {}
void ExprKosoA(JcSentence&) {}
void ExprKosoB(JcSentence&) {}
void ExprKotodakara(JcSentence&) {}
void ExprKotoniYoruto(JcSentence&) {}
void ExprKotomoArouni(JcSentence&) {}
void ExprSai(JcSentence&) {}
void ExprSaeBa(JcSentence&) {}
void ExprSasuga(JcSentence&) {}
void ExprZaruwoEnai(JcSentence&) {}
void ExprSanagara(JcSentence&) {}
void ExprShikaNai(JcSentence&) {}
void ExprShidai(JcSentence&) {}
void ExprShitara(JcSentence&) {}
void ExprShina(JcSentence&) {}
void ExprGroupToIu(JcSentence&) {}
void ExprGroupToIedomo(JcSentence&) {}
void ExprToIwazu(JcSentence&) {}
void ExprKotowaNai(JcSentence&) {}
void ExprKotogaAru(JcSentence&) {}
void ExprNiSuru(JcSentence&) {}

}  // namespace karavel::rules
