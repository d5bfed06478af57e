// The expression phase: the 192 rule slots in their fixed order.
#include <array>
#include <string>

#include "karavel/rules/expressions.h"
#include "karavel/transfer/trace.h"

namespace karavel::rules {
namespace {

// Each slot's rule and, for the trace, its name: position p at index p - 1. Empty slots keep
// their places so that every other rule keeps its position.
#define KARAVEL_EXPRESSION_SLOTS(SLOT) \
  SLOT(ExprKanarazushimoNeg)    /* 1 */ \
  SLOT(ExprAete)                /* 2 */ \
  SLOT(ExprAgeku)               /* 3 */ \
  SLOT(ExprAtakamo)             /* 4 */ \
  SLOT(ExprAtari)               /* 5 */ \
  SLOT(ExprAtte)                /* 6 */ \
  SLOT(ExprAnagachi)            /* 7 */ \
  SLOT(ExprAmarini)             /* 8 */ \
  SLOT(ExprAyauku)              /* 9 */ \
  SLOT(ExprAruiwa)              /* 10 */ \
  SLOT(ExprIuMademonai)         /* 11 */ \
  SLOT(EmptySlot)               /* 12 */ \
  SLOT(ExprIkanaru)             /* 13 */ \
  SLOT(ExprIkani)               /* 14 */ \
  SLOT(ExprIkanniYoru)          /* 15 */ \
  SLOT(ExprIkanwoTowazu)        /* 16 */ \
  SLOT(ExprIkuraTokorode)       /* 17 */ \
  SLOT(ExprIjou)                /* 18 */ \
  SLOT(ExprIkkouni)             /* 19 */ \
  SLOT(ExprIppou)               /* 20 */ \
  SLOT(ExprIchimen)             /* 21 */ \
  SLOT(ExprIppouDewa)           /* 22 */ \
  SLOT(ExprImanimo)             /* 23 */ \
  SLOT(ExprIyashikumo)          /* 24 */ \
  SLOT(ExprIwanya)              /* 25 */ \
  SLOT(ExprUe)                  /* 26 */ \
  SLOT(EmptySlot)               /* 27 */ \
  SLOT(EmptySlot)               /* 28 */ \
  SLOT(ExprMai)                 /* 29 */ \
  SLOT(ExprOuga)                /* 30 */ \
  SLOT(ExprDewanaika)           /* 31 */ \
  SLOT(ExprToOmottara)          /* 32 */ \
  SLOT(ExprTokoroe)             /* 33 */ \
  SLOT(ExprMoShinai)            /* 34 */ \
  SLOT(ExprNimoNai)             /* 35 */ \
  SLOT(ExprMononara)            /* 36 */ \
  SLOT(ExprUru)                 /* 37 */ \
  SLOT(ExprOkage)               /* 38 */ \
  SLOT(ExprOki)                 /* 39 */ \
  SLOT(ExprOsoregaAru)          /* 40 */ \
  SLOT(ExprOboegaNai)           /* 41 */ \
  SLOT(ExprOroka)               /* 42 */ \
  SLOT(ExprAuthorMarker)        /* 43 */ \
  SLOT(ExprSoretomo)            /* 44 */ \
  SLOT(ExprKagiriA)             /* 45 */ \
  SLOT(ExprKagiriB)             /* 46 */ \
  SLOT(ExprKagiriC)             /* 47 */ \
  SLOT(ExprGatai)               /* 48 */ \
  SLOT(ExprKatawara)            /* 49 */ \
  SLOT(ExprGachi)               /* 50 */ \
  SLOT(ExprIttara)              /* 51 */ \
  SLOT(ExprKadoukaNitsuite)     /* 52 */ \
  SLOT(ExprKadoukaKakaru)       /* 53 */ \
  SLOT(ExprKotogaDekiru)        /* 54 */ \
  SLOT(ExprGoto)                /* 55 */ \
  SLOT(ExprKotoniSuru)          /* 56 */ \
  SLOT(ExprSoudaA)              /* 57 */ \
  SLOT(ExprSoudaB)              /* 58 */ \
  SLOT(ExprSoudaC)              /* 59 */ \
  SLOT(ExprTeMiru)              /* 60 */ \
  SLOT(ExprKatoOmou)            /* 61 */ \
  SLOT(ExprKanarazushimo)       /* 62 */ \
  SLOT(ExprKanenai)             /* 63 */ \
  SLOT(ExprKaneru)              /* 64 */ \
  SLOT(ExprKanoyouda)           /* 65 */ \
  SLOT(ExprKamoshirenai)        /* 66 */ \
  SLOT(ExprKaraAru)             /* 67 */ \
  SLOT(ExprKaraToitte)          /* 68 */ \
  SLOT(ExprKaraKuru)            /* 69 */ \
  SLOT(ExprKaraKoso)            /* 70 */ \
  SLOT(ExprKaraMiru)            /* 71 */ \
  SLOT(ExprKaraMade)            /* 72 */ \
  SLOT(ExprKaraniha)            /* 73 */ \
  SLOT(ExprKariniTemo)          /* 74 */ \
  SLOT(ExprKariniTara)          /* 75 */ \
  SLOT(ExprKawarini)            /* 76 */ \
  SLOT(ExprTokoroniYoruto)      /* 77 */ \
  SLOT(ExprKiri)                /* 78 */ \
  SLOT(ExprKuseni)              /* 79 */ \
  SLOT(ExprKurai)               /* 80 */ \
  SLOT(ExprKuraiNara)           /* 81 */ \
  SLOT(ExprKosoA)               /* 82 */ \
  SLOT(ExprKosoB)               /* 83 */ \
  SLOT(ExprKotodakara)          /* 84 */ \
  SLOT(ExprKotoniYoruto)        /* 85 */ \
  SLOT(ExprKotomoArouni)        /* 86 */ \
  SLOT(ExprSai)                 /* 87 */ \
  SLOT(ExprSaeBa)               /* 88 */ \
  SLOT(ExprSasuga)              /* 89 */ \
  SLOT(ExprZaruwoEnai)          /* 90 */ \
  SLOT(ExprSanagara)            /* 91 */ \
  SLOT(ExprToshikaOmoenai)      /* 92 */ \
  SLOT(ExprShikaNai)            /* 93 */ \
  SLOT(ExprShidai)              /* 94 */ \
  SLOT(ExprShitara)             /* 95 */ \
  SLOT(ExprShina)               /* 96 */ \
  SLOT(ExprSugiru)              /* 97 */ \
  SLOT(ExprSura)                /* 98 */ \
  SLOT(ExprSundenokotoni)       /* 99 */ \
  SLOT(ExprSeika)               /* 100 */ \
  SLOT(ExprSemete)              /* 101 */ \
  SLOT(ExprSounara)             /* 102 */ \
  SLOT(ExprSouniNaru)           /* 103 */ \
  SLOT(ExprSou)                 /* 104 */ \
  SLOT(ExprSonomono)            /* 105 */ \
  SLOT(ExprSorehodo)            /* 106 */ \
  SLOT(ExprTaiHodo)             /* 107 */ \
  SLOT(ExprTaiMono)             /* 108 */ \
  SLOT(ExprTakuteShiyou)        /* 109 */ \
  SLOT(ExprTanni)               /* 110 */ \
  SLOT(ExprDake)                /* 111 */ \
  SLOT(EmptySlot)               /* 112 */ \
  SLOT(ExprTatoe)               /* 113 */ \
  SLOT(ExprTabini)              /* 114 */ \
  SLOT(ExprTaraIi)              /* 115 */ \
  SLOT(ExprDarake)              /* 116 */ \
  SLOT(EmptySlot)               /* 117 */ \
  SLOT(ExprTariShinai)          /* 118 */ \
  SLOT(ExprTaru)                /* 119 */ \
  SLOT(ExprDarou)               /* 120 */ \
  SLOT(ExprHoudewaNai)          /* 121 */ \
  SLOT(ExprTeShikataganai)      /* 122 */ \
  SLOT(EmptySlot)               /* 123 */ \
  SLOT(EmptySlot)               /* 124 */ \
  SLOT(ExprTsutsuAru)           /* 125 */ \
  SLOT(ExprTsutsu)              /* 126 */ \
  SLOT(ExprTsumori)             /* 127 */ \
  SLOT(ExprGroupTe)             /* 128 */ \
  SLOT(ExprSahodo)              /* 129 */ \
  SLOT(ExprDeare)               /* 130 */ \
  SLOT(ExprSaichuu)             /* 131 */ \
  SLOT(ExprSumu)                /* 132 */ \
  SLOT(ExprNaiKagiri)           /* 133 */ \
  SLOT(ExprNakerebaNaranai)     /* 134 */ \
  SLOT(ExprJanai)               /* 135 */ \
  SLOT(ExprTemoKamawanai)       /* 136 */ \
  SLOT(ExprDemoNakereba)        /* 137 */ \
  SLOT(ExprToAimatte)           /* 138 */ \
  SLOT(ExprToAreba)             /* 139 */ \
  SLOT(ExprToIi)                /* 140 */ \
  SLOT(ExprToIiToIi)            /* 141 */ \
  SLOT(ExprGroupToIu)           /* 142 */ \
  SLOT(ExprGroupToIedomo)       /* 143 */ \
  SLOT(ExprToIwazu)             /* 144 */ \
  SLOT(EmptySlot)               /* 145 */ \
  SLOT(ExprToOmowareru)         /* 146 */ \
  SLOT(ExprToori)               /* 147 */ \
  SLOT(ExprTokitara)            /* 148 */ \
  SLOT(ExprTeKiteiru)           /* 149 */ \
  SLOT(ExprTokoro)              /* 150 */ \
  SLOT(ExprDokoroka)            /* 151 */ \
  SLOT(ExprToSugu)              /* 152 */ \
  SLOT(ExprTotan)               /* 153 */ \
  SLOT(EmptySlot)               /* 154 */ \
  SLOT(ExprTotomoni)            /* 155 */ \
  SLOT(ExprToNaku)              /* 156 */ \
  SLOT(ExprToNaru)              /* 157 */ \
  SLOT(ExprTonoKoto)            /* 158 */ \
  SLOT(ExprGroupTowaIenai)      /* 159 */ \
  SLOT(ExprGroupToMieru)        /* 160 */ \
  SLOT(ExprGroupNaiUchi)        /* 161 */ \
  SLOT(ExprUchini)              /* 162 */ \
  SLOT(ExprHazugaNai)           /* 163 */ \
  SLOT(ExprNakanaka)            /* 164 */ \
  SLOT(ExprGroupNagara)         /* 165 */ \
  SLOT(ExprGroupNi)             /* 166 */ \
  SLOT(ExprGroupYori)           /* 167 */ \
  SLOT(ExprKotowaNai)           /* 168 */ \
  SLOT(ExprKotogaAru)           /* 169 */ \
  SLOT(ExprKotoniNaru)          /* 170 */ \
  SLOT(ExprTame)                /* 171 */ \
  SLOT(ExprMettani)             /* 172 */ \
  SLOT(ExprMaeAto)              /* 173 */ \
  SLOT(ExprNiSuru)              /* 174 */ \
  SLOT(ExprToSuru)              /* 175 */ \
  SLOT(ExprKotogaOoi)           /* 176 */ \
  SLOT(ExprMoBaMo)              /* 177 */ \
  SLOT(ExprDearu)               /* 178 */ \
  SLOT(EmptySlot)               /* 179 */ \
  SLOT(ExprOoku)                /* 180 */ \
  SLOT(ExprNaruAdjective)       /* 181 */ \
  SLOT(ExprNaruNaStem)          /* 182 */ \
  SLOT(ExprLateMixed)           /* 183 */ \
  SLOT(EmptySlot)               /* 184 */ \
  SLOT(ExprZuniSumu)            /* 185 */ \
  SLOT(ExprNaruTime)            /* 186 */ \
  SLOT(ExprKudasai)             /* 187 */ \
  SLOT(ExprChigau)              /* 188 */ \
  SLOT(ExprNoHito)              /* 189 */ \
  SLOT(ExprGroupGreeting)       /* 190 */ \
  SLOT(ExprGroupSetPhrase)      /* 191 */ \
  SLOT(ExprSukiKirai)           /* 192 */

// Passed to the slot list as SLOT, this turns each entry into the bare function name and a comma,
// so the list becomes an array initializer. The numbers beside the entries are comments, gone
// before the macro expands: a rule's position comes from its place in the list alone, and a wrong
// number there goes unnoticed by the compiler.
#define KARAVEL_SLOT_RULE(rule) rule,
// An entry too many fails to compile, but one too few does not: the array's tail is then
// value-initialized, with no rule to call. To retire a rule, put EmptySlot in its place. Deleting
// the entry would move each later rule up by one and leave the last position without a rule.
constexpr std::array<ExpressionRule, kExpressionSlots> kSlots = {KARAVEL_EXPRESSION_SLOTS(KARAVEL_SLOT_RULE)};
#undef KARAVEL_SLOT_RULE
// The # operator makes a string of the argument as written, so the entry at position 2 gives
// "ExprAete". Renaming a rule in the list therefore changes its name in the trace too.
#define KARAVEL_SLOT_NAME(rule) #rule,
// Expanded from the same list as kSlots, so index p - 1 means the same slot in both arrays and a
// name cannot drift from its rule when entries are added or moved.
constexpr std::array<const char*, kExpressionSlots> kSlotNames = {KARAVEL_EXPRESSION_SLOTS(KARAVEL_SLOT_NAME)};
#undef KARAVEL_SLOT_NAME
#undef KARAVEL_EXPRESSION_SLOTS

}  // namespace

// Fills a place in the table with a function that can be called like the others, so the loops
// below need no test for a missing rule. In a traced run it still counts as a step, for instance
// at position 12, where the sentence comes out as it went in.
void EmptySlot(JcSentence&) {}

// Runs the slots from position 1 to the last on one sentence, which each rule edits in place and
// hands on to the next. Order matters because rules switch off the words they take up and look for
// words still active: slot 44 switches off the か of an それとも question, and slots 51 and 52 ask for
// an active か. Moving a rule can change which one claims a phrase. Both branches call the same
// rules in the same order.
void RunExpressionRules(JcSentence& s) {
  // Asked once, before the first slot, so an untraced run builds no step strings. A change of the
  // trace state while the rules run has no effect on which branch is used.
  if (!transfer::TraceActive()) {
    for (ExpressionRule rule : kSlots) rule(s);
    return;
  }
  // Counts positions from 1, as the list and the trace text do, so both arrays are read at p - 1.
  for (int p = 1; p <= kExpressionSlots; ++p) {
    kSlots[p - 1](s);
    // Recorded after the rule has run, so the step goes with the sentence as slot p left it. For p
    // = 54 the text is "expressions: slot 54 ExprKotogaDekiru".
    transfer::TraceStep(s, "expressions: slot " + std::to_string(p) + " " + kSlotNames[p - 1]);
  }
}

// Runs one rule by its 1-based position on the sentence as the caller has it: earlier slots are
// not run first, and no trace step is written. Position 170 calls kSlots[169], ExprKotoniNaru.
void RunExpressionSlot(JcSentence& s, int position) {
  // A position outside the table, such as 0 or 193, does nothing and reports nothing. The test
  // must come before the lookup, since 0 would give index -1.
  if (position >= 1 && position <= kExpressionSlots) kSlots[position - 1](s);
}

// A read-only view, not a copy: kSlots has static storage, so the span stays valid for the whole
// run. Its length is part of the type, and its indexes start at 0, one below the slot's position,
// so slot 44 is element 43.
std::span<const ExpressionRule, kExpressionSlots> ExpressionSlotTable() { return kSlots; }

}  // namespace karavel::rules
