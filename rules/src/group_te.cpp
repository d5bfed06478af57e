// The て-form group (slot 128): a verb in its て form (some patterns also take a continuative verb,
// a ないで or a サ変 noun) followed by an auxiliary, an adjective or a particle: てばかりいる,
// てはいけない, てほしい, てもらう, てくれる, ていく, てください, ておく, てから …. Each pattern writes
// the Chinese of the construction on the verb's head and consumes the words that Chinese carries.
// The patterns are a table of (conditions, effects) rows tried in order; the first whose
// conditions hold ends the search at that word, even when its effects write nothing.
#include <string>
#include <string_view>

#include "karavel/rules/rule_support.h"
#include "karavel/transfer/agenda.h"
#include "karavel/transfer/generation.h"

namespace karavel::rules {
namespace {

bool Te(const Anchor& a) { return a.Is(IsVerbTeForm, 0); }
bool Naide(const Anchor& a) { return a.ActiveSurface(0, Sj<"ないで">()); }
// The ちゃ / じゃ form speech makes of ては (見ちゃ, 飲んじゃ, 泳いじゃ).
bool Cha(const Anchor& a) { return a.Is(IsVerbLike, 0) && a.Is(IsPredicateWord, 0) && a.ConjFormIs(0, "13"); }

// How many words say "not" at offset n: ない (1), あり ませ ん (3), or none (0).
int NegationLength(const Anchor& a, int n) {
  if (a.ActiveBaseForm(n, Sj<"ない">())) return 1;
  if (a.ActiveSurface(n, Sj<"あり">()) && a.ActiveSurface(n + 1, Sj<"ませ">()) && a.ActiveSurface(n + 2, Sj<"ん">())) {
    return 3;
  }
  return 0;
}

// The wish of てもらいたい on slot k of node n: 想, or 不想 when a negation follows たい (consumed).
void RenderWish(JcSentence& s, const Anchor& a, int n, int k) {
  if (int neg = NegationLength(a, 3); neg > 0) {
    SetSlotText(s, n, k, zh::kTakunai);
    a.Off(3, 2 + neg);
  } else {
    SetSlotText(s, n, k, zh::kWantTo);
  }
  a.Off(2);
}

// The agent of a favour: the nearest から or に before the verb after a person or an organisation
// (警察に来てもらいたい), passing a に of another clause that names no one (車にぶつけられたので). 0
// when there is none.
// The search stops at a verb of an earlier action joined by its て form (店に持って行って見てもらった):
// a に before it is where that action went.
int FavourAgentMarker(const JcSentence& s, int verb) {
  for (int c = verb - 1; c > 1; --c) {
    if (IsVerbTeForm(s, c) && IsActive(s, c)) return 0;
    if (!IsActive(s, c) || !(SurfaceIs(s, c, Sj<"から">()) || SurfaceIs(s, c, Sj<"に">()))) continue;
    // What one becomes (医者になる) is no one acting.
    if (SurfaceIs(s, c, Sj<"に">()) && BaseFormIsOneOf(s, c + 1, {&Sj<"なる">(), &Sj<"成る">()})) continue;
    // A person named with a suffix after it (田中さん, 子供たち).
    int noun = c > 2 && Text(Word(s, c - 1).pos_group) == "14" ? c - 2 : c - 1;
    if (SemanticBeginsOrHas(Text(Word(s, noun).semantic), "12")) return c;
  }
  return 0;
}

bool IsDoneByComingOrWaiting(const JcSentence& s, int verb);
bool IsDoneByComing(const JcSentence& s, int verb);
bool IsOwnConduct(const JcSentence& s, int verb);
bool NamesItsReceiver(const JcSentence& s, int verb);

// A favour received that describes a noun (友達に紹介してもらった店) names the thing by what the
// giver did for the speaker: the giver is the clause's subject (朋友给我介绍的店, 朋友告诉我的店), with
// no 让 of a favour asked.
bool DescribesAFavourReceived(const JcSentence& s, const Anchor& a) {
  return Text(Word(s, a.Head(0)).relation) == "D3" && NegationLength(a, 2) == 0 && !Naide(a) &&
         !a.ActiveBaseForm(2, Sj<"たい">());
}

// A favour told as received (撮ってもらいました, 見てもらった), neither wished nor denied: the past
// follows もらう.
bool TellsAFavourReceived(const Anchor& a) {
  return !Naide(a) && NegationLength(a, 2) == 0 && !a.ActiveBaseForm(2, Sj<"たい">()) &&
         (a.Is(IsPastForm, 1) || a.Is(IsPastForm, 2));
}

// もらっている after a verb that names whom it reaches: the giver goes on doing it for the speaker
// (先生に日本語を教えてもらっています: 老师教我日语), told as a favour received is.
bool TeachingOrShowingGoesOn(const JcSentence& s, const Anchor& a) {
  return a.Is(IsVerbTeForm, 1) && a.PlainBaseForm(2, Sj<"いる">()) && NamesItsReceiver(s, a.at(0));
}

// The giver is the clause's subject, as a が phrase is, not the one its verb reaches (告诉…): the
// relation is labelled so and placed here, where no case rule turns it back into a に phrase.
void ReadAsSubject(JcSentence& s, int head, int giver) {
  int steps = 0;
  for (AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit; it = it->next, ++steps) {
    if (it->head != head || it->dependent != giver || Text(it->label) != "D13") continue;
    SetText(it->label, "D20");
    SetRelationEnabled(s, head, giver, 0);
    AddAgenda(s, head, giver, "SUB");
    return;
  }
}

// A favour received and told: the giver was asked and helped the speaker (请朋友帮我拍了照片); one who
// came or waited did only that (请朋友来了), and a verb that names whom it reaches names the speaker
// itself, with the giver as its subject (站务员告诉了我).
void TellFavourFromAgent(JcSentence& s, const Anchor& a, int giver) {
  int h = a.Head(0);
  if (NamesItsReceiver(s, a.at(0))) {
    ReadAsSubject(s, h, giver);
    return;
  }
  SetSlotText(s, giver, 13, zh::kPlease);
  if (IsDoneByComingOrWaiting(s, a.at(0))) return;
  SetSlotText(s, h, 6, zh::kHelpMeBriefly);
  SetSlotLink(s, h, 6, a.at(1));
}

// A favour received from no one named, told: the speaker had someone do it, said just before the
// verb (请人修理了手表, 拿去请人看了). A verb that names whom it reaches names the speaker instead
// (告诉了我).
void TellFavourFromSomeone(JcSentence& s, const Anchor& a) {
  int verb = a.PlainBaseForm(0, Sj<"する">()) && a.Is(IsSahenNoun, -1) ? a.at(-1) : a.at(0);
  if (NamesItsReceiver(s, verb) || !Text(Node(s, verb).main_text).empty()) return;
  std::string text(zh::kPleaseSomeone);
  text += FirstTranslation(s, verb);
  SetMainText(s, verb, text);
}

// A causative at word 0 with no one named with に or を before it (by a person's noun) lets the
// speaker do the act: 让我 (写真を撮らせてください: 请让我拍照片; 早く帰らせてもらいます: 请让我早点回去).
bool LetsTheSpeaker(const JcSentence& s, const Anchor& a) {
  if (!a.ActiveBaseFormIn(0, {Sj<"させる">(), Sj<"せる">()})) return false;
  for (int c = a.at(0) - 1; c > 1 && !SurfaceIs(s, c, Sj<"、">()); --c) {
    if (!IsActive(s, c) || !IsParticle(s, c) || !(SurfaceIs(s, c, Sj<"に">()) || SurfaceIs(s, c, Sj<"を">()))) continue;
    int noun = c > 2 && Text(Word(s, c - 1).pos_group) == "14" ? c - 2 : c - 1;
    if (SemanticBeginsOrHas(Text(Word(s, noun).semantic), "12")) return false;
  }
  return true;
}

// The speaker is let do the act, and the causative says no more: slot 13 of the verb's head, linked
// to the causative, which like a favour asked stands before the act's adverbials (请让我在这里放行李).
void LetTheSpeaker(JcSentence& s, const Anchor& a) {
  SetSlot(s, a.Head(0), 13, zh::kSaseteKureru, a.at(0));
  a.Off(0);
}

// てもらう / ないでもらう: 让 on the agent's phrase (让朋友教), or, without an agent, 请 on the verb.
void TeMorau(JcSentence& s, const Anchor& a) {
  int h = a.Head(0);
  if (int c = FavourAgentMarker(s, a.at(0)); c != 0) {
    int p = PhraseHeadOf(s, c - 1);
    if (SurfaceIs(s, c, Sj<"に">())) SetText(EditWord(s, p).case_value, "NI0");
    SwitchOff(s, c);
    if (DescribesAFavourReceived(s, a)) {
      ReadAsSubject(s, h, p);
      if (!IsDoneByComingOrWaiting(s, a.at(0)) && !NamesItsReceiver(s, a.at(0))) {
        SetSlotText(s, h, 6, zh::kGiveToSpeaker);
        SetSlotLink(s, h, 6, a.at(1));
      }
    } else if (TellsAFavourReceived(a) || TeachingOrShowingGoesOn(s, a)) {
      TellFavourFromAgent(s, a, p);
    } else if (int neg = NegationLength(a, 2); neg > 0) {
      SetSlotText(s, p, 13, zh::kTeMorawanai);
      a.Off(2, 1 + neg);
    } else {
      SetSlotText(s, p, 13, zh::kLet);
    }
    if (Naide(a)) {
      AppendSideText(s, p, SideText::kA, zh::kNaideMorau);
      a.Off(0);
    }
    if (a.ActiveBaseForm(2, Sj<"たい">())) RenderWish(s, a, p, 5);
  } else if (TellsAFavourReceived(a)) {
    TellFavourFromSomeone(s, a);
  } else {
    if (a.ActiveBaseForm(2, Sj<"たい">())) RenderWish(s, a, h, 2);
    if (int neg = NegationLength(a, 2); neg > 0) {
      SetSlotText(s, h, 2, zh::kT2);
      a.Off(2, 1 + neg);
    }
    if (Naide(a)) {
      AppendSlotText(s, h, 2, zh::kPleaseDont);
      a.Off(0);
    } else {
      AppendSlotText(s, h, 2, zh::kPlease);
      if (LetsTheSpeaker(s, a)) LetTheSpeaker(s, a);
    }
  }
  a.Off(1);
}

// てほしい / ないでほしい: a wish that another act. 希望 goes before the one named with に (息子に医者に
// なってほしい: 希望儿子当医生); with no one named the wish is for the hearer, said of the whole predicate
// (早く来てほしい: 希望你早点来); ないで adds 不要 (希望你不要…).
void TeHoshii(JcSentence& s, const Anchor& a) {
  int h = a.Head(0);
  bool naide = Naide(a);
  int c = FavourAgentMarker(s, a.at(0));
  if (c != 0 && SurfaceIs(s, c, Sj<"に">())) {
    int p = PhraseHeadOf(s, c - 1);
    SetText(EditWord(s, p).case_value, "NI0");
    SwitchOff(s, c);
    SetSlot(s, p, 13, transfer::zh::kHopeThat, a.at(1));
    if (naide) SetSlot(s, h, 13, zh::kNaideHoshii, a.at(1));
  } else {
    SetSlot(s, h, 7, naide ? zh::kHopeYouDont : zh::kHopeYou, a.at(1));
  }
  if (naide) a.Off(0);
  a.Off(1);
}

// Help asked for with nothing and no one named is help for the speaker (手伝ってください: 请帮帮我);
// 帮忙 alone leaves the Chinese listener asking whom to help.
void HelpTheSpeaker(JcSentence& s, int verb) {
  if (!BaseFormIsOneOf(s, verb, {&Sj<"手伝う">(), &Sj<"てつだう">()}) || !Text(Node(s, verb).main_text).empty()) return;
  int head = HeadOf(s, verb);
  if (RelationDependentByLabel(s, head, "D13") != 0 || RelationDependentByLabel(s, head, "D11") != 0) return;
  if (SurfaceIs(s, verb - 1, Sj<"を">()) || SurfaceIs(s, verb - 1, Sj<"に">())) return;
  SetMainText(s, verb, Text(Node(s, verb).text_a).empty() ? zh::kHelpMeOut : zh::kHelpMeBriefly);
}

// What one is asked with the honorific prefix to show is shown for checking (パスポートをお見せください:
// 请出示护照), not shown to look at (给…看).
void ShowForChecking(JcSentence& s, const Anchor& a) {
  if (!a.ActiveSurfaceIn(-1, {Sj<"お">(), Sj<"御">()}) || !a.ActiveBaseFormIn(0, {Sj<"見せる">(), Sj<"みせる">()})) return;
  SetMainText(s, a.at(0), zh::kShowForChecking);
}

// A verb that hands something over (貸す: 借给) asked for with no receiver named gives it to the
// speaker: 借给我. 借给 alone lacks the receiver Chinese needs after 给. Whether it named the speaker.
bool GiveToSpeaker(JcSentence& s, int verb) {
  std::string_view chinese = FirstTranslation(s, verb);
  if (!Text(Node(s, verb).main_text).empty()) return false;
  std::string_view give = LastCharacter(chinese);
  if (give.size() < 2 || zh::kGiveToSpeaker.substr(0, give.size()) != give) return false;
  if (RelationDependentByLabel(s, HeadOf(s, verb), "D13") != 0) return false;
  return SetMainText(s, verb, std::string(chinese) + std::string(zh::kGiveToSpeaker.substr(give.size())));
}

// What an action asked for with てください does for the speaker, said after 请: an exchange is made
// for the speaker (部屋を替えてください: 请给我换房间), a car one rides is called for the speaker
// (タクシーを呼んでください: 请帮我叫出租车). Empty when the action names whom it is for or does
// nothing for the asker (救急車を呼んでください: 请叫救护车).
std::string_view PleaseForTheSpeaker(const JcSentence& s, int verb) {
  int head = HeadOf(s, verb);
  if (RelationDependentByLabel(s, head, "D13") != 0) return {};
  int word = BaseFormIs(s, verb, Sj<"する">()) ? verb - 1 : verb;
  if (word < 1) return {};
  if (BaseFormIsOneOf(s, word, {&Sj<"替える">(), &Sj<"換える">(), &Sj<"取り替える">(), &Sj<"取り換える">(),
                                &Sj<"交換">()})) {
    return zh::kKudasai;
  }
  int object = RelationDependentByLabel(s, head, "D11");
  if (BaseFormIs(s, word, Sj<"呼ぶ">()) && object != 0 &&
      SemanticBeginsOrHas(Text(Word(s, HeadLeafOf(s, object)).semantic), "14650")) {
    return zh::kPleaseHelpMe;
  }
  return {};
}

// A person the favour is done to, named with に on the verb (弟に買ってくれた).
bool ReceiverNamed(const JcSentence& s, int head) {
  int to = RelationDependentByLabel(s, head, "D13");
  return to != 0 && SemanticBeginsOrHas(Text(Word(s, HeadLeafOf(s, to)).semantic), "12");
}

// Coming or going somewhere is all one does: 能来吗, never 能帮我来吗.
bool IsDoneByComing(const JcSentence& s, int verb) {
  std::string_view chinese = FirstTranslation(s, verb);
  return IsMovementVerb(s, verb) || chinese == transfer::zh::kGoVerb || chinese == transfer::zh::kComeVerb;
}

// Waiting, speaking, sitting or queueing is the hearer's own conduct, asked of them, not a service
// done for the speaker: 能再等一下吗, 能说慢一点吗, never 能帮我等.
bool IsOwnConduct(const JcSentence& s, int verb) {
  return IsDoneByComingOrWaiting(s, verb) ||
         BaseFormIsOneOf(s, verb, {&Sj<"話す">(), &Sj<"はなす">(), &Sj<"言う">(), &Sj<"いう">(), &Sj<"しゃべる">(),
                                   &Sj<"座る">(), &Sj<"並ぶ">(), &Sj<"急ぐ">()});
}

// Coming, going or waiting for one is the whole favour: 朋友来了, 朋友等了, never 给我来.
bool IsDoneByComingOrWaiting(const JcSentence& s, int verb) {
  return IsDoneByComing(s, verb) || BaseFormIsOneOf(s, verb, {&Sj<"待つ">(), &Sj<"まつ">()});
}

// A verb whose Chinese has a place for whom it is done (告诉…, 跟…搭话): the speaker goes there.
bool NamesItsReceiver(const JcSentence& s, int verb) {
  return FirstTranslation(s, verb).find(transfer::zh::kEllipsis) != std::string_view::npos;
}

// The auxiliary after the て form asked with ますか or ませんか.
bool AskedWithMasuKa(const Anchor& a) {
  return (a.PlainSurface(2, Sj<"ます">()) && a.PlainSurface(3, Sj<"か">())) ||
         (a.PlainSurface(2, Sj<"ませ">()) && a.PlainBaseForm(3, Sj<"ぬ">()) && a.PlainBaseForm(4, Sj<"か">()));
}

// くれる asked casually with the tone alone, plain or denied (貸してくれる？, 撮ってくれない？).
bool AskedByTheTone(const Anchor& a) {
  if (a.PlainSurface(1, Sj<"くれる">())) return a.PlainSurfaceIn(2, {"?", Sj<"？">()});
  return a.PlainBaseForm(1, Sj<"くれる">()) && a.PlainBaseForm(2, Sj<"ない">()) && a.PlainSurfaceIn(3, {"?", Sj<"？">()});
}

// A favour asked whose act is all the hearer is asked: a verb that names the speaker as the one it
// reaches, with no one named with に (能告诉我…吗, 能借给我吗), help (能帮帮我吗), an act honoured with お
// or ご, a state to bring about (能安静一点吗) or the hearer's own conduct (能来吗, 能再等一下吗). Any
// other is a favour done for the speaker (能帮我叫出租车吗).
bool AsksTheWholeAct(JcSentence& s, const Anchor& a) {
  int h = a.Head(0);
  GiveToSpeaker(s, a.at(0));
  // A noun said as the verb with する names the act (連絡してくれる: 能联系我吗); a time with に is no
  // one reached (六時に起こしてくれる: 能六点叫醒我吗).
  int act = BaseFormIs(s, a.at(0), Sj<"する">()) && IsSahenNoun(s, a.at(0) - 1) ? a.at(0) - 1 : a.at(0);
  bool to_me = (NamesItsReceiver(s, act) && !ReceiverNamed(s, h)) ||
               Text(Node(s, a.at(0)).main_text).ends_with(zh::kGiveToSpeaker);
  // Help asked for is help for the speaker: 能帮帮我吗, 能帮我搬家吗, not 能帮我帮忙吗.
  bool helps_me = BaseFormIsOneOf(s, a.at(0), {&Sj<"手伝う">(), &Sj<"てつだう">()});
  if (helps_me) HelpTheSpeaker(s, a.at(0));
  if (helps_me && Text(Node(s, a.at(0)).main_text).empty()) SetMainText(s, a.at(0), zh::kHelpMeBriefly);
  bool honoured = a.ActiveSurfaceIn(-1, {Sj<"お">(), Sj<"御">(), Sj<"ご">()});
  // A state the hearer is to bring about is theirs (静かにしていただけますか: 能安静一点吗).
  bool made_so = a.PlainBaseForm(0, Sj<"する">()) && (a.Is(IsAdjectiveRenyou, -1) || a.Is(IsNaAdjectiveRenyou, -1));
  // Coming after another act's て-form says which way that act goes (買ってきてくれる: 能帮我买…吗).
  bool direction = IsDoneByComing(s, a.at(0)) && IsVerbTeForm(s, a.at(0) - 1);
  // Kept going (待っていてもらえますか: 能等一下吗), the conduct is the verb's before いる.
  int conduct = a.PlainBaseForm(0, Sj<"いる">()) && IsVerbTeForm(s, a.at(0) - 1) ? a.at(0) - 1 : a.at(0);
  bool own_conduct = IsOwnConduct(s, conduct) && !direction;
  return to_me || helps_me || honoured || made_so || own_conduct;
}

// てくれる: a request (てくれますか, asked as てもらえますか is, or casually by the tone) or a causative
// (させてくれる) changes the text on slot 6. Told as done, the favour is done for the speaker (给我做的),
// unless the clause names whom it was for; coming or going for one says no more than the coming (朋友来了).
void TeKureru(JcSentence& s, const Anchor& a) {
  int h = a.Head(0);
  int slot = 6;
  bool casual = AskedByTheTone(a);
  bool request = AskedWithMasuKa(a) || casual;
  bool causative = a.ActiveBaseFormIn(0, {Sj<"させる">(), Sj<"せる">()});
  bool treat = a.ActiveBaseForm(-1, Sj<"おごる">());
  if (request && causative) {
    a.Off(0);
    SetSlotText(s, h, 6, zh::kSaseteKuremasuka);
    if (treat) SetMainText(s, a.at(-1), zh::kOgoruTreat);
  } else if (request && BaseFormIsOneOf(s, a.at(0), {&Sj<"手伝う">(), &Sj<"てつだう">()})) {
    // Help asked for is help for the speaker: 能帮我吗, not 能帮我帮忙吗.
    SetSlotText(s, h, 6, zh::kY6);
    SetMainText(s, a.at(0), zh::kHelpMeBriefly);
  } else if (request) {
    // Asked as a question: 能帮我开窗户吗; 请 cannot stand in a question with 吗. It stands where
    // てもらえますか puts it, before the place (能帮我在车站买票吗).
    slot = 13;
    SetSlotText(s, h, slot, AsksTheWholeAct(s, a) ? zh::kY6 : zh::kTeMoraeru);
  } else if (causative) {
    a.Off(0);
    if (treat) {
      SetSlotText(s, h, 6, zh::kLet);
      SetMainText(s, a.at(-1), zh::kOgotteKureruMain);
    } else {
      SetSlotText(s, h, 6, zh::kSaseteKureru);
    }
  } else if (!IsDoneByComingOrWaiting(s, a.at(0)) && !NamesItsReceiver(s, a.at(0)) && !ReceiverNamed(s, h)) {
    // A receiver named with に takes its own 给 (给弟弟做了蛋糕); else it is the speaker (给我做的), after
    // a verb of handing over that ends in 给 itself (借给我的书).
    if (!GiveToSpeaker(s, a.at(0))) SetSlotText(s, h, 6, zh::kGiveToSpeaker);
  }
  if (request && a.PlainBaseForm(3, Sj<"ぬ">())) a.Off(3);
  // 撮ってくれない？ asks as 撮ってくれる？ does: its ない denies nothing.
  if (casual && a.PlainBaseForm(2, Sj<"ない">())) a.Off(2);
  SetSlotLink(s, h, slot, a.at(1));
  a.Off(1);
}

// てもらえますか, ていただけますか: whether the hearer can do it for the speaker (能帮我叫出租车吗). A verb
// that names whom it reaches, with no one named with に, names the speaker there (能告诉我…吗,
// 能给我看吗), with no 帮我 before it; one asked of another stays a favour (能帮我问问店员…吗). The
// hearer's own conduct or an act honoured with お or ご is the whole favour (能来吗, 能再等一下吗,
// 能出示护照吗), and one's own act let be done asks leave (ここに座らせていただけますか: 能让我坐在这里吗).
void AskWhetherItCanBeDoneForMe(JcSentence& s, const Anchor& a) {
  int h = a.Head(0);
  if (a.ActiveBaseFormIn(0, {Sj<"させる">(), Sj<"せる">()})) {
    a.Off(0);
    SetSlot(s, h, 6, zh::kSaseteKuremasuka, a.at(1));
    a.Off(1);
    return;
  }
  SetSlot(s, h, 13, AsksTheWholeAct(s, a) ? zh::kY6 : zh::kTeMoraeru, a.at(1));
  a.Off(1);
}

// The auxiliary at `aux` in the te-form asks for it (持ってきてください, 持ってきて。).
bool AsksForTheDirection(const JcSentence& s, int aux) {
  if (!IsVerbTeForm(s, aux)) return false;
  return NothingButEndingAfter(s, aux) || SurfaceIs(s, aux + 1, Sj<"ください">()) ||
         SurfaceIs(s, aux + 1, Sj<"下さい">());
}

// What verb v carries or leads: the head word of its を phrase, 0 when it has none.
int CarriedThing(const JcSentence& s, int v) {
  int thing = 0;
  int steps = 0;
  for (const AgendaItem* it = s.relations; it != nullptr && it->next != nullptr && steps < kListLimit;
       it = it->next, ++steps) {
    if (ChainStart(s, it->head) == v && Text(it->label) == "D11") thing = HeadLeafOf(s, it->dependent);
  }
  return thing;
}

// 持っていく / 持ってくる, 連れていく / 連れてくる: what is carried or who is led goes along, 带…去 / 带…来
// (带伞去, 带了厚大衣来, 带孩子去医院); fetched on request it is brought, 拿…来 (请拿水来). The direction
// follows the thing, and a place it goes to follows the direction (带去医院).
bool CarryAlong(JcSentence& s, const Anchor& a) {
  int verb = a.at(0);
  if (!a.PlainBaseFormIn(0, {Sj<"持つ">(), Sj<"連れる">()}) || !Text(Node(s, verb).main_text).empty()) return false;
  int thing = CarriedThing(s, verb);
  // Taken away by someone (持って行かれる): the に phrase names who, not where.
  if (thing >= verb || a.ActiveBaseFormIn(2, {Sj<"れる">(), Sj<"られる">()})) return false;
  bool come = a.ActiveBaseFormIn(1, {Sj<"くる">(), Sj<"来る">()});
  std::string carry(come && AsksForTheDirection(s, a.at(1)) ? FirstTranslation(s, verb) : zh::kCarryAlong);
  std::string_view direction = come ? zh::kCome : transfer::zh::kGoVerb;
  if (thing == 0) return SetMainText(s, verb, carry + std::string(direction));
  if (!Text(Node(s, thing).text_a).empty() || !SetSideText(s, thing, SideText::kA, direction)) return false;
  return SetMainText(s, verb, carry);
}

// ついて来る, ついて行く: one follows someone, coming or going (跟着来, 跟着朋友去).
bool FollowsSomeone(const Anchor& a) {
  return a.PlainSurface(0, Sj<"ついて">()) && a.PlainBaseFormIn(0, {Sj<"つく">(), Sj<"付く">()});
}

// 帰ってくる, 戻っていく: going back with no place named, the direction says which way (回来, 回去); a
// place gone back to keeps the verb's own 回 (回了家).
void GoBackThatWay(JcSentence& s, const Anchor& a) {
  std::string back(transfer::zh::kReturnVerb);
  if (FirstTranslation(s, a.at(0)) != back + std::string(transfer::zh::kGoVerb) &&
      FirstTranslation(s, a.at(0)) != back + std::string(zh::kCome)) {
    return;
  }
  bool come = a.ActiveBaseFormIn(1, {Sj<"くる">(), Sj<"来る">()});
  SetMainText(s, a.at(0), back + std::string(come ? zh::kCome : transfer::zh::kGoVerb));
}

// ていく / てくる: the auxiliary goes unless the verb is one of movement or of following; a thing
// carried takes the direction (持っていく: 带去), and going back its way (帰ってくる: 回来).
void DropDirectionUnlessMoving(JcSentence& s, const Anchor& a) {
  if (IsMovementVerb(s, a.at(0)) || FollowsSomeone(a)) return;
  CarryAlong(s, a);
  GoBackThatWay(s, a);
  a.Off(1);
}

// The word that says the action of the て form at offset 0: the verb, or a サ変 noun said with する
// right before it (予約して), or before its を when its Chinese is a verb and its object (買い物をして:
// 买/东西); 0 for any other noun with を, which is said as a thing (明日の準備をして).
int ActionOfTe(const JcSentence& s, const Anchor& a) {
  if (!a.PlainBaseForm(0, Sj<"する">())) return a.at(0);
  if (a.Is(IsSahenNoun, -1)) return a.at(-1);
  if (!a.PlainSurface(-1, Sj<"を">())) return a.at(0);
  bool verb_and_object = FindByteInText(FirstTranslation(s, a.at(-2)), '/') != std::string_view::npos;
  return a.Is(IsSahenNoun, -2) && verb_and_object ? a.at(-2) : 0;
}

// A Chinese verb whose last character already says a result, a direction or a state (办完, 记住,
// 拿来, 知道): a second result after it would read twice.
bool EndsWithItsOwnResult(std::string_view chinese) {
  return EndsWithOneOf(chinese, transfer::zh::kNoReadyAfter);
}

// ておいた or ておきました that ends its clause tells the thing done (买好了); ておいた before ほう or a
// noun describes it and tells nothing done (買っておいたほうがいい: 最好先买好票).
bool ToldDoneBeforehand(const JcSentence& s, const Anchor& a) {
  return (a.Is(IsVerbTaForm, 1) && !IsNounLike(s, a.at(2))) || a.PlainSurface(2, Sj<"ました">());
}

// ておく of a thing made ready (切符を買っておく, 予約しておく): the verb takes 好 as its result (先买好票,
// 先预订好), and one told done says its 了 after it (买好了). A verb with no object of its own stays
// as it is (先休息): 好 would judge how it was done. Told done, a verb that takes one has it left
// unsaid, as speech does (買っておいた: 先买好了).
void MarkMadeReady(JcSentence& s, const Anchor& a) {
  int action = ActionOfTe(s, a);
  if (action == 0) return;
  bool sahen = action != a.at(0);
  bool object_unsaid = IsTransitiveVerb(s, action) && ToldDoneBeforehand(s, a);
  if (!sahen && !object_unsaid && RelationDependentByLabel(s, HeadOf(s, action), "D11") == 0) return;
  if (!Text(Node(s, action).text_a).empty() || EndsWithItsOwnResult(SaidChinese(s, action))) return;
  SetSideText(s, action, SideText::kA, transfer::zh::kMadeReady);
  if (ToldDoneBeforehand(s, a)) {
    AppendSideText(s, action, SideText::kA, transfer::zh::kAspectFirst);
  }
}

// もう or すでに earlier in the clause before the word at offset 0: the thing is said done already
// (已经) by that word.
bool SaidDoneAlready(JcSentence& s, const Anchor& a) {
  for (int w = a.at(0) - 1; w >= 1; --w) {
    if (IsSymbolWord(s, w) && !SurfaceIs(s, w, Sj<"、">())) return false;
    if (IsActive(s, w) && IsAdverb(s, w) &&
        (SurfaceIs(s, w, Sj<"もう">()) || SurfaceIs(s, w, Sj<"すでに">()) || SurfaceIs(s, w, Sj<"既に">()))) {
      return true;
    }
  }
  return false;
}

// てある: a thing done and left so. A サ変 noun with する is done already (予約してある: 已经预订了), the
// light verb saying nothing; said done already with もう, any act has its result made ready (もう買って
// ある: 已经买好了; もう予約してある: 已经预订好了); otherwise the thing stays as it was left (开着).
void SayDoneAndLeft(JcSentence& s, const Anchor& a) {
  bool sahen = a.PlainBaseForm(0, Sj<"する">()) && a.Is(IsSahenNoun, -1);
  int action = sahen ? a.at(-1) : a.at(0);
  if (SaidDoneAlready(s, a) && !EndsWithItsOwnResult(SaidChinese(s, action))) {
    SetSideText(s, action, SideText::kA, transfer::zh::kMadeReady);
    AppendSideText(s, action, SideText::kA, transfer::zh::kAspectFirst);
  } else if (sahen) {
    SetSideText(s, action, SideText::kA, zh::kChangeLe);
    SetSlotText(s, a.Head(0), 2, zh::kTeAruAlready);
  } else {
    SetSideText(s, action, SideText::kA, zh::kTeAru);
  }
  a.Off(1);
}

struct TePattern {
  bool (*holds)(const Anchor&);
  void (*apply)(JcSentence&, const Anchor&);
};

// The patterns in the order they are tried. h is the head of word i, as each effect reads it.
const TePattern kTePatterns[] = {
    // 1 てばかりいる
    {[](const Anchor& a) {
       return Te(a) && a.ActiveBaseForm(1, Sj<"ばかり">()) && a.ActiveBaseForm(2, Sj<"いる">());
     },
     [](JcSentence& s, const Anchor& a) {
       SetSlotText(s, a.Head(0), 10, zh::kG31);
       a.Off(1, 2);
     }},
    // 2 てはいけない / てはならない / てはだめだ
    {[](const Anchor& a) {
       return Te(a) && a.ActiveBaseForm(1, Sj<"は">()) &&
              a.ActiveBaseFormIn(2, {Sj<"いけない">(), Sj<"ならない">(), Sj<"駄目だ">(), Sj<"ダメだ">(),
                                     Sj<"だめだ">(), Sj<"だめ">()});
     },
     [](JcSentence& s, const Anchor& a) {
       AppendSlotText(s, a.Head(0), 1, zh::kKotogaDekinaku);
       a.Off(1, 2);
     }},
    // 2a ちゃいけない / ちゃだめ: ては said in speech
    {[](const Anchor& a) {
       return Cha(a) && a.ActiveBaseFormIn(1, {Sj<"いけない">(), Sj<"ならない">(), Sj<"駄目だ">(), Sj<"ダメだ">(),
                                               Sj<"だめだ">(), Sj<"だめ">()});
     },
     [](JcSentence& s, const Anchor& a) {
       AppendSlotText(s, a.Head(0), 1, zh::kKotogaDekinaku);
       a.Off(1);
     }},
    // 2b ちゃいけません
    {[](const Anchor& a) {
       return Cha(a) && a.ActiveSurfaceIn(1, {Sj<"いけ">(), Sj<"なり">()}) && a.ActiveSurface(2, Sj<"ませ">()) &&
              a.ActiveSurface(3, Sj<"ん">());
     },
     [](JcSentence& s, const Anchor& a) {
       AppendSlotText(s, a.Head(0), 1, zh::kKotogaDekinaku);
       a.Off(1, 3);
     }},
    // 3 てはいけません / てはなりません
    {[](const Anchor& a) {
       return Te(a) && a.ActiveSurface(1, Sj<"は">()) && a.ActiveSurfaceIn(2, {Sj<"いけ">(), Sj<"なり">()}) &&
              a.ActiveSurface(3, Sj<"ませ">()) && a.ActiveSurface(4, Sj<"ん">());
     },
     [](JcSentence& s, const Anchor& a) {
       AppendSlotText(s, a.Head(0), 1, zh::kKotogaDekinaku);
       a.Off(1, 4);
     }},
    // 4 てみせる (てみせてくれる: the くれる stays for later)
    {[](const Anchor& a) { return Te(a) && a.ActiveBaseFormIn(1, {Sj<"みせる">(), Sj<"見せる">()}); },
     [](JcSentence& s, const Anchor& a) {
       bool kureru = a.ActiveBaseForm(2, Sj<"くれる">());
       SetSideText(s, a.Head(0), SideText::kB, kureru ? zh::kTeMiseteKureru : zh::kTeMiseru);
       a.Off(1);
     }},
    // 5 てほしい / ないでほしい
    {[](const Anchor& a) {
       return (Te(a) || Naide(a)) && a.ActiveBaseFormIn(1, {Sj<"欲しい">(), Sj<"ほしい">()});
     },
     TeHoshii},
    // 6 てもらえる
    {[](const Anchor& a) { return Te(a) && a.ActiveBaseFormIn(1, {Sj<"もらえる">(), Sj<"貰える">()}); },
     AskWhetherItCanBeDoneForMe},
    // 7 てもらう / ないでもらう
    {[](const Anchor& a) { return (Te(a) || Naide(a)) && a.ActiveBaseFormIn(1, {Sj<"もらう">(), Sj<"貰う">()}); },
     TeMorau},
    // 8 てやまない
    {[](const Anchor& a) {
       return Te(a) && a.ActiveSurface(1, Sj<"やま">()) && a.ActiveBaseForm(2, Sj<"ない">());
     },
     [](JcSentence& s, const Anchor& a) {
       SetSlotText(s, a.Head(0), 10, zh::kTeYamanai);
       a.Off(1, 2);
     }},
    // 9 てやみません
    {[](const Anchor& a) {
       return Te(a) && a.ActiveSurface(1, Sj<"やみ">()) && a.ActiveSurface(2, Sj<"ませ">()) &&
              a.ActiveSurface(3, Sj<"ん">());
     },
     [](JcSentence& s, const Anchor& a) {
       AppendSlotText(s, a.Head(0), 10, zh::kTeYamanai);
       a.Off(1, 3);
     }},
    // 10 てあげる / てやる: the favour needs no word of its own
    {[](const Anchor& a) { return Te(a) && a.ActiveBaseFormIn(1, {Sj<"あげる">(), Sj<"やる">()}); },
     [](JcSentence&, const Anchor& a) { a.Off(1); }},
    // 11 てくれる
    {[](const Anchor& a) { return Te(a) && a.ActiveBaseForm(1, Sj<"くれる">()); }, TeKureru},
    // 12 てある
    {[](const Anchor& a) { return Te(a) && a.ActiveBaseForm(1, Sj<"ある">()); }, SayDoneAndLeft},
    // 13 てもいい without も: ていい; てよかった is glad it turned out so (間に合ってよかった), no leave
    {[](const Anchor& a) {
       return (Te(a) || a.Is(IsAdjectiveTeForm, 0)) &&
              a.ActiveBaseFormIn(1, {Sj<"良い">(), Sj<"いい">(), Sj<"よい">(), Sj<"よろしい">()}) &&
              a.Is(IsVerbLike, 0) && !a.Is(IsAdjectivePast, 1);
     },
     [](JcSentence& s, const Anchor& a) {
       SetSlot(s, a.Head(0), 2, zh::kTeIi, a.at(1));
       a.Off(1);
     }},
    // 14 ていく
    {[](const Anchor& a) { return Te(a) && a.ActiveBaseFormIn(1, {Sj<"いく">(), Sj<"行く">()}); },
     DropDirectionUnlessMoving},
    // 15 てくる
    {[](const Anchor& a) { return Te(a) && a.ActiveBaseFormIn(1, {Sj<"くる">(), Sj<"来る">()}); },
     DropDirectionUnlessMoving},
    // 16 ていただく / ていただける
    {[](const Anchor& a) {
       return (Te(a) || a.Is(IsVerbRenyou, 0)) &&
              a.ActiveBaseFormIn(1, {Sj<"頂く">(), Sj<"いただく">(), Sj<"頂ける">(), Sj<"いただける">()});
     },
     [](JcSentence& s, const Anchor& a) {
       bool itadaku = a.ActiveBaseFormIn(1, {Sj<"頂く">(), Sj<"いただく">()});
       if (itadaku && a.ActiveBaseFormIn(0, {Sj<"させる">(), Sj<"せる">()})) {
         // させていただく is the speaker's own act, told humbly (休業させていただきます: 停业).
         a.Off(0, 1);
         return;
       }
       ShowForChecking(s, a);
       if (itadaku) {
         SetSlot(s, a.Head(0), 13, zh::kPlease, a.at(1));
       } else if (!AsksOrRequestsAfter(s, a.at(1))) {
         // Stated, not asked, it says one may (無料でお使いいただけます: 可以免费用).
         SetSlot(s, a.Head(0), 2, zh::kTeIi, a.at(1));
       } else {
         AskWhetherItCanBeDoneForMe(s, a);
       }
       a.Off(1);
     }},
    // 17 (サ変 noun) いただき
    {[](const Anchor& a) {
       return a.Is(IsSahenNoun, 0) && a.ActiveSurfaceIn(1, {Sj<"頂き">(), Sj<"いただき">()});
     },
     [](JcSentence& s, const Anchor& a) {
       SetSlot(s, a.Head(0), 13, zh::kPlease, a.at(1));
       a.Off(1);
     }},
    // 18 てください / ないでください; てくださいました is left as it is
    {[](const Anchor& a) {
       return (Te(a) || a.Is(IsVerbRenyou, 0) || a.PlainSurfaceIn(0, {Sj<"って">(), Sj<"ないで">()})) &&
              a.ActiveSurfaceIn(1, {Sj<"ください">(), Sj<"下さい">(), Sj<"なさい">()}) && !IsPoliteRefraining(a, 0);
     },
     [](JcSentence& s, const Anchor& a) {
       if (a.ActiveSurface(2, Sj<"ました">())) return;
       if (AskedWithMasuKa(a)) {
         // てくださいますか, てくださいませんか ask as てくれますか does (能帮我…吗).
         TeKureru(s, a);
         return;
       }
       int h = a.Head(0);
       if (Naide(a)) {
         SetSlotText(s, h, 2, zh::kPleaseDont);
         a.Off(0);
       } else if (LetsTheSpeaker(s, a)) {
         SetSlotText(s, h, 2, zh::kPlease);
         LetTheSpeaker(s, a);
       } else {
         std::string_view for_speaker = PleaseForTheSpeaker(s, a.at(0));
         SetSlotText(s, h, 2, for_speaker.empty() ? zh::kPlease : for_speaker);
         GiveToSpeaker(s, a.at(0));
         HelpTheSpeaker(s, a.at(0));
         ShowForChecking(s, a);
       }
       a.Off(1);
     }},
    // 19 ておく / ないでおく: done beforehand (先), a thing made ready with its result (先买好票)
    {[](const Anchor& a) {
       return (Te(a) || a.PlainSurface(0, Sj<"ないで">())) && a.ActiveBaseFormIn(1, {Sj<"置く">(), Sj<"おく">()});
     },
     [](JcSentence& s, const Anchor& a) {
       int h = a.Head(0);
       if (a.PlainSurface(0, Sj<"ないで">())) {
         SetSlotText(s, h, 15, zh::kNaideOku);
         if (ToldDoneBeforehand(s, a)) {
           SetSideText(s, h, SideText::kA, zh::kChangeLe);
         }
       } else {
         SetSlot(s, h, 12, zh::kTeOku, a.at(1));
         MarkMadeReady(s, a);
       }
       a.Off(1);
     }},
    // 20 てからというもの
    {[](const Anchor& a) {
       return Te(a) && a.ActiveSurface(1, Sj<"から">()) && a.ActiveSurface(2, Sj<"と">()) &&
              a.ActiveSurface(3, Sj<"いう">()) && a.ActiveSurface(4, Sj<"もの">());
     },
     [](JcSentence& s, const Anchor& a) {
       SetSideText(s, a.Head(0), SideText::kB, zh::kTeKaraToiuMono);
       a.Off(1, 4);
       SetClassLetter(s, a.Head(3), 'z');
     }},
    // 21 てから
    {[](const Anchor& a) { return Te(a) && a.ActiveSurface(1, Sj<"から">()); },
     [](JcSentence& s, const Anchor& a) {
       SetSideText(s, a.Head(0), SideText::kB, zh::kUeAfter);
       a.Off(1);
     }},
    // 22 てこそ / て初めて / てのみ: 才 on the predicate that follows
    {[](const Anchor& a) {
       return Te(a) && a.ActiveSurfaceIn(1, {Sj<"こそ">(), Sj<"初めて">(), Sj<"はじめて">(), Sj<"のみ">()});
     },
     [](JcSentence& s, const Anchor& a) {
       a.Off(1);
       SetSlot(s, GoverningPhraseOf(s, a.at(2)), 12, zh::kG36, a.at(1));
     }},
};

// A て form that ends the sentence, with nothing but marks and final particles after it (貸して。).
bool EndsTheSentence(const JcSentence& s, const Anchor& a) { return NothingButEndingAfter(s, a.at(1) - 1); }

}  // namespace

void ExprGroupTe(JcSentence& s) {
  ScanPositions(s, [&](int i) {
    Anchor a(s, i);
    for (const TePattern& pattern : kTePatterns) {
      if (pattern.holds(a)) {
        pattern.apply(s, a);
        return;
      }
    }
    // The casual request asks as てください does: what is handed over goes to the speaker (借给我).
    if (Te(a) && EndsTheSentence(s, a)) GiveToSpeaker(s, a.at(0));
  });
}

}  // namespace karavel::rules
