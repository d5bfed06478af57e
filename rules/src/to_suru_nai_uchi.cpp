// The walks of the と block from とする to とのこと (slots 153-158 and 175) and the three group walks
// とはいえない, とみえる and ないうちに (slots 159-161).
#include "karavel/rules/rule_support.h"

namespace karavel::rules {
namespace {

// Each walk goes over a sentence's word positions, matches a run of Japanese function words by
// offset from the word there, writes the Chinese wording into slots, side text or main text of the
// nodes, and usually switches the matched words off. Offset 0 is mostly the content word before
// the expression, which stays on. Active tests no longer see a word that was switched off, while
// Plain tests still do, so the order of rules and of cases decides who gets a word. In a
// FirstMatch chain the first case to return true ends the chain, even if it wrote nothing.
bool NounOrTerminal(const Anchor& a) { return a.Is(IsNounLike, 0) || a.Is(IsTerminalForm, 0); }
// Differs from NounOrTerminal only in the noun test, a nominal phrase instead of a noun-like word,
// so the two are not interchangeable.
bool NominalOrTerminal(const Anchor& a) { return a.Is(IsNominalPhrase, 0) || a.Is(IsTerminalForm, 0); }

// Slot k of node n := text, with T1 behind it when word i is a nominal; then the link.
void SetSlotWithT1(JcSentence& s, const Anchor& a, int n, int k, std::string_view text, int link) {
  SetSlot(s, n, k, text, link);
  if (a.Is(IsNominalPhrase, 0)) AppendSlot(s, n, k, zh::kT1, link);
}

// The first translation's code begins with '0': the sense a later phase reads.
void SelectSenseZero(JcSentence& s, int w) {
  TranslationEntry* first = EditNode(s, w).translations;
  if (first == nullptr) return;
  // An empty code needs a new terminator before its first byte is overwritten: "" becomes "0". A
  // longer code keeps its tail, so "12" becomes "02".
  if (first->code[0] == '\0') first->code[1] = '\0';
  first->code[0] = '0';
}

// ---- とはいえない group ----

bool SaysToWaIe(const Anchor& a) {
  // Matches いえ and 言え by surface, so とはいう and its other forms fall through to the later cases of
  // the chain. What follows at offset 4 is left for the caller to test.
  return a.ActiveSurface(1, Sj<"と">()) && a.ActiveSurface(2, Sj<"は">()) &&
         a.ActiveSurfaceIn(3, {Sj<"いえ">(), Sj<"言え">()});
}

// Runs before TowaIenaiChain on the same anchor. Once it has switched off offsets 0 to 3, the
// chain finds no active と and は there, so the text in slot 7 is not written over by case 1.
void DakeToWaIe(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurface(0, Sj<"だけ">()) || !SaysToWaIe(a)) return;
  int p = a.PhraseHead(0);
  SetSlot(s, p, 7, zh::kDakeToWaIenai, a.at(0));
  if (a.Is(IsNominalPhrase, 0)) AppendSlot(s, p, 7, zh::kT1, a.at(0));
  // Starts at 0, unlike most rules here: だけ is part of the expression and goes with it. A ない at
  // offset 4 is not touched.
  a.Off(0, 3);
}

// (noun)とは思う: と and は count however earlier rules left them. The phrase above と becomes a
// quotation (D21, TO3) of the phrase above 思う when it hangs from it; a phrase head 0 (a word
// without a parent) hangs from nothing.
bool RewireToQuotation(JcSentence& s, int p, int q) {
  if (p == 0 || q == 0 || HeadPhraseOf(s, p) != q) return false;
  int handled = 0;
  // The old relation name must be read here, before the lines below overwrite it with D21. What
  // the removal leaves in handled is passed on to the new relation, so the replacement carries the
  // same value.
  RemoveRelationBetween(s, q, p, Text(Word(s, p).relation), &handled);
  SetRelationSlotOf(s, p, "D21", q);
  WordRecord& w = EditWord(s, p);
  SetText(w.relation, "D21");
  SetText(w.case_value, "TO3");
  AddRelationBetween(s, q, p, "D21", handled);
  return true;
}

// The bars on both sides of each name in the list delimit whole names. The buffer holds seven
// characters and a terminator.
bool IsTopicCase(const JcSentence& s, int n) {
  char name[8] = {};
  CopyCaseName(s, n, name, sizeof name);
  return CodeInList("|TO2|TO3|TO5|", Text(name));
}

void TowaIenaiChain(JcSentence& s, const Anchor& a) {
  int i = a.at(0);
  // Tests と and は while they are still active, so the cases that use it fail on words an earlier
  // rule has consumed. Case 5 does its own test because it must not depend on that.
  auto toha = [&] { return a.ActiveSurface(1, Sj<"と">()) && a.ActiveSurface(2, Sj<"は">()); };
  FirstMatch(
      [&] {  // 1 とはいえ(ない)
        // With 学生/と/は/いえ/ない the offsets run from 0 to 4. An adjectival noun stem is accepted here
        // and in case 4, but not in cases 2 and 3.
        if (!NominalOrTerminal(a) && !a.Is(IsAdjectivalNounStem, 0)) return false;
        if (!SaysToWaIe(a)) return false;
        int p = a.PhraseHead(0);
        SetSlotWithT1(s, a, p, 7, zh::kToWaIe, i + 1);
        a.Off(1, 3);
        // When ない follows, slot 7 is set afresh with the negative wording, so T1 is appended to
        // the new text and does not appear twice. Without ない the first text stands.
        if (a.ActiveBaseForm(4, Sj<"ない">())) {
          SetSlotWithT1(s, a, p, 7, zh::kToWaIenai, i + 1);
          a.Off(4);
        }
        return true;
      },
      [&] {  // 2 とはいうものの
        // Must come before case 3, which would also match this いう and would then leave もの and の
        // switched on.
        if (!NominalOrTerminal(a) || !toha() || !a.ActiveSurfaceIn(3, {Sj<"言う">(), Sj<"いう">()}) ||
            !a.ActiveSurface(4, Sj<"もの">()) || !a.ActiveSurface(5, Sj<"の">())) {
          return false;
        }
        SetSlotWithT1(s, a, a.Root(0), 7, zh::kToWaIe, i + 1);
        a.Off(1, 5);
        SetClassLetter(s, a.Head(3), 'z');
        return true;
      },
      [&] {  // 3 とはいう(も)
        // Compares base forms, so conjugated forms of いう match too, where case 2 accepts only the
        // dictionary form as written.
        if (!NominalOrTerminal(a) || !toha() || !a.ActiveBaseFormIn(3, {Sj<"言う">(), Sj<"いう">()})) return false;
        SetSlotWithT1(s, a, a.Root(0), 7, zh::kToWaIe, i + 1);
        a.Off(1, 3);
        if (a.ActiveSurface(4, Sj<"も">())) a.Off(4);
        return true;
      },
      [&] {  // 4 とは限らない
        if (!NominalOrTerminal(a) && !a.Is(IsAdjectivalNounStem, 0)) return false;
        if (!toha() || !a.ActiveBaseFormIn(3, {Sj<"限る">(), Sj<"かぎる">()}) || !a.ActiveBaseForm(4, Sj<"ない">())) {
          return false;
        }
        // The one text stands for the whole of とは限らない, so ない is switched off with the rest; left
        // on, it would remain as a second negation.
        SetSlot(s, a.Root(0), 5, zh::kAnagachi, i + 1);
        a.Off(1, 4);
        return true;
      },
      [&] {  // 5 とは思う
        // The anchor here is と itself, not the word before it, so は is at offset 1 and the verb at
        // 2. Case 6 may already have switched と off from the noun's position, and the Plain tests
        // still find it.
        if (!a.PlainSurface(0, Sj<"と">()) || !a.PlainSurface(1, Sj<"は">()) || !a.ActiveBaseForm(2, Sj<"思う">())) {
          return false;
        }
        // The verb gets its wording whether or not the rewiring below succeeds; only は depends on
        // that result.
        SetMainText(s, i + 2, zh::kToWaOmou);
        // は goes with the rewiring; otherwise it stays for the particle rules.
        if (RewireToQuotation(s, a.PhraseHead(0), a.PhraseHead(2))) a.Off(1);
        return true;
      },
      [&] {  // 6 (noun)とは, when the phrase above と is a topic
        if (!a.Is(IsNominalPhrase, 0) || !toha()) return false;
        // Asks about the phrase above と but writes into the phrase above the noun. Only と is
        // switched off; は stays on for other rules.
        if (IsTopicCase(s, a.PhraseHead(1))) {
          SetSlot(s, a.PhraseHead(0), 12, zh::kToWa, i + 1);
          a.Off(1);
        }
        return true;
      });
}

// ---- とみえる group ----

void ToMieruChain(JcSentence& s, const Anchor& a) {
  int i = a.at(0);
  auto stem_terminal_noun = [&] {
    return a.Is(IsAdjectivalNounStem, 0) || a.Is(IsTerminalForm, 0) || a.Is(IsNounLike, 0);
  };
  auto tomo = [&] { return a.ActiveSurface(1, Sj<"と">()) && a.ActiveSurface(2, Sj<"も">()); };
  auto noun_terminal_stem = [&] {
    return a.Is(IsNounLike, 0) || a.Is(IsTerminalForm, 0) || a.Is(IsAdjectivalNounStem, 0);
  };
  // The word just before the copula must be a nominal: どんな/人/でも has n = 2, and a further word
  // between どんな and the nominal makes it 3. どんな stays on and its phrase head carries the text.
  auto donna = [&](int n) {  // どんな (…) N でも / であれ / であろうと, the copula at offset n
    if (!a.ActiveSurface(0, Sj<"どんな">()) || !a.Is(IsNominalPhrase, n - 1)) return false;
    if (!a.ActiveSurfaceIn(n, {Sj<"でも">(), Sj<"であれ">()}) &&
        !(a.ActiveSurface(n, Sj<"であろう">()) && a.ActiveSurface(n + 1, Sj<"と">()))) {
      return false;
    }
    SetSlot(s, a.PhraseHead(0), 7, zh::kDonnaDemo, i + n);
    a.Off(n);
    // であろう was accepted only with this と. After でも or であれ it is optional, and goes as well if it
    // is there.
    if (a.ActiveSurface(n + 1, Sj<"と">())) a.Off(n + 1);
    return true;
  };
  FirstMatch(
      [&] {  // 1 とみえる
        if (!stem_terminal_noun() || !a.ActiveSurface(1, Sj<"と">()) ||
            !a.ActiveBaseFormIn(2, {Sj<"見える">(), Sj<"みえる">()})) {
          return false;
        }
        // The text goes to the phrase above 見える, not to the one above word 0, and both と and the
        // verb are then switched off.
        SetSlot(s, a.PhraseHead(2), 1, zh::kToMieru, i + 1);
        a.Off(1, 2);
        return true;
      },
      [&] {  // 2 とみられる
        // られる is compared by base form, so conjugated forms such as られた are taken too. 見る without
        // it is left alone.
        if (!stem_terminal_noun() || !a.ActiveSurface(1, Sj<"と">()) ||
            !a.ActiveBaseFormIn(2, {Sj<"見る">(), Sj<"みる">()}) || !a.ActiveBaseForm(3, Sj<"られる">())) {
          return false;
        }
        int p = a.PhraseHead(2);
        SetSlot(s, p, 7, zh::kToOmowareru, i + 1);
        a.Off(1, 3);
        if (a.Is(IsNounLike, 0)) AppendSlot(s, p, 7, zh::kT1, i + 1);
        return true;
      },
      [&] {  // 3 ともいえる
        if (!a.Is(IsNominalPhrase, 0) && !a.Is(IsTerminalForm, 0) && !a.Is(IsAdverb, 0)) return false;
        if (!tomo() || !a.ActiveBaseFormIn(3, {Sj<"言える">(), Sj<"いえる">()})) return false;
        int r = a.Root(0);
        SetSlot(s, r, 1, zh::kTomoIeru, i + 1);
        a.Off(1, 3);
        // A terminal form or an adverb gets the text alone; T1 follows only a nominal.
        if (a.Is(IsNominalPhrase, 0)) AppendSlot(s, r, 1, zh::kT1, i + 1);
        return true;
      },
      [&] {  // 4 はともかく / は別として
        if (!a.Is(IsNominalPhrase, 0) && !a.Is(IsAdnominalForm, 0)) return false;
        if (!a.ActiveSurface(1, Sj<"は">()) || !a.ActiveSurfaceIn(2, {Sj<"ともかく">(), Sj<"別">(), Sj<"べつ">()})) {
          return false;
        }
        SetSlot(s, a.PhraseHead(2), 7, zh::kWaTomokaku, i + 1);
        a.Off(1, 2);
        // として after 別 is dropped only as a pair; a と without して behind it stays on.
        if (a.ActiveSurface(3, Sj<"と">()) && a.ActiveSurface(4, Sj<"して">())) a.Off(3, 4);
        return true;
      },
      [&] {  // 5 (imperative)ども(imperative)ども, the same verb twice
        // In 行け/ども/行け/ども the verbs are at 0 and 2. Comparing their surfaces keeps two different
        // imperatives from matching.
        if (!a.Is(IsImperative, 0) || !a.ActiveSurface(1, Sj<"ども">()) || !a.Is(IsImperative, 2) ||
            !a.ActiveSurface(3, Sj<"ども">()) || Text(Word(s, i).surface) != Text(Word(s, i + 2).surface)) {
          return false;
        }
        SetSideText(s, i, SideText::kA, zh::kDomoDomo);
        // Two single calls, because a range from 1 to 3 would also switch off the second verb.
        a.Off(1);
        a.Off(3);
        return true;
      },
      [&] {  // 6 AともBともつかない: both nominals stay
        if (!a.Is(IsNominalPhrase, 0) || !tomo() || !a.Is(IsNominalPhrase, 3) ||
            !a.ActiveBaseForm(4, Sj<"ともつかない">())) {
          return false;
        }
        SetSlot(s, a.PhraseHead(0), 13, zh::kTomoTsukanaiA, i + 1);
        // The second nominal takes its text on its own node, i + 3, while the first takes it on
        // its phrase head. Each links to the word right after its nominal.
        SetSlot(s, i + 3, 13, zh::kTomoTsukanaiB, i + 4);
        a.Off(2);
        a.Off(1);
        a.Off(4);
        return true;
      },
      [&] {  // 7 ともなく
        if (!a.Is(IsParticle, 0) && !a.Is(IsVerbTerminal, 0)) return false;
        if (!tomo() || !a.ActiveSurface(3, Sj<"なく">())) return false;
        int p = a.PhraseHead(0);
        // T2 has to be written first, since the ともなく wording is appended behind it in the same
        // slot.
        SetSlotWithPendingOverride(s, p, 13, zh::kT2, i + 1);
        AppendSlot(s, p, 13, zh::kTomonaku, i + 1);
        a.Off(1, 3);
        SetClassLetter(s, a.Head(3), 'z');
        return true;
      },
      [&] {  // 8 ともなると / ともなれば / ともなったら; once なる is there no later case is tried
        if (!noun_terminal_stem() || !tomo() || !a.ActiveBaseForm(3, Sj<"なる">())) return false;
        bool to_after = a.ActiveSurface(4, Sj<"と">());
        // なる without a と behind it and in neither of these two forms is not this expression.
        // Returning true leaves all its words on and still stops the chain.
        if (!to_after && !a.ConjFormIs(3, "6") && !a.ConjFormIs(3, "10")) return true;
        SetSlot(s, a.PhraseHead(0), 7, zh::kToNaru, i + 1);
        a.Off(1, 3);
        SetClassLetter(s, a.Head(3), 'z');
        if (to_after) a.Off(4);
        return true;
      },
      [&] {  // 9 ともなったら as one word
        // Here the whole expression is one word at offset 1, so the class letter goes to that
        // word's head, where case 8 uses offset 3.
        if (!noun_terminal_stem() || !a.ActiveSurface(1, Sj<"ともなったら">())) return false;
        SetSlot(s, a.PhraseHead(0), 7, zh::kToNaru, i + 1);
        // Only one word to switch off, as the conditional ending is already inside it.
        a.Off(1);
        SetClassLetter(s, a.Head(1), 'z');
        return true;
      },
      [&] { return donna(2); },  // 10 どんなNでも
      [&] { return donna(3); });  // 11 どんなN Nでも
}

// ---- ないうちに group ----

// The negative expressions' verb: an irrealis form, or the continuative し of a サ変 verb.
bool IsNegatableVerb(const Anchor& a) {
  return a.Is(IsIrrealisForm, 0) || (a.Is(IsSahenVerb, 0) && a.Is(IsVerbRenyou, 0));
}

// Slot k of node n := T2 through the pending override, then `text` behind it; all or nothing.
void NegatedSlot(JcSentence& s, int n, int k, std::string_view text, int link) {
  SetSlotWithPendingOverride(s, n, k, zh::kT2, link);
  AppendSlot(s, n, k, text, link);
}

void NaiUchiChain(JcSentence& s, const Anchor& a) {
  int i = a.at(0);
  int h = a.Head(0);
  int ph = a.PhraseHead(0);
  // Worked out once, before a case switches anything off. Cases 9 and 10 use the wider test, which
  // also admits a word of group 9 before ない; the others need the verb.
  bool verb = IsNegatableVerb(a);
  bool verb_or_particle = verb || a.PosGroupIs(0, "9");
  auto nai = [&] { return a.ActiveSurface(1, Sj<"ない">()); };
  auto naide = [&] { return a.ActiveSurface(1, Sj<"ないで">()); };
  // last is the offset of the closing ない: 5 when は stands in between, 4 when it does not. A wrong
  // value would leave part of the expression switched on.
  auto cannot_help = [&](int last) {  // ないではいられない and its forms
    NegatedSlot(s, h, 5, zh::kNaideWaIrarenai, i + 1);
    a.Off(1, last);
    return true;
  };
  FirstMatch(
      [&] {  // 1 ないうちに
        if (!verb || !nai() || !a.ActiveSurfaceIn(2, {Sj<"うち">(), Sj<"内">()}) || !a.ActiveSurface(3, Sj<"に">())) {
          return false;
        }
        SetSlotWithPendingOverride(s, h, 8, "", i + 1);
        AppendSlot(s, h, 8, zh::kNaiUchiSlot, i + 1);
        SetSideText(s, h, SideText::kA, zh::kNaiUchi);
        // No 的: the clause is the time, 在没凉之前, with its own 在 as the に goes.
        SetClassLetter(s, h, 'z');
        SetSlot(s, a.PhraseHead(3), 6, transfer::zh::kCaseC1, i + 3);
        a.Off(1, 3);
        return true;
      },
      [&] {  // 2 ないかぎり: the negation is looked for from the ない itself
        if (!verb || !nai() || !a.ActiveSurfaceIn(2, {Sj<"限り">(), Sj<"かぎり">()})) return false;
        int n = FindNextNegation(s, i + 1);
        // No negation found: nothing is written and かぎり stays on, yet the chain ends here.
        if (n == 0) return true;
        SetSlot(s, ph, 7, zh::kT4, i + 1);
        SetSlot(s, h, 8, zh::kT2, i + 1);
        a.Off(1, 2);
        DropNegation(s, n);
        SetClassLetter(s, a.Head(1), 'z');
        return true;
      },
      [&] {  // 3 ないことはない
        if (!verb || !nai() || !a.ActiveSurface(2, Sj<"こと">()) || !a.ActiveSurface(3, Sj<"は">()) ||
            !a.ActiveBaseForm(4, Sj<"ない">())) {
          return false;
        }
        // Both ない are inside the range switched off below, so this single text has to carry the
        // whole double negation.
        SetSlot(s, h, 8, zh::kNaiKotowaNai, i + 1);
        a.Off(1, 4);
        SetClassLetter(s, a.Head(1), 'z');
        return true;
      },
      [&] {  // 4 ないではおられない (は and おら are two words)
        if (!verb || !naide() || !a.ActiveSurface(2, Sj<"は">()) || !a.ActiveSurface(3, Sj<"おら">()) ||
            !a.ActiveSurface(4, Sj<"れ">()) || !a.ActiveBaseForm(5, Sj<"ない">())) {
          return false;
        }
        return cannot_help(5);
      },
      [&] {  // 5 ないではいられない
        // Same length as case 4, differing only in いら for おら, so ない is again at offset 5.
        if (!verb || !naide() || !a.ActiveSurface(2, Sj<"は">()) || !a.ActiveSurface(3, Sj<"いら">()) ||
            !a.ActiveSurface(4, Sj<"れ">()) || !a.ActiveBaseForm(5, Sj<"ない">())) {
          return false;
        }
        return cannot_help(5);
      },
      [&] {  // 6 ないでいられない / ないでおられない
        if (!verb || !naide()) return false;
        // Without は the two verbs are split differently, い/られ but おら/れ. Testing them as pairs
        // rejects mixtures, and either pair puts ない at offset 4.
        bool irare = a.ActiveSurface(2, Sj<"い">()) && a.ActiveSurface(3, Sj<"られ">());
        bool orare = a.ActiveSurface(2, Sj<"おら">()) && a.ActiveSurface(3, Sj<"れ">());
        if ((!irare && !orare) || !a.ActiveBaseForm(4, Sj<"ない">())) return false;
        return cannot_help(4);
      },
      [&] {  // 7 ないでいる
        // Must stay behind case 6: the い of ないでいられない also has the base form いる, and this case
        // would take it and leave られない behind.
        if (!verb || !naide() || !a.ActiveBaseForm(2, Sj<"いる">())) return false;
        SetSlot(s, h, 8, zh::kNaideIru, i + 1);
        a.Off(1, 2);
        return true;
      },
      [&] {  // 8 ないで済む / なくて済む; なくてすみません is an apology for it (行けなくてすみません)
        if (!verb || !a.ActiveSurfaceIn(1, {Sj<"ないで">(), Sj<"なくて">()}) ||
            !a.ActiveBaseFormIn(2, {Sj<"済む">(), Sj<"すむ">()})) {
          return false;
        }
        // In なくて/すみ/ませ/ん the last word is recognised by its base form ぬ. The later cases need ない
        // or ならない at offset 1, so the apology keeps all its words.
        if (a.ActiveSurface(3, Sj<"ませ">()) && a.ActiveBaseForm(4, Sj<"ぬ">())) return false;
        SetSlot(s, ph, 13, zh::kNaideSumu, i + 1);
        a.Off(1, 2);
        return true;
      },
      [&] {  // 9 ないとも限らない
        if (!verb_or_particle || !nai() || !a.ActiveSurface(2, Sj<"と">()) || !a.ActiveSurface(3, Sj<"も">()) ||
            !a.ActiveSurfaceIn(4, {Sj<"限ら">(), Sj<"かぎら">()}) || !a.ActiveSurface(5, Sj<"ない">())) {
          return false;
        }
        SetSlot(s, h, 5, zh::kNaiTomoKagiranai, i + 1);
        a.Off(1, 5);
        // A word of group 9 before ない is no verb, so the text gets an extra piece behind it that a
        // verb does not need.
        if (a.PosGroupIs(0, "9")) AppendSlot(s, h, 5, zh::kNaiTomoKagiranaiParticle, i + 1);
        return true;
      },
      [&] {  // 10 ないはずはない / ならないはずがない
        if (!verb_or_particle || !a.ActiveSurfaceIn(1, {Sj<"ない">(), Sj<"ならない">()}) ||
            !a.ActiveSurface(2, Sj<"はず">()) || !a.ActiveSurfaceIn(3, {Sj<"は">(), Sj<"が">()}) ||
            !a.ActiveBaseForm(4, Sj<"ない">())) {
          return false;
        }
        NegatedSlot(s, h, 5, zh::kHazuwaNai, i + 1);
        // ならない holds a verb of its own, なる, which would be lost when the word is switched off, so
        // its meaning is added behind the two pieces already in slot 5.
        if (a.PlainSurface(1, Sj<"ならない">())) AppendSlot(s, h, 5, zh::kBecome, i + 1);
        a.Off(1, 4);
        SetClassLetter(s, a.Head(1), 'z');
        return true;
      },
      [&] {  // 11 ないまでも
        // も is required: ないまで alone does not match and keeps its words.
        if (!verb || !nai() || !a.ActiveSurface(2, Sj<"まで">()) || !a.ActiveSurface(3, Sj<"も">())) return false;
        SetSlot(s, h, 5, zh::kNaiMademo, i + 1);
        a.Off(1, 3);
        return true;
      },
      [&] {  // 12 ないものはない
        // Built like case 3 with もの in place of こと; the text again replaces both negations.
        if (!verb || !nai() || !a.ActiveSurface(2, Sj<"もの">()) || !a.ActiveSurface(3, Sj<"は">()) ||
            !a.ActiveBaseForm(4, Sj<"ない">())) {
          return false;
        }
        SetSlot(s, h, 8, zh::kNaiMonowaNai, i + 1);
        a.Off(1, 4);
        SetClassLetter(s, a.Head(1), 'z');
        return true;
      },
      [&] {  // 13 ないわけにはいかない
        if (!verb || !nai() || !a.ActiveSurface(2, Sj<"わけ">()) || !a.ActiveSurface(3, Sj<"に">()) ||
            !a.ActiveSurface(4, Sj<"は">()) || !a.ActiveSurface(5, Sj<"いか">()) || !a.ActiveBaseForm(6, Sj<"ない">())) {
          return false;
        }
        // Seven words in all, 0 to 6. The two negations together amount to an obligation, written
        // on the phrase head instead of the word head, and only the verb stays on.
        SetSlot(s, ph, 2, zh::kMust, i + 1);
        a.Off(1, 6);
        return true;
      });
}

}  // namespace

