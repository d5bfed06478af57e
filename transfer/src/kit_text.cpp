// Rule kit: text predicates, word searches, the か classifier and the negation dropper.
#include <algorithm>
#include <string>

#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

// Index 0 passes as well as 1 to node_count. Callers hand in offsets such as w - 3 or w + 2
// unchecked, and this test turns those outside the sentence into a plain "no match".
bool InNodes(const JcSentence& s, int w) { return w >= 0 && w <= s.node_count; }

template <typename Match>
int SearchForward(int start, int bound, Match match) {
  // A start past the bound gives 0 without reading anything, so callers may pass w + 1 for the
  // last word. 0 can mean "not found" because index 0 is never searched.
  if (start <= 0 || start > bound) return 0;
  bound = std::min(bound, kMaxNodes - 1);
  for (int i = start; i <= bound; ++i) {
    if (match(i)) return i;
  }
  return 0;
}

// Backward searches take the caller's start as it is, but never look beyond the arrays.
template <typename Match>
int SearchBackward(int start, Match match) {
  if (start <= 0) return 0;
  // The start itself is tested first, so callers that want only earlier words pass w - 1. For w =
  // 1 that is 0, which the check above answers with 0.
  for (int i = std::min(start, kMaxNodes - 1); i >= 1; --i) {
    if (match(i)) return i;
  }
  return 0;
}

// CodeInList matches whole entries only, so each word needs a bar on both sides. The string pieces
// join without a separator: the bar that ends one piece is what parts どう from どういう in the next.
const std::string& QuestionWords() {
  return Sj<"|何|誰|だれ|どなた|どちら様|どちらさま|どこ|何時|いつ|どのぐらい|どのくらい|どの|なぜ|何故|どう|"
            "どういう|どうして|どうやって|どれ|どれくらい|いくら|おいくつ|何時から|何時まで|どちら|どっち|どんな|いかが|何人|どのように|"
            "どういう意味|どんな意味|どういうこと|">();
}

// A separate list, not a subset of the first: it leaves out なぜ, どう and どれ but adds なに, 何処 and いくつ.
// A word added to one list does not reach the other.
const std::string& QuestionWords2() {
  return Sj<"|誰|だれ|どなた|どちら様|どちらさま|何|なに|何処|何所|どこ|何時|いつ|どのぐらい|幾つ|いくつ|おいくつ|どちら|何人|">();
}

}  // namespace

// Whether "|code|" occurs in the set. The rules ask this for every word they pass, so it walks
// the set in place instead of building the barred code and searching for it.
// Codes are a few bytes long, so the bytes are compared in place rather than through memcmp.
bool CodeInList(std::string_view set, std::string_view code) {
  // An empty code never matches, and neither does one above 28 bytes, so a longer entry placed in
  // a set could not be found.
  if (code.empty() || code.size() > 28) return false;
  const std::size_t n = code.size();
  const char first = code[0];
  // The bound keeps bar + n + 1, the highest index read, inside the set. For "|1|27|" and "27" the
  // size is 6 and n is 2, so bar runs from 0 to 2 and matches at 2.
  for (std::size_t bar = 0; bar + n + 1 < set.size(); ++bar) {
    // Both bars must be there: in "|1|27|" the code "2" fails because a 7, not a bar, follows it.
    if (set[bar] != '|' || set[bar + 1] != first || set[bar + n + 1] != '|') continue;
    // Byte 0 was compared above, so a one-byte code is already a match here.
    std::size_t k = 1;
    while (k < n && set[bar + 1 + k] == code[k]) ++k;
    if (k == n) return true;
  }
  return false;
}

