#pragma once
// The word-specific rules, in the order RunWordRules calls them. Each takes the work area, writes
// the Chinese of a frequent word or short pattern whose rendering depends on its neighbours, and
// consumes the words that Chinese carries. Declared here for their tests; the phase runs them all.
#include "karavel/transfer/records.h"

namespace karavel::transfer {

void WordToSuru(JcSentence& s);
void WordDekiru(JcSentence& s);
void WordYotei(JcSentence& s);
void WordChoice(JcSentence& s);
void WordShuppatsu(JcSentence& s);
void WordEffectOfAnAct(JcSentence& s);
void WordToNaru(JcSentence& s);
void WordEikyouDe(JcSentence& s);
void WordSeiDe(JcSentence& s);
void WordStranger(JcSentence& s);
void WordOsoreGaAru(JcSentence& s);
void WordExpectedToCome(JcSentence& s);
void WordCopulaNegation(JcSentence& s);
void WordZutsu(JcSentence& s);
void WordToIu(JcSentence& s);
void WordGroupPhrases(JcSentence& s);
void WordParticleNo(JcSentence& s);
void WordArimasen(JcSentence& s);
void WordRepeatedVerbNi(JcSentence& s);
void WordHitsuyouda(JcSentence& s);
void WordMataAgain(JcSentence& s);
void WordDoneByMistake(JcSentence& s);

// The が phrase before word k (k-1 is the が) hangs from k's head: its D20 relation moves there,
// keeping its handled flag, and its mark opens unless it is "K". Also the expression rule for
// 好きだ / 嫌いだ.
void AttachGaPhraseToPredicate(JcSentence& s, int k);

// The clause from w to the next comma or the end tells of the past (でした, 住んでいました).
bool ClauseIsPast(const JcSentence& s, int w);

}  // namespace karavel::transfer
