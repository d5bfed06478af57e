// The expression phase: the 192 rule slots in their fixed order.
#include <array>

#include "karavel/rules/expressions.h"

namespace karavel::rules {
namespace {

// Empty slots keep their places so that every other rule keeps its position.
constexpr std::array<ExpressionRule, kExpressionSlots> kSlots = {
    ExprKanarazushimoNeg,   // 1
    ExprAete,               // 2
    ExprAgeku,              // 3
    ExprAtakamo,            // 4
    ExprAtari,              // 5
    ExprAtte,               // 6
    ExprAnagachi,           // 7
    ExprAmarini,            // 8
    ExprAyauku,             // 9
    ExprAruiwa,             // 10
    ExprIuMademonai,        // 11
    EmptySlot,              // 12
    ExprIkanaru,            // 13
    ExprIkani,              // 14
    ExprIkanniYoru,         // 15
    ExprIkanwoTowazu,       // 16
    ExprIkuraTokorode,      // 17
    ExprIjou,               // 18
    ExprIkkouni,            // 19
    ExprIppou,              // 20
    ExprIchimen,            // 21
    ExprIppouDewa,          // 22
    ExprImanimo,            // 23
    ExprIyashikumo,         // 24
    ExprIwanya,             // 25
    ExprUe,                 // 26
    EmptySlot,              // 27
    EmptySlot,              // 28
    ExprMai,                // 29
    ExprOuga,               // 30
    ExprDewanaika,          // 31
    ExprToOmottara,         // 32
    ExprTokoroe,            // 33
    ExprMoShinai,           // 34
    ExprNimoNai,            // 35
    ExprMononara,           // 36
    ExprUru,                // 37
    ExprOkage,              // 38
    ExprOki,                // 39
    ExprOsoregaAru,         // 40
    ExprOboegaNai,          // 41
    ExprOroka,              // 42
    ExprAuthorMarker,       // 43
    ExprSoretomo,           // 44
    ExprKagiriA,            // 45
    ExprKagiriB,            // 46
    ExprKagiriC,            // 47
    ExprGatai,              // 48
    ExprKatawara,           // 49
    ExprGachi,              // 50
    ExprIttara,             // 51
    ExprKadoukaNitsuite,    // 52
    ExprKadoukaKakaru,      // 53
    ExprKotogaDekiru,       // 54
    ExprGoto,               // 55
    ExprKotoniSuru,         // 56
    ExprSoudaA,             // 57
    ExprSoudaB,             // 58
    ExprSoudaC,             // 59
    ExprTeMiru,             // 60
    ExprKatoOmou,           // 61
    ExprKanarazushimo,      // 62
    ExprKanenai,            // 63
    ExprKaneru,             // 64
    ExprKanoyouda,          // 65
    ExprKamoshirenai,       // 66
    ExprKaraAru,            // 67
    ExprKaraToitte,         // 68
    ExprKaraKuru,           // 69
    ExprKaraKoso,           // 70
    ExprKaraMiru,           // 71
    ExprKaraMade,           // 72
    ExprKaraniha,           // 73
    ExprKariniTemo,         // 74
    ExprKariniTara,         // 75
    ExprKawarini,           // 76
    ExprTokoroniYoruto,     // 77
    ExprKiri,               // 78
    ExprKuseni,             // 79
    ExprKurai,              // 80
    ExprKuraiNara,          // 81
    ExprKosoA,              // 82
    ExprKosoB,              // 83
    ExprKotodakara,         // 84
    ExprKotoniYoruto,       // 85
    ExprKotomoArouni,       // 86
    ExprSai,                // 87
    ExprSaeBa,              // 88
    ExprSasuga,             // 89
    ExprZaruwoEnai,         // 90
    ExprSanagara,           // 91
    ExprToshikaOmoenai,     // 92
    ExprShikaNai,           // 93
    ExprShidai,             // 94
    ExprShitara,            // 95
    ExprShina,              // 96
    ExprSugiru,             // 97
    ExprSura,               // 98
    ExprSundenokotoni,      // 99
    ExprSeika,              // 100
    ExprSemete,             // 101
    ExprSounara,            // 102
    ExprSouniNaru,          // 103
    ExprSou,                // 104
    ExprSonomono,           // 105
    ExprSorehodo,           // 106
    ExprTaiHodo,            // 107
    ExprTaiMono,            // 108
    ExprTakuteShiyou,       // 109
    ExprTanni,              // 110
    ExprDake,               // 111
    EmptySlot,              // 112
    ExprTatoe,              // 113
    ExprTabini,             // 114
    ExprTaraIi,             // 115
    ExprDarake,             // 116
    EmptySlot,              // 117
    ExprTariShinai,         // 118
    ExprTaru,               // 119
    ExprDarou,              // 120
    ExprHoudewaNai,         // 121
    ExprTeShikataganai,     // 122
    EmptySlot,              // 123
    EmptySlot,              // 124
    ExprTsutsuAru,          // 125
    ExprTsutsu,             // 126
    ExprTsumori,            // 127
    ExprGroupTe,            // 128
    ExprSahodo,             // 129
    ExprDeare,              // 130
    ExprSaichuu,            // 131
    ExprSumu,               // 132
    ExprNaiKagiri,          // 133
    ExprNakerebaNaranai,    // 134
    ExprJanai,              // 135
    ExprTemoKamawanai,      // 136
    ExprDemoNakereba,       // 137
    ExprToAimatte,          // 138
    ExprToAreba,            // 139
    ExprToIi,               // 140
    ExprToIiToIi,           // 141
    ExprGroupToIu,          // 142
    ExprGroupToIedomo,      // 143
    ExprToIwazu,            // 144
    EmptySlot,              // 145
    ExprToOmowareru,        // 146
    ExprToori,              // 147
    ExprTokitara,           // 148
    ExprTeKiteiru,          // 149
    ExprTokoro,             // 150
    ExprDokoroka,           // 151
    ExprToSugu,             // 152
    ExprTotan,              // 153
    EmptySlot,              // 154
    ExprTotomoni,           // 155
    ExprToNaku,             // 156
    ExprToNaru,             // 157
    ExprTonoKoto,           // 158
    ExprGroupTowaIenai,     // 159
    ExprGroupToMieru,       // 160
    ExprGroupNaiUchi,       // 161
    ExprUchini,             // 162
    ExprHazugaNai,          // 163
    ExprNakanaka,           // 164
    ExprGroupNagara,        // 165
    ExprGroupNi,            // 166
    ExprGroupYori,          // 167
    ExprKotowaNai,          // 168
    ExprKotogaAru,          // 169
    ExprKotoniNaru,         // 170
    ExprTame,               // 171
    ExprMettani,            // 172
    ExprMaeAto,             // 173
    ExprNiSuru,             // 174
    ExprToSuru,             // 175
    ExprKotogaOoi,          // 176
    ExprMoBaMo,             // 177
    ExprDearu,              // 178
    EmptySlot,              // 179
    ExprOoku,               // 180
    ExprNaruAdjective,      // 181
    ExprNaruNaStem,         // 182
    ExprLateMixed,          // 183
    EmptySlot,              // 184
    ExprZuniSumu,           // 185
    ExprNaruTime,           // 186
    ExprKudasai,            // 187
    ExprChigau,             // 188
    ExprNoHito,             // 189
    ExprGroupGreeting,      // 190
    ExprGroupSetPhrase,     // 191
    ExprSukiKirai,          // 192
};

}  // namespace

void EmptySlot(JcSentence&) {}

void RunExpressionRules(JcSentence& s) {
  for (ExpressionRule rule : kSlots) rule(s);
}

void RunExpressionSlot(JcSentence& s, int position) {
  if (position >= 1 && position <= kExpressionSlots) kSlots[position - 1](s);
}

std::span<const ExpressionRule, kExpressionSlots> ExpressionSlotTable() { return kSlots; }

}  // namespace karavel::rules