// All three cases share the test for と and a form of する. A form that none of them accepts, such as
// a plain とする, is left unchanged.
void ExprToSuru(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!NounOrTerminal(a) || !a.ActiveSurface(1, Sj<"と">()) || !a.ActiveBaseForm(2, Sj<"する">())) return;
    FirstMatch(
        [&] {  // とすれば, としたら
          // The conditional form only loses its words here; no slot is written.
          if (!a.Is(IsConditionalForm, 2)) return false;
          a.Off(1, 2);
          return true;
        },
        [&] {  // とすると: the last と stays
          if (!a.ActiveSurface(2, Sj<"する">()) || !a.ActiveSurface(3, Sj<"と">())) return false;
          SetSlot(s, a.PhraseHead(0), 7, zh::kT4, i + 1);
          a.Off(1, 2);
          return true;
        },
        [&] {  // としても
          if (!a.ActiveSurface(2, Sj<"して">()) || !a.ActiveSurface(3, Sj<"も">())) return false;
          SetSlot(s, a.Root(0), 7, zh::kT3, i + 1);
          a.Off(1, 3);
          // The concession has two halves: slot 7 of the root opens the として も clause, and this one
          // goes to the head of the main clause.
          SetSlotText(s, MainClauseHead(s, i), 16, zh::kT5);
          return true;
        });
  });
}

