/*
 * Declares the entry points of a phase whose rules communicate through one shared JcSentence: a
 * rule finds its key words there, tests their neighbours, writes Chinese into slots, side texts or
 * main texts, and switches off the words it has rendered. Position is therefore part of a rule's
 * behaviour. An いい consumed by ExprToIi in slot 140, for example, is passed over when ExprToIiToIi
 * in slot 141 looks for its own. Moving a rule changes which words are still active for the rules
 * after it.
 */
#pragma once
// The expression phase: set expressions whose Chinese cannot be composed word by word, recognised
// before the word-level phases and given a fixed Chinese rendering. RunExpressionRules calls 192
// rule slots once each, in a fixed order; a word one slot consumes is invisible to the active
// searches of every later slot. Each rule takes the work area and returns nothing.
#include <span>

#include "karavel/transfer/records.h"

namespace karavel::rules {

using transfer::JcSentence;

// Also the fixed extent of the span from ExpressionSlotTable, so table and count must change
// together. It counts positions, not rules: 181 rules are declared below, and 12, 27, 28, 112,
// 117, 123, 124, 145, 154, 179 and 184 have none.
inline constexpr int kExpressionSlots = 192;

using ExpressionRule = void (*)(JcSentence&);

// The phase: every slot, 1 to 192, once.
void RunExpressionRules(JcSentence& s);
// One slot by its position (1-192); any other position does nothing.
void RunExpressionSlot(JcSentence& s, int position);
// The slots in their order (position p at index p - 1).
std::span<const ExpressionRule, kExpressionSlots> ExpressionSlotTable();

// What an empty slot holds: it keeps its place in the order and does nothing.
void EmptySlot(JcSentence& s);

// ---- The rules, by slot position ----
void ExprKanarazushimoNeg(JcSentence& s);  // 1
void ExprAete(JcSentence& s);  // 2
void ExprAgeku(JcSentence& s);  // 3
void ExprAtakamo(JcSentence& s);  // 4
void ExprAtari(JcSentence& s);  // 5
void ExprAtte(JcSentence& s);  // 6
void ExprAnagachi(JcSentence& s);  // 7
void ExprAmarini(JcSentence& s);  // 8
void ExprAyauku(JcSentence& s);  // 9
void ExprAruiwa(JcSentence& s);  // 10
void ExprIuMademonai(JcSentence& s);  // 11
void ExprIkanaru(JcSentence& s);  // 13
void ExprIkani(JcSentence& s);  // 14
void ExprIkanniYoru(JcSentence& s);  // 15
void ExprIkanwoTowazu(JcSentence& s);  // 16
void ExprIkuraTokorode(JcSentence& s);  // 17
void ExprIjou(JcSentence& s);  // 18
void ExprIkkouni(JcSentence& s);  // 19
void ExprIppou(JcSentence& s);  // 20
void ExprIchimen(JcSentence& s);  // 21
void ExprIppouDewa(JcSentence& s);  // 22
void ExprImanimo(JcSentence& s);  // 23
void ExprIyashikumo(JcSentence& s);  // 24
void ExprIwanya(JcSentence& s);  // 25
void ExprUe(JcSentence& s);  // 26
void ExprMai(JcSentence& s);  // 29
void ExprOuga(JcSentence& s);  // 30
void ExprDewanaika(JcSentence& s);  // 31
void ExprToOmottara(JcSentence& s);  // 32
void ExprTokoroe(JcSentence& s);  // 33
void ExprMoShinai(JcSentence& s);  // 34
void ExprNimoNai(JcSentence& s);  // 35
void ExprMononara(JcSentence& s);  // 36
void ExprUru(JcSentence& s);  // 37
void ExprOkage(JcSentence& s);  // 38
void ExprOki(JcSentence& s);  // 39
void ExprOsoregaAru(JcSentence& s);  // 40
void ExprOboegaNai(JcSentence& s);  // 41
void ExprOroka(JcSentence& s);  // 42
void ExprAuthorMarker(JcSentence& s);  // 43
void ExprSoretomo(JcSentence& s);  // 44
void ExprKagiriA(JcSentence& s);  // 45
void ExprKagiriB(JcSentence& s);  // 46
void ExprKagiriC(JcSentence& s);  // 47
void ExprGatai(JcSentence& s);  // 48
void ExprKatawara(JcSentence& s);  // 49
void ExprGachi(JcSentence& s);  // 50
void ExprIttara(JcSentence& s);  // 51
void ExprKadoukaNitsuite(JcSentence& s);  // 52
void ExprKadoukaKakaru(JcSentence& s);  // 53
void ExprKotogaDekiru(JcSentence& s);  // 54
void ExprGoto(JcSentence& s);  // 55
void ExprKotoniSuru(JcSentence& s);  // 56
void ExprSoudaA(JcSentence& s);  // 57
void ExprSoudaB(JcSentence& s);  // 58
void ExprSoudaC(JcSentence& s);  // 59
void ExprTeMiru(JcSentence& s);  // 60
void ExprKatoOmou(JcSentence& s);  // 61
void ExprKanarazushimo(JcSentence& s);  // 62
void ExprKanenai(JcSentence& s);  // 63
void ExprKaneru(JcSentence& s);  // 64
void ExprKanoyouda(JcSentence& s);  // 65
void ExprKamoshirenai(JcSentence& s);  // 66
void ExprKaraAru(JcSentence& s);  // 67
void ExprKaraToitte(JcSentence& s);  // 68
void ExprKaraKuru(JcSentence& s);  // 69
void ExprKaraKoso(JcSentence& s);  // 70
void ExprKaraMiru(JcSentence& s);  // 71
void ExprKaraMade(JcSentence& s);  // 72
void ExprKaraniha(JcSentence& s);  // 73
void ExprKariniTemo(JcSentence& s);  // 74
void ExprKariniTara(JcSentence& s);  // 75
void ExprKawarini(JcSentence& s);  // 76
void ExprTokoroniYoruto(JcSentence& s);  // 77
void ExprKiri(JcSentence& s);  // 78
void ExprKuseni(JcSentence& s);  // 79
void ExprKurai(JcSentence& s);  // 80
void ExprKuraiNara(JcSentence& s);  // 81
void ExprKosoA(JcSentence& s);  // 82
void ExprKosoB(JcSentence& s);  // 83
void ExprKotodakara(JcSentence& s);  // 84
void ExprKotoniYoruto(JcSentence& s);  // 85
void ExprKotomoArouni(JcSentence& s);  // 86
void ExprSai(JcSentence& s);  // 87
void ExprSaeBa(JcSentence& s);  // 88
void ExprSasuga(JcSentence& s);  // 89
void ExprZaruwoEnai(JcSentence& s);  // 90
void ExprSanagara(JcSentence& s);  // 91
void ExprToshikaOmoenai(JcSentence& s);  // 92
void ExprShikaNai(JcSentence& s);  // 93
void ExprShidai(JcSentence& s);  // 94
void ExprShitara(JcSentence& s);  // 95
void ExprShina(JcSentence& s);  // 96
void ExprSugiru(JcSentence& s);  // 97
void ExprSura(JcSentence& s);  // 98
void ExprSundenokotoni(JcSentence& s);  // 99
void ExprSeika(JcSentence& s);  // 100
void ExprSemete(JcSentence& s);  // 101
void ExprSounara(JcSentence& s);  // 102
void ExprSouniNaru(JcSentence& s);  // 103
void ExprSou(JcSentence& s);  // 104
void ExprSonomono(JcSentence& s);  // 105
void ExprSorehodo(JcSentence& s);  // 106
void ExprTaiHodo(JcSentence& s);  // 107
void ExprTaiMono(JcSentence& s);  // 108
void ExprTakuteShiyou(JcSentence& s);  // 109
void ExprTanni(JcSentence& s);  // 110
void ExprDake(JcSentence& s);  // 111
void ExprTatoe(JcSentence& s);  // 113
void ExprTabini(JcSentence& s);  // 114
void ExprTaraIi(JcSentence& s);  // 115
void ExprDarake(JcSentence& s);  // 116
void ExprTariShinai(JcSentence& s);  // 118
void ExprTaru(JcSentence& s);  // 119
void ExprDarou(JcSentence& s);  // 120
void ExprHoudewaNai(JcSentence& s);  // 121
void ExprTeShikataganai(JcSentence& s);  // 122
void ExprTsutsuAru(JcSentence& s);  // 125
void ExprTsutsu(JcSentence& s);  // 126
void ExprTsumori(JcSentence& s);  // 127
void ExprGroupTe(JcSentence& s);  // 128
void ExprSahodo(JcSentence& s);  // 129
// Writes the concession into slot 7 of the phrase head. After a nominal phrase the separate であれ,
// or であって and も, is consumed. A na-adjective carries the copula in its own ending, so there at
// most a following も is consumed.
void ExprDeare(JcSentence& s);  // 130
// With the て-form at word 3, いる at 4, 最中 at 5 and だ at 6, words 4 to 6 are consumed and the scan
// resumes at 4. The class letter is set only when one of the 最中 or ところ cases matched.
void ExprSaichuu(JcSentence& s);  // 131
// Replaces the main text of 済む itself, which stays active. Only a separate で before it is
// consumed; a て-form verb or adjective keeps its word because it still has its own meaning to
// render.
void ExprSumu(JcSentence& s);  // 132
// Tries 限り, then と, then a conditional ない. For a noun at word 4 with で, ない and 限り after it, words
// 5 to 7 are consumed; in the conditional case only 5 and 6 are, since the negation itself holds
// the condition.
void ExprNaiKagiri(JcSentence& s);  // 133
// Finds where the closing negation ends before rendering, because tense and a following なる are
// read there. For なければ at word 5 and なり, ませ, ん, でした at 6 to 9, the end offset is 4, so words 5 to
// 9 are consumed and でした selects the past text instead of the plain "must".
void ExprNakerebaNaranai(JcSentence& s);  // 134
// A か is consumed and becomes 吗 in side text B, while a question mark stays in the sentence and
// adds no 吗 here. With a noun at word 4 and じゃ, ない, か after it, words 5 to 7 go; with ？ in place
// of か, only 5 and 6.
void ExprJanai(JcSentence& s);  // 135
// Noun + でいい is tried first, and only where it closes the sentence. For a て-form verb at word 3
// followed by も, かまい, ませ, ん, the text goes before the verb and words 4 to 7 are consumed. After an
// adjective or noun + でも, the first word of leave stays active to carry the new main text.
void ExprTemoKamawanai(JcSentence& s);  // 136
// Both halves are checked before the first write, so a sentence with only one of them is left
// untouched. The second でも is sought from two words after the first, past its なければ.
void ExprDemoNakereba(JcSentence& s);  // 137
void ExprToAimatte(JcSentence& s);  // 138
// Accepts a nominal phrase, an adjectival noun stem or a terminal form before と. The class letter
// goes on the head of あれば although that word has just been consumed.
void ExprToAreba(JcSentence& s);  // 139
// The word after いい decides between advice and wish. For a verb at word 4 and と, いい, です, ね after
// it, the closer is at offset 4, so word 8 is consumed with 5 and 6, and です stays active. A けど
// that leads on to more text still marks a wish but is not consumed.
void ExprToIi(JcSentence& s);  // 140
// Writes nothing until both halves are found, each key with an active と right before it. The
// second search starts two words after the first key, which leaves room for that と.
void ExprToIiToIi(JcSentence& s);  // 141
void ExprGroupToIu(JcSentence& s);  // 142
void ExprGroupToIedomo(JcSentence& s);  // 143
void ExprToIwazu(JcSentence& s);  // 144
void ExprToOmowareru(JcSentence& s);  // 146
void ExprToori(JcSentence& s);  // 147
void ExprTokitara(JcSentence& s);  // 148
void ExprTeKiteiru(JcSentence& s);  // 149
void ExprTokoro(JcSentence& s);  // 150
void ExprDokoroka(JcSentence& s);  // 151
void ExprToSugu(JcSentence& s);  // 152
void ExprTotan(JcSentence& s);  // 153
void ExprTotomoni(JcSentence& s);  // 155
void ExprToNaku(JcSentence& s);  // 156
void ExprToNaru(JcSentence& s);  // 157
void ExprTonoKoto(JcSentence& s);  // 158
void ExprGroupTowaIenai(JcSentence& s);  // 159
void ExprGroupToMieru(JcSentence& s);  // 160
void ExprGroupNaiUchi(JcSentence& s);  // 161
void ExprUchini(JcSentence& s);  // 162
void ExprHazugaNai(JcSentence& s);  // 163
void ExprNakanaka(JcSentence& s);  // 164
void ExprGroupNagara(JcSentence& s);  // 165
void ExprGroupNi(JcSentence& s);  // 166
void ExprGroupYori(JcSentence& s);  // 167
void ExprKotowaNai(JcSentence& s);  // 168
void ExprKotogaAru(JcSentence& s);  // 169
void ExprKotoniNaru(JcSentence& s);  // 170
void ExprTame(JcSentence& s);  // 171
void ExprMettani(JcSentence& s);  // 172
void ExprMaeAto(JcSentence& s);  // 173
void ExprNiSuru(JcSentence& s);  // 174
void ExprToSuru(JcSentence& s);  // 175
void ExprKotogaOoi(JcSentence& s);  // 176
void ExprMoBaMo(JcSentence& s);  // 177
// Requires a noun-like word or one of part-of-speech group 1 before である, and a noun-like word or 「
// after it; otherwise the scan just moves to the next word. Before こと or の no text is written:
// that noun is consumed too, and the class letter is set on both the head and the phrase head.
void ExprDearu(JcSentence& s);  // 178
void ExprOoku(JcSentence& s);  // 180
void ExprNaruAdjective(JcSentence& s);  // 181
void ExprNaruNaStem(JcSentence& s);  // 182
void ExprLateMixed(JcSentence& s);  // 183
void ExprZuniSumu(JcSentence& s);  // 185
void ExprNaruTime(JcSentence& s);  // 186
void ExprKudasai(JcSentence& s);  // 187
void ExprChigau(JcSentence& s);  // 188
void ExprNoHito(JcSentence& s);  // 189
void ExprGroupGreeting(JcSentence& s);  // 190
void ExprGroupSetPhrase(JcSentence& s);  // 191
void ExprSukiKirai(JcSentence& s);  // 192

}  // namespace karavel::rules