// The length test comes before the substr because the unsigned subtraction would wrap for a suffix
// longer than the text. An empty suffix matches every text.
bool EndsWith(std::string_view text, std::string_view suffix) {
  if (suffix.size() > 19) return false;
  return suffix.size() <= text.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The flag lives on the transfer node that has the same index as the Japanese word. It can be
// cleared while the word's surface and base form stay readable.
bool IsActive(const JcSentence& s, int w) { return Node(s, w).active != 0; }

bool SurfaceIs(const JcSentence& s, int w, std::string_view text) {
  return InNodes(s, w) && TextIs(Word(s, w).surface, text);
}
bool BaseFormIs(const JcSentence& s, int w, std::string_view text) {
  return InNodes(s, w) && TextIs(Word(s, w).base_form, text);
}
// The text test runs first and brings the range check with it, so IsActive is reached only for
// indexes from 0 to node_count.
bool ActiveSurfaceIs(const JcSentence& s, int w, std::string_view text) {
  return SurfaceIs(s, w, text) && IsActive(s, w);
}
bool ActiveBaseFormIs(const JcSentence& s, int w, std::string_view text) {
  return BaseFormIs(s, w, text) && IsActive(s, w);
}

bool IsQuestionWord(std::string_view surface) { return CodeInList(QuestionWords(), surface); }

bool IsQuestionWord2(const JcSentence& s, int w) {
  return InNodes(s, w) && CodeInList(QuestionWords2(), Text(Word(s, w).surface));
}

// The word at n itself is not looked at; the scan covers 0 to n - 1.
bool HasQuestionWordBefore(const JcSentence& s, int n) {
  for (int i = 0; i < n && i < kMaxNodes; ++i) {
    if (IsQuestionWord(Text(Word(s, i).surface))) return true;
  }
  return false;
}

// Compares two bytes at a time, the length of one of these characters. Besides a leading 何, 数 or 幾
// it accepts 数 as the second character, as in 十数. The size test must precede substr(2, 2), which
// throws when the text is shorter than two bytes.
bool HasPrefixChar(const JcSentence& s, int w) {
  if (!InNodes(s, w)) return false;
  std::string_view surface = Text(Word(s, w).surface);
  auto starts = [&](const std::string& c) { return surface.substr(0, 2) == c; };
  return starts(Sj<"何">()) || starts(Sj<"数">()) || starts(Sj<"幾">()) ||
         (surface.size() >= 4 && surface.substr(2, 2) == Sj<"数">());
}

// The forward searches bounded by last_word skip higher-numbered nodes; those bounded by
// node_count also visit the nodes NewPhraseNode appends. All of them test the start itself first.
int FindNextSurface(const JcSentence& s, int start, std::string_view text) {
  return SearchForward(start, s.last_word, [&](int i) { return TextIs(Word(s, i).surface, text); });
}

int FindNextSurface2(const JcSentence& s, int start, std::string_view text1, std::string_view text2) {
  return SearchForward(start, s.last_word, [&](int i) {
    std::string_view surface = Text(Word(s, i).surface);
    return surface == text1 || surface == text2;
  });
}

int FindNextActiveSurface(const JcSentence& s, int start, std::string_view text) {
  return SearchForward(start, s.last_word,
                       [&](int i) { return TextIs(Word(s, i).surface, text) && IsActive(s, i); });
}

int FindNextActiveSurface2(const JcSentence& s, int start, std::string_view text1,
                           std::string_view text2) {
  return SearchForward(start, s.last_word, [&](int i) {
    std::string_view surface = Text(Word(s, i).surface);
    return (surface == text1 || surface == text2) && IsActive(s, i);
  });
}

int FindNextActiveBaseForm(const JcSentence& s, int start, std::string_view text) {
  return SearchForward(start, s.last_word,
                       [&](int i) { return TextIs(Word(s, i).base_form, text) && IsActive(s, i); });
}

int FindNextActiveBaseForm2(const JcSentence& s, int start, std::string_view text1,
                            std::string_view text2) {
  return SearchForward(start, s.last_word, [&](int i) {
    std::string_view base = Text(Word(s, i).base_form);
    return (base == text1 || base == text2) && IsActive(s, i);
  });
}

int FindNextEndingWith(const JcSentence& s, int start, std::string_view suffix) {
  return SearchForward(start, s.last_word,
                       [&](int i) { return EndsWith(Text(Word(s, i).surface), suffix); });
}

// An empty subgroup accepts any subgroup; the group must always match exactly.
int FindNextByPos(const JcSentence& s, int start, std::string_view group, std::string_view subgroup) {
  return SearchForward(start, s.last_word, [&](int i) {
    const WordRecord& w = Word(s, i);
    return Text(w.pos_group) == group && (subgroup.empty() || Text(w.pos_subgroup) == subgroup);
  });
}

int FindNextByForm(const JcSentence& s, int start, std::string_view form) {
  return SearchForward(start, s.node_count, [&](int i) { return Text(Word(s, i).conj_form) == form; });
}

// Either the base form or the conjugation type "27" is enough, but the word must be active. A
// negation switched off by DropNegation is therefore not found again.
int FindNextNegation(const JcSentence& s, int start) {
  return SearchForward(start, s.node_count, [&](int i) {
    const WordRecord& w = Word(s, i);
    std::string_view base = Text(w.base_form);
    return IsActive(s, i) &&
           (base == Sj<"ない">() || base == Sj<"無い">() || Text(w.conj_type) == "27");
  });
}

int FindNextQuestionWord(const JcSentence& s, int start) {
  return SearchForward(start, s.node_count,
                       [&](int i) { return IsQuestionWord(Text(Word(s, i).surface)); });
}

int FindPrevSurface(const JcSentence& s, int start, std::string_view text) {
  return SearchBackward(start, [&](int i) { return TextIs(Word(s, i).surface, text); });
}

int FindPrevActiveSurface(const JcSentence& s, int start, std::string_view text) {
  return SearchBackward(start, [&](int i) { return TextIs(Word(s, i).surface, text) && IsActive(s, i); });
}

int FindPrevQuestionWord(const JcSentence& s, int start) {
  return SearchBackward(start, [&](int i) { return IsQuestionWord(Text(Word(s, i).surface)); });
}

// Writes a class for the か at w, with the first fitting case winning. The result is left untouched
// when the text is not か, when w is not positive, and in the two paired cases whose heads are not
// neighbours, so the caller must set it beforehand.
void HandleDou(const JcSentence& s, int w, std::string_view text, char* result, std::size_t size) {
  const std::string& ka = Sj<"か">();
  if (w <= 0 || text != ka) return;
  auto write = [&](std::string_view cls) { CopyField(result, size, cls); };
  // か どう か is settled first, since its どう is also in the question word list and its second か would
  // look like a partner.
  if (SurfaceIs(s, w + 1, Sj<"どう">()) && SurfaceIs(s, w + 2, ka)) return write("5");
  int qp = FindPrevQuestionWord(s, w - 1);
  int qn = FindNextQuestionWord(s, w + 1);
  int kp = FindPrevSurface(s, w - 1, ka);
  int kn = FindNextSurface(s, w + 1, ka);
  // A later か also closes a nominal phrase, as in A か B か. "3M" needs the head of A to be numbered
  // just before the head of B, say 7 and 8. This test precedes the backward one, so a middle か
  // with partners on both sides is judged by the later one.
  if (kn != 0 && IsNominalPhrase(s, w - 1) && IsNominalPhrase(s, kn - 1)) {
    if (HeadOf(s, w - 1) == HeadOf(s, kn - 1) - 1) write("3M");
    return;
  }
  // The mirror case, for the closing か: with heads 8 here and 7 at the earlier か, the class is
  // "3H".
  if (kp != 0 && IsNominalPhrase(s, w - 1) && IsNominalPhrase(s, kp - 1)) {
    if (HeadOf(s, w - 1) == HeadOf(s, kp - 1) + 1) write("3H");
    return;
  }
  // A question word anywhere earlier counts, but a later one counts only when it stands directly
  // after か.
  if (qp != 0) return write("1");
  if (qn == w + 1) return write("2");
  write(IsNominalPhrase(s, w - 1) && IsNominalPhrase(s, w + 1) ? "3M" : "3H");
}

namespace {

// Clears only the flag. Searches that ask for active words now pass over this one, while plain
// surface searches still find it.
void Deactivate(JcSentence& s, int w) { EditNode(s, w).active = 0; }

void PutNegatedCopula(JcSentence& s, int phrase, std::string_view text, int link) {
  TransferRecord& p = EditNode(s, phrase);
  Slot(p, 13).Set(text);
  *SlotLink(p, 13) = link;
}

}  // namespace

// Switches off the negation at w after moving its meaning elsewhere where a pattern calls for it.
// A word that is not a leaf is left alone, and IsLeaf also rejects indexes outside the sentence.
void DropNegation(JcSentence& s, int w) {
  if (!IsLeaf(s, w)) return;
  if (Word(s, w).left_sibling == 0) {
    if (SurfaceIs(s, w - 1, Sj<"で">())) return Deactivate(s, w);
    // Noun で は ない: with w = 7 the noun is 4, で is 5 and は is 6. The negated copula goes into slot
    // 13 of the noun's phrase, linked to word 4, before ない is switched off.
    if (IsNounLike(s, w - 3) && SurfaceIs(s, w - 2, Sj<"で">()) && SurfaceIs(s, w - 1, Sj<"は">())) {
      PutNegatedCopula(s, PhraseHeadOf(s, w - 3), zh::kNotCopula, w - 3);
      return Deactivate(s, w);
    }
    if (IsNounLike(s, w - 2)) {
      PutNegatedCopula(s, PhraseHeadOf(s, w - 1), zh::kNotHave, w - 3);
      return Deactivate(s, w);
    }
    return Deactivate(s, w);
  }
  // The polite negative of an adjective: (adjective) あり ませ ん.
  bool polite_negative =
      (ActiveSurfaceIs(s, w - 2, Sj<"あり">()) || ActiveSurfaceIs(s, w - 2, Sj<"有り">())) &&
      ActiveSurfaceIs(s, w - 1, Sj<"ませ">()) && ActiveSurfaceIs(s, w, Sj<"ん">()) &&
      (IsAdjectiveRenyou(s, w - 3) || IsNaAdjectiveTe(s, w - 4));
  // Outside the polite pattern only the negation word itself is dropped; the words before it stay
  // active.
  if (!polite_negative) return Deactivate(s, w);
  Deactivate(s, w - 2);
  Deactivate(s, w - 1);
  Deactivate(s, w);
  TranslationEntry* first = Node(s, w - 3).translations;
  // Marks only the first translation of the word before あり, and only while its class code is under
  // four bytes: "ab" becomes "ab;@", while "abcd" stays as it is.
  if (w - 3 >= 1 && first != nullptr && Text(first->class_code).size() < 4) {
    AppendText(first->class_code, ";@");
  }
}

}  // namespace karavel::transfer