void ExprTotan(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(IsVerbTaForm, 0) || !a.ActiveSurfaceIn(1, {Sj<"途端">(), Sj<"とたん">()})) return;
    int h = a.Head(0);
    // Written before the governor's text below, as both use slot 17; in the reverse order this one
    // would replace T6 when the two nodes are the same.
    SetSlotText(s, h, 17, zh::kTotan);
    SetClassLetter(s, h, 'z');
    a.Off(1);
    // When the governor is the verb's own head, T6 takes the place of the phrase.
    SetSlotText(s, GoverningPhraseOf(s, i + 1), 17, zh::kT6);
    if (a.ActiveSurface(2, Sj<"に">())) a.Off(2);
    // Applies to the た-form verb itself, not to 途端, and changes which sense a later phase reads.
    SelectSenseZero(s, i);
  });
}

// と同時に over the whole sentence first, then と共に.
void ExprTotomoni(JcSentence& s) {
  auto verb_or_nominal = [&](const Anchor& a) { return a.Is(IsVerbTerminal, 0) || a.Is(IsNominalPhrase, 0); };
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!verb_or_nominal(a) || !a.ActiveSurface(1, Sj<"と">()) || !a.ActiveSurface(2, Sj<"同時">()) ||
        !a.ActiveSurface(3, Sj<"に">())) {
      return;
    }
    SetSideText(s, a.PhraseHead(0), SideText::kB, zh::kToDouji);
    a.Off(1, 3);
  });
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!verb_or_nominal(a) || !a.ActiveSurface(1, Sj<"と">()) ||
        !a.ActiveSurfaceIn(2, {Sj<"共に">(), Sj<"ともに">()})) {
      return;
    }
    int p = a.PhraseHead(0);
    // The verb test decides when a word passes both tests. A nominal gets a preposition-like text
    // in slot 6 besides its side text; a verb gets the same wording as と同時に.
    if (!a.Is(IsVerbTerminal, 0)) {
      SetSlot(s, p, 6, zh::kTomoniWith, i + 1);
      SetSideText(s, p, SideText::kB, zh::kTomoni);
    } else {
      SetSideText(s, p, SideText::kB, zh::kToDouji);
    }
    a.Off(1, 2);
  });
}

void ExprToNaku(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!a.Is(HasPrefixChar, 0) || !a.ActiveSurface(1, Sj<"と">()) || !a.ActiveSurface(2, Sj<"なく">())) return;
    // Linked to word i, which stays on, where most rules here link to the と at i + 1.
    SetSlot(s, a.PhraseHead(0), 4, zh::kToNaku, i);
    a.Off(1, 2);
  });
}

void ExprToNaru(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    if (!NominalOrTerminal(a) || !a.ActiveSurface(1, Sj<"と">()) || !a.ActiveBaseForm(2, Sj<"なる">())) return;
    bool to_after = a.ActiveSurface(3, Sj<"と">());
    // なる as a plain predicate is left alone; it needs one of the two forms or a と behind it. This
    // is the counterpart, without も, of case 8 in ToMieruChain, but it writes slot 2 instead of 7.
    if (!a.ConjFormIs(2, "10") && !a.ConjFormIs(2, "6") && !to_after) return;
    SetSlot(s, a.PhraseHead(0), 2, zh::kToNaru, i + 1);
    a.Off(1, 2);
    SetClassLetter(s, a.Head(2), 'z');
    if (to_after) a.Off(3);
  });
}

void ExprTonoKoto(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    auto tono = [&] { return a.ActiveSurface(1, Sj<"と">()) && a.ActiveSurface(2, Sj<"の">()); };
    FirstMatch(
        [&] {  // とのことだ: slot 15's link stays as it was
          // Tried before the general との case, which could otherwise take こと as its noun and leave
          // ことだ switched on.
          if (!a.Is(IsTerminalForm, 0) || !tono() || !a.ActiveSurfaceIn(3, {Sj<"こと">(), Sj<"事">()}) ||
              !a.ActiveBaseForm(4, Sj<"だ">())) {
            return false;
          }
          SetSlotText(s, a.Root(0), 15, zh::kTonoKotoda);
          a.Off(1, 4);
          return true;
        },
        [&] {  // との (noun)
          if (!a.Is(IsTerminalForm, 0) && !a.Is(IsVolitionalVerb, 0) && !a.Is(IsImperative, 0)) return false;
          if (!tono() || !a.Is(IsNounLike, 3)) return false;
          // The text goes to the head of the noun after との, not to the clause before it, and the
          // noun stays on.
          SetSlot(s, a.Head(3), 7, zh::kTono, i + 1);
          a.Off(1, 2);
          return true;
        });
  });
}

void ExprGroupTowaIenai(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    // Must precede the chain at each position, so that だけとはいえ is taken whole before case 1 can
    // match its latter part.
    DakeToWaIe(s, a);
    TowaIenaiChain(s, a);
  });
}

void ExprGroupToMieru(JcSentence& s) {
  ScanPositions(s, [&](int i) { ToMieruChain(s, Anchor(s, i)); });
}

void ExprGroupNaiUchi(JcSentence& s) {
  ScanPositions(s, [&](int i) { NaiUchiChain(s, Anchor(s, i)); });
}

}  // namespace karavel::rules
