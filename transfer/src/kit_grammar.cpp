// Rule kit: part-of-speech, conjugation and semantic-class predicates. The code sets below are the
// grammar the rules rely on; they are kept as tables so that each reads like the grammar it states.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/kit.h"

namespace karavel::transfer {
namespace {

// A code read from a word's field, with its value when it is written as a small number.
class Code {
 public:
  // This bound is what lets CodeSet keep its bits in two 64-bit words, so a larger limit needs a
  // longer bits_ array as well.
  static constexpr int kLimit = 128;

  // The value stays -1 for text that is not all digits, has more than three characters, starts
  // with a zero ("08") or reaches kLimit ("128"). digits() still holds for the last kinds, and
  // CodeSet::Has relies on telling the two cases apart.
  explicit constexpr Code(std::string_view text) : text_(text), digits_(AllDigits(text)) {
    // Without leading zeros and below kLimit, or no value.
    if (!digits_ || text.size() > 3 || (text.size() > 1 && text[0] == '0')) return;
    int value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    if (value < kLimit) value_ = value;
  }

  constexpr std::string_view text() const { return text_; }
  constexpr bool digits() const { return digits_; }
  constexpr int value() const { return value_; }

 private:
  static constexpr bool AllDigits(std::string_view code) {
    if (code.empty()) return false;
    for (char c : code) {
      if (c < '0' || c > '9') return false;
    }
    return true;
  }

  // A view, not a copy: the field that was read has to outlive the Code.
  std::string_view text_;
  bool digits_;
  int value_ = -1;
};

// A set of codes written "|a|b|c|", as CodeInList reads it. The predicates ask their sets about
// every word the rules pass, and the grammar's sets are small numbers, so such a set is read once,
// when the program is compiled, into bits: a code is then one bit test. A code that is not written
// as digits (a stray field value) is looked for in the text, as CodeInList would.
class CodeSet {
 public:
  // Being consteval, both constructors accept only constant text, so the view kept in text_ refers
  // to storage that lasts as long as the program. They convert implicitly so that the rule rows
  // can spell their sets as plain literals.
  consteval CodeSet(const char* text) : CodeSet(std::string_view(text)) {}  // NOLINT(google-explicit-constructor)
  consteval CodeSet(std::string_view text) : text_(text) {                   // NOLINT(google-explicit-constructor)
    // The length test comes first because a lone "|" would pass as both the opening and the
    // closing bar. An empty set stays non-numeric.
    numeric_ = text.size() >= 3 && text.front() == '|' && text.back() == '|';
    std::size_t start = 1;
    // Each turn reads the piece between two bars. For "|18|19|20|" the pieces start at 1, 4 and 7,
    // and start then becomes 10, the length, which ends the loop. The closing bar checked above
    // guarantees that find succeeds.
    while (numeric_ && start < text.size()) {
      std::size_t end = text.find('|', start);
      int value = Code(text.substr(start, end - start)).value();
      // One entry without a value, an empty one included, sends the whole set back to text search.
      // Bits set by earlier entries are then ignored, since Has looks at numeric_ first.
      if (value < 0) numeric_ = false;
      else bits_[value / 64] |= std::uint64_t{1} << (value % 64);
      start = end + 1;
    }
  }

  // PosMatches takes an empty set to mean that any subgroup will do, so it has to ask this before
  // it calls Has.
  bool empty() const { return text_.empty(); }

  bool Has(const Code& code) const {
    if (!numeric_ || !code.digits()) return CodeInList(text_, code.text());
    // Digits only: "|code|" is in the text exactly when code is one of its numbers as written.
    int value = code.value();
    // The sign test must come first: a code such as "08" or "200" is all digits but has the value
    // -1, which would spoil the index and the shift. Answering false is right for it, because a
    // numeric set holds no entry written that way.
    return value >= 0 && ((bits_[value / 64] >> (value % 64)) & 1) != 0;
  }
  bool Has(std::string_view code) const { return Has(Code(code)); }

 private:
  std::string_view text_;
  std::uint64_t bits_[2] = {};
  bool numeric_ = false;
};

// Shared by the form tables below. Types 16 and 17 are verbs here and also make up IsSahenVerb;
// types 32 and 33 are not included, and tables that want them name them separately.
constexpr std::string_view kVerbTypes = "|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|";
constexpr std::string_view kIAdjectiveTypes = "|18|19|20|";

// Index checks of the predicates.
bool RangeA(const JcSentence& s, int n) { return n >= 0 && n <= s.node_count; }
// Stricter than RangeA, which lets node 0 through. Predicates guarded by this one answer false for
// 0, the value that the links and searches here use for "none".
bool RangeB(const JcSentence& s, int n) { return n > 0 && n <= s.node_count; }
bool RangeC(int n) { return n > 0; }

std::string_view Group(const JcSentence& s, int n) { return Text(Word(s, n).pos_group); }
std::string_view Subgroup(const JcSentence& s, int n) { return Text(Word(s, n).pos_subgroup); }
std::string_view Type(const JcSentence& s, int n) { return Text(Word(s, n).conj_type); }
std::string_view Form(const JcSentence& s, int n) { return Text(Word(s, n).conj_form); }
std::string_view Semantic(const JcSentence& s, int n) { return Text(Word(s, n).semantic); }

// A part of speech: the group, and the subgroups that count ("" for any).
struct PosRule {
  std::string_view group;
  CodeSet subgroups;
};

// One matching row is enough, and the order of rows does not matter. With {"14", "|1|2|3|"} a word
// of group 14 passes with subgroup 2 and fails with subgroup 7.
bool PosMatches(const JcSentence& s, int n, std::span<const PosRule> rules) {
  const WordRecord& w = Word(s, n);
  for (const PosRule& r : rules) {
    if (TextIs(w.pos_group, r.group) && (r.subgroups.empty() || r.subgroups.Has(Text(w.pos_subgroup)))) {
      return true;
    }
  }
  return false;
}
// Lets a caller write its rows in braces. The span points into the list's temporary array, which
// lives until the call is over, so it must not be stored.
bool PosMatches(const JcSentence& s, int n, std::initializer_list<PosRule> rules) {
  return PosMatches(s, n, std::span<const PosRule>(rules.begin(), rules.size()));
}

// Conjugation forms by type: the first row whose types hold the word's type decides.
struct FormRule {
  CodeSet types;
  CodeSet forms;
};

// A row that holds the type settles the answer even when its forms do not match; later rows are
// not tried. If a type stood in two rows of a table, the second would have no effect for it, so
// all forms of a type belong in one row.
bool FormMatches(std::string_view type, std::string_view form, std::span<const FormRule> rules) {
  // Parsed once here, then tested against the types of every row.
  const Code type_code(type);
  for (const FormRule& r : rules) {
    if (r.types.Has(type_code)) return r.forms.Has(form);
  }
  return false;
}

bool FormMatches(const JcSentence& s, int n, std::span<const FormRule> rules) {
  return FormMatches(Type(s, n), Form(s, n), rules);
}
bool FormMatches(const JcSentence& s, int n, std::initializer_list<FormRule> rules) {
  return FormMatches(s, n, std::span<const FormRule>(rules.begin(), rules.size()));
}

}  // namespace

// The field can hold several codes parted by "/", and the code asked for is a prefix. "116" is
// found in "14650/11623" through "/116", but not in "14116", where it stands inside a code.
bool SemanticBeginsOrHas(std::string_view field, std::string_view code) {
  return field.substr(0, code.size()) == code ||
         field.find("/" + std::string(code)) != std::string_view::npos;
}

namespace {

// Searches at any position, not just where a code begins. The callers therefore pass full
// five-digit codes; a short one such as "117" would also be found inside "11170".
bool SemanticHasAny(std::string_view field, std::initializer_list<std::string_view> codes) {
  for (std::string_view c : codes) {
    if (field.find(c) != std::string_view::npos) return true;
  }
  return false;
}

bool IsDigit0To4(char c) { return c >= '0' && c <= '4'; }

// The leaf reached over head daughters, for a node that is not itself a leaf.
int HeadLeafOrSelf(const JcSentence& s, int n) { return IsLeaf(s, n) ? n : HeadLeafOf(s, n); }

// The head word of a node for the form predicates: the node itself when it has no Chinese
// children, else its last word, one earlier when that is a symbol of the same phrase.
int FormHeadWord(const JcSentence& s, int n) {
  // The step back below is one word at most, and only within the same phrase, so a symbol that is
  // alone in its phrase remains the answer. The test h > 1 keeps h - 1 on a real word.
  if (IsUnlinked(s, n)) return n;
  int h = HeadWordOf(s, n);
  if (h > 1 && IsSymbolWord(s, h) && Word(s, h).parent == Word(s, h - 1).parent) --h;
  return h;
}

}  // namespace

// ---- Part of speech ----

bool IsSymbolWord(const JcSentence& s, int n) { return RangeA(s, n) && Group(s, n) == "1"; }
bool IsParticle(const JcSentence& s, int n) { return RangeB(s, n) && Group(s, n) == "9"; }
bool IsAdverbialParticle(const JcSentence& s, int n) { return RangeA(s, n) && PosMatches(s, n, {{"9", "|2|"}}); }
bool IsFinalParticle(const JcSentence& s, int n) { return RangeA(s, n) && PosMatches(s, n, {{"9", "|4|"}}); }
bool IsConjunction(const JcSentence& s, int n) { return RangeA(s, n) && Group(s, n) == "10"; }
// Also true when w is the last word, as there is nothing left to object to.
bool NothingButEndingAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (!IsSymbolWord(s, k) && !IsFinalParticle(s, k)) return false;
  }
  return true;
}
// Word w, a comma after it, is followed by one clause that closes the sentence with から or ので: that
// clause gives its reason as an afterthought (ちょっと待って、すぐ戻るから), and the words up to w end as
// a sentence would.
bool EndsBeforeAnAfterthoughtReason(const JcSentence& s, int w) {
  // The comma must be the very next word; either of its two written forms will do.
  if (!SurfaceIs(s, w + 1, Sj<"、">()) && !SurfaceIs(s, w + 1, Sj<"，">())) return false;
  int last = w + 1;
  while (last + 1 <= s.node_count && last + 1 < kMaxNodes && IsLeaf(s, last + 1)) ++last;
  // Steps back over closing marks and final particles, so that から is still found in an ending like
  // からね。 The walk stops at the comma at the latest.
  for (int steps = 0; last > w + 1 && (IsSymbolWord(s, last) || IsFinalParticle(s, last)) && steps < kWalkLimit; ++steps) {
    --last;
  }
  // The subgroup matters as much as the spelling: 3 is the one IsReasonOrConditionClause treats as
  // conjunctive, and a から with another subgroup gives no reason.
  bool reason = IsParticle(s, last) && Subgroup(s, last) == "3" &&
                (SurfaceIs(s, last, Sj<"から">()) || SurfaceIs(s, last, Sj<"ので">()));
  // At least one word must stand between the comma and the particle. With w = 2 the comma is 3 and
  // the clause starts at 4, so the particle has to be at 5 or later.
  if (!reason || last <= w + 2) return false;
  // A symbol inside the stretch means it is more than one clause.
  for (int k = w + 2; k < last; ++k) {
    if (IsSymbolWord(s, k)) return false;
  }
  return true;
}
bool IsAdverb(const JcSentence& s, int n) { return RangeB(s, n) && Group(s, n) == "8"; }
bool IsSahenNoun(const JcSentence& s, int n) { return RangeB(s, n) && PosMatches(s, n, {{"6", "|2|"}}); }
bool IsNumeral(const JcSentence& s, int n) { return RangeB(s, n) && PosMatches(s, n, {{"6", "|7|"}}); }
bool IsCounterSuffix(const JcSentence& s, int n) { return RangeB(s, n) && PosMatches(s, n, {{"14", "|3|"}}); }
// Accepts 番目 right after a numeral, and 目 or め as a group 14 word after a numeral or after a
// numeral with its counter (三回目). The group test keeps out a 目 that is a word of its own.
bool EndsOrdinalCount(const JcSentence& s, int n) {
  if (!RangeB(s, n) || n < 2) return false;
  if (SurfaceIs(s, n, Sj<"番目">())) return IsNumeral(s, n - 1);
  if (!(SurfaceIs(s, n, Sj<"目">()) || SurfaceIs(s, n, Sj<"め">())) || Text(Word(s, n).pos_group) != "14") return false;
  // For n = 2 the last test asks about node 0, which IsNumeral's range check turns down.
  return IsNumeral(s, n - 1) || (IsCounterSuffix(s, n - 1) && IsNumeral(s, n - 2));
}
// IsPredicateWord does not cover these suffixes, so code that asks whether a predicate comes
// before a word tests both. IsVerbLike counts just subgroup 7 of them.
bool IsInflectingSuffix(const JcSentence& s, int n) {
  return RangeB(s, n) && PosMatches(s, n, {{"14", "|5|6|7|"}});
}
bool IsIntransitiveVerb(const JcSentence& s, int n) { return RangeB(s, n) && PosMatches(s, n, {{"2", "|2|"}}); }
bool IsTransitiveVerb(const JcSentence& s, int n) { return RangeB(s, n) && PosMatches(s, n, {{"2", "|1|"}}); }

// Reads the node's own fields, whereas IsNominal below goes down to the head leaf first.
bool IsNounLike(const JcSentence& s, int n) {
  static constexpr PosRule kParts[] = {{"6", ""},
                                       {"7", "|1|"},
                                       {"14", "|1|2|3|"},
                                       {"15", ""}};
  return RangeA(s, n) && PosMatches(s, n, kParts);
}

bool IsPredicateWord(const JcSentence& s, int n) {
  static constexpr PosRule kParts[] = {{"2", ""},
                                       {"3", ""},
                                       {"4", ""},
                                       {"5", ""}};
  return RangeA(s, n) && PosMatches(s, n, kParts);
}

// Either sign is enough: a group 6 word with a 5 or 6 in its subgroup, or a semantic field whose
// first code starts with "12". Codes after a "/" are not looked at.
bool IsPersonOrOrganization(const JcSentence& s, int n) {
  if (!RangeB(s, n)) return false;
  std::string_view sub = Subgroup(s, n);
  bool name = Group(s, n) == "6" && (sub.find('5') != sub.npos || sub.find('6') != sub.npos);
  return name || Semantic(s, n).substr(0, 2) == "12";
}

// The third digit of the semantic field separates one person from a body of people: "12100"
// passes, "12590" does not. A name with no semantic code has no third digit and passes.
bool IsOnePerson(const JcSentence& s, int n) {
  if (!IsPersonOrOrganization(s, n)) return false;
  std::string_view sem = Semantic(s, n);
  return sem.size() < 3 || (sem[2] >= '0' && sem[2] <= '4');
}

bool IsRelative(const JcSentence& s, int n) { return IsNounLike(s, n) && SemanticBeginsOrHas(Semantic(s, n), "12100"); }

// For a phrase the question goes to its head leaf, so a phrase headed by a verb counts too.
bool IsVerbLike(const JcSentence& s, int n) {
  if (!RangeA(s, n)) return false;
  return PosMatches(s, HeadLeafOrSelf(s, n), {{"2", ""}, {"14", "|7|"}});
}

bool IsNominal(const JcSentence& s, int n) {
  return RangeA(s, n) && Group(s, HeadLeafOrSelf(s, n)) == "6";
}

// ---- Conjugation type and form ----

bool IsIAdjective(const JcSentence& s, int n) { return RangeB(s, n) && CodeSet(kIAdjectiveTypes).Has(Type(s, n)); }
bool IsNaAdjective(const JcSentence& s, int n) { return RangeB(s, n) && CodeSet("|21|22|23|").Has(Type(s, n)); }
bool IsSahenVerb(const JcSentence& s, int n) { return RangeB(s, n) && CodeSet("|16|17|").Has(Type(s, n)); }
bool IsSahenVerbB(const JcSentence& s, int n) { return IsSahenVerb(s, n); }

bool IsVerbTaForm(const JcSentence& s, int n) { return RangeA(s, n) && FormMatches(s, n, {{kVerbTypes, "|8|"}}); }
// Not the plain opposite of IsVerbTaForm: for an index outside the sentence both are false.
bool IsNotVerbTaForm(const JcSentence& s, int n) { return RangeB(s, n) && !IsVerbTaForm(s, n); }

bool IsVerbBaseForm(const JcSentence& s, int n) {
  return RangeA(s, n) &&
         FormMatches(s, n, {{"|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|32|33|", "|2|"}});
}

bool IsVerbRenyou(const JcSentence& s, int n) { return RangeA(s, n) && FormMatches(s, n, {{kVerbTypes, "|7|"}}); }
bool IsVerbConditional(const JcSentence& s, int n) { return RangeA(s, n) && FormMatches(s, n, {{kVerbTypes, "|6|10|"}}); }
// Where speech spells the て with the word after it, the form before stands for the て-form: the ちゃ
// form before しまう (忘れちゃった), a stem or continuative before おく (買っとく, 食べとく).
bool IsVerbTeForm(const JcSentence& s, int n) {
  // Form 11 is enough by itself. Form 13 counts only with しまう next, and forms 1 and 7 only with おく
  // next.
  if (!RangeC(n)) return false;
  if (FormMatches(s, n, {{kVerbTypes, "|11|"}})) return true;
  if (FormMatches(s, n, {{kVerbTypes, "|13|"}})) return BaseFormIs(s, n + 1, Sj<"しまう">());
  // The group 14 test limits this to おく used as a suffix; after a continuative, an おく that is a
  // verb of its own does not make a て-form.
  return FormMatches(s, n, {{kVerbTypes, "|1|7|"}}) && RangeA(s, n + 1) && Group(s, n + 1) == "14" &&
         BaseFormIs(s, n + 1, Sj<"おく">());
}
bool IsAdjectivePast(const JcSentence& s, int n) { return RangeA(s, n) && FormMatches(s, n, {{kIAdjectiveTypes, "|7|8|9|11|"}}); }

bool IsNaAdjectivePast(const JcSentence& s, int n) {
  // Each form in the row for type 21 has its counterpart one higher in the row for 22 and 23 (8
  // and 9, 12 and 13), and 34 stands in the second row alone. A change to one row usually means a
  // change to the other.
  static constexpr FormRule kForms[] = {{"|21|", "|8|9|10|12|21|22|23|25|29|30|31|"},
                                        {"|22|23|", "|9|10|11|13|22|23|24|26|30|31|32|34|"}};
  return RangeA(s, n) && FormMatches(s, n, kForms);
}

bool IsAuxPast(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {
      {"|25|", "|8|9|10|12|19|20|21|23|28|29|31|"}, {"|27|", "|6|7|9|11|"}, {"|32|33|", "|5|6|7|9|"}};
  return RangeA(s, n) && FormMatches(s, n, kForms);
}

bool IsMasuPast(const JcSentence& s, int n) { return RangeA(s, n) && FormMatches(s, n, {{"|31|", "|5|6|8|"}}); }

// The five tables cover separate types, so at most one of them can hold for a word. A type found
// in none of them, such as 24, is never past.
bool IsPastForm(const JcSentence& s, int n) {
  return IsVerbTaForm(s, n) || IsAdjectivePast(s, n) || IsNaAdjectivePast(s, n) || IsAuxPast(s, n) ||
         IsMasuPast(s, n);
}

bool IsAdjectiveTerminal(const JcSentence& s, int n) { return RangeB(s, n) && FormMatches(s, n, {{kIAdjectiveTypes, "|2|7|"}}); }
bool IsAdjectiveTerminalChecked(const JcSentence& s, int n) { return IsAdjectiveTerminal(s, n); }

// Wider than IsAdjectiveTerminal, which knows only the い-adjective row.
bool IsAdjectiveStatementEnd(const JcSentence& s, int n) {
  // い, かった; だ, だった, である, であった, です, でした (the ナノ and special types one form later).
  static constexpr FormRule kForms[] = {{kIAdjectiveTypes, "|2|7|"},
                                        {"|21|", "|2|8|16|21|26|29|"},
                                        {"|22|23|", "|2|9|17|22|27|30|"}};
  return RangeB(s, n) && FormMatches(s, n, kForms);
}
bool IsAdjectiveRenyou(const JcSentence& s, int n) { return RangeA(s, n) && FormMatches(s, n, {{kIAdjectiveTypes, "|6|"}}); }
bool IsAdjectiveStem(const JcSentence& s, int n) { return IsIAdjective(s, n) && Form(s, n) == "1"; }

bool IsAdjectiveTeForm(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {{kIAdjectiveTypes, "|10|"}, {"|21|", "|11|"}, {"|22|23|", "|12|"}};
  return RangeC(n) && FormMatches(s, n, kForms);
}

bool IsExcessTeForm(const JcSentence& s, int n) {
  bool sugiru = BaseFormIs(s, n, Sj<"すぎる">()) || BaseFormIs(s, n, Sj<"過ぎる">());
  // The index tests leave room for the words before and after n, both of which are read below.
  if (n < 2 || n >= s.node_count || !sugiru || !IsVerbTeForm(s, n)) return false;
  // It closes its phrase: not 食べすぎてしまう, nor the concession of 高すぎても.
  bool closes = IsSymbolWord(s, n + 1) || PhraseHeadOf(s, n + 1) != PhraseHeadOf(s, n);
  // What すぎる is attached to must be an adjective stem (高すぎて), an adjectival noun stem (静かすぎて) or a
  // verb continuative (食べすぎて).
  return closes && (IsAdjectiveStem(s, n - 1) || IsAdjectivalNounStem(s, n - 1) || IsVerbRenyou(s, n - 1));
}

bool IsAdjectivalNounStem(const JcSentence& s, int n) {
  return RangeB(s, n) && FormMatches(s, n, {{"|21|22|23|24|25|", "|1|"}});
}

bool IsNaAdjectiveRenyou(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {{"|21|", "|7|"},
                                        {"|22|23|", "|8|"},
                                        {"|24|", "|3|"},
                                        {"|25|", "|11|"}};
  return RangeA(s, n) && FormMatches(s, n, kForms);
}

// Besides types 21 to 23 this takes い-adjectives in form 6, the same form that IsAdjectiveRenyou
// accepts, so 高く passes although it is not a な-adjective.
bool IsNaAdjectiveTe(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {{"|21|", "|11|"}, {"|22|23|", "|12|"}, {kIAdjectiveTypes, "|6|"}};
  return RangeA(s, n) && FormMatches(s, n, kForms);
}

bool IsNaAdjectiveAdnominal(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {{"|21|22|23|25|", "|4|"}, {"|24|", "|2|"}};
  return RangeA(s, n) && FormMatches(s, n, kForms);
}

// Gives the first word after n that is in neither group 3 nor group 11, which is n + 1 when there
// are none to skip. The result can lie one past last_word, so check it before reading that word.
int WordPastTheNounsQualities(const JcSentence& s, int n) {
  int k = n + 1;
  while (k <= s.last_word && k < kMaxNodes && (Group(s, k) == "3" || Group(s, k) == "11")) ++k;
  return k;
}

bool IsRenyouPredicate(const JcSentence& s, int n) {
  return IsVerbRenyou(s, n) || IsAdjectiveRenyou(s, n) || IsNaAdjectiveRenyou(s, n);
}

// Decides by part of speech, where IsTerminalForm goes by conjugation type. Type 16 with form 15
// passes whatever its group.
bool IsVerbTerminal(const JcSentence& s, int n) {
  if (!RangeB(s, n)) return false;
  std::string_view form = Form(s, n);
  return (Group(s, n) == "2" && CodeSet("|2|8|").Has(form)) ||
         (Type(s, n) == "16" && CodeSet("|15|").Has(form)) ||
         (PosMatches(s, n, {{"14", "|7|"}}) && CodeSet("|2|8|").Has(form));
}

// The verb-likeness of the head leaf, but the form of the node itself.
bool IsVolitionalVerb(const JcSentence& s, int n) { return IsVerbLike(s, n) && Form(s, n) == "4"; }

// Differs from IsAdnominalForm mainly in types 21 to 23, where the two uses have separate forms:
// type 21 in form 2 is only terminal, in form 4 only adnominal, and in form 8 both. Verbs and
// い-adjectives have the same rows in both tables.
bool IsTerminalForm(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {{kVerbTypes, "|2|8|"},
                                        {kIAdjectiveTypes, "|2|7|"},
                                        {"|21|", "|2|8|16|21|"},
                                        {"|22|23|", "|2|9|17|22|"},
                                        {"|25|", "|2|8|14|19|24|27|"},
                                        {"|27|", "|2|6|"},
                                        {"|28|29|31|", "|2|4|5|"},
                                        {"|32|33|", "|2|5|"}};
  return RangeB(s, n) && FormMatches(s, n, kForms);
}

bool IsAdnominalForm(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {{kVerbTypes, "|2|8|"},
                                        {kIAdjectiveTypes, "|2|7|"},
                                        {"|21|", "|4|8|16|"},
                                        {"|22|23|", "|4|9|17|"},
                                        {"|24|", "|2|"},
                                        {"|25|", "|14|19|"},
                                        {"|32|33|", "|2|5|"}};
  return RangeB(s, n) && FormMatches(s, n, kForms);
}

// ---- Phrases and relations ----

bool IsPlainVerbForm(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {{kVerbTypes, "|8|2|"}, {"|32|33|", "|2|5|"}};
  if (!RangeA(s, n)) return false;
  if (FormMatches(s, n, kForms)) return true;
  // A word whose own form does not fit can still pass through its parent, if that is of group 2
  // and has relation D3 or the feature B34 or B35.
  int parent = Word(s, n).parent;
  const WordRecord& p = Word(s, parent);
  return Text(p.pos_group) == "2" &&
         (Text(p.relation) == "D3" || CodeInList(Text(p.ab_features), "B34") ||
          CodeInList(Text(p.ab_features), "B35"));
}

// A leaf is judged by its form, a phrase by its relation alone.
bool IsPredicateEnd(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {{kIAdjectiveTypes, "|2|"},
                                        {"|21|", "|4|"},
                                        {"|22|", "|4|5|"},
                                        {"|23|", "|4|15|"},
                                        {"|25|", "|4|5|"},
                                        {"|24|", "|2|"},
                                        {"|27|", "|2|"}};
  if (!RangeB(s, n)) return false;
  if (IsLeaf(s, n)) {
    return IsPlainVerbForm(s, n) || FormMatches(s, n, kForms);
  }
  std::string_view relation = Text(Word(s, n).relation);
  if (!CodeInList("|D3|D6|D7|D18|D14|TG|", relation)) return false;
  // A D6 phrase ending in 近く is the one exception to the list of relations.
  return !(relation == "D6" && SurfaceIs(s, HeadWordOf(s, n), Sj<"近く">()));
}

bool IsNominalPhrase(const JcSentence& s, int n) {
  // The symbol row can match only a symbol the walk below could not leave: one that comes first in
  // its phrase, or word 1.
  static constexpr PosRule kParts[] = {{"6", ""},
                                       {"7", "|1|"},
                                       {"14", "|1|2|3|"},
                                       {"15", ""},
                                       {"1", "|3|4|5|"}};
  if (!RangeA(s, n)) return false;
  int w = IsLeaf(s, n) ? n : HeadWordOf(s, n);
  // Goes back over closing symbols and particles to the word they follow, so 本は、 is judged by 本.
  // The parent test keeps the walk inside the phrase.
  while (w > 1 && (IsSymbolWord(s, w) || Group(s, w) == "9") &&
         Word(s, w).parent == Word(s, w - 1).parent) {
    --w;
  }
  return PosMatches(s, w, kParts) || CodeInList(Text(Word(s, w).s_features), "S2");
}

bool IsNominalOrPredicateEnd(const JcSentence& s, int n) {
  return RangeB(s, n) && (IsNominalPhrase(s, n) || IsPredicateEnd(s, n));
}

// Asks whether n depends on head and ends as a predicate. Requiring both to be positive keeps a
// phrase with no head phrase (0) from matching a head of 0.
bool IsPredicateDependent(const JcSentence& s, int n, int head) {
  return n > 0 && head > 0 && Word(s, n).head_phrase == head && IsPredicateEnd(s, Word(s, n).right_child);
}

bool IsRenyouDependent(const JcSentence& s, int n, int head) {
  return n > 0 && head > 0 && Word(s, n).head_phrase == head && IsRenyouPredicate(s, Word(s, n).right_child);
}

// ---- Head-word predicates ----

bool IsImperative(const JcSentence& s, int n) {
  if (n <= 0) return false;
  int h = FormHeadWord(s, n);
  // Tests the group, not the type, so a suffix that conjugates like a verb is not an imperative
  // here.
  return Group(s, h) == "2" && CodeSet("|5|17|").Has(Form(s, h));
}

bool IsIrrealisForm(const JcSentence& s, int n) {
  if (n <= 0) return false;
  int h = FormHeadWord(s, n);
  return FormMatches(s, h, {{kVerbTypes, "|3|16|"}});
}

// This overlaps with IsPastForm: い-adjectives in form 9, type 21 in form 10 and type 31 in form 6
// satisfy both. Code that has to tell the two apart must ask for the conditional first.
bool IsConditionalForm(const JcSentence& s, int n) {
  static constexpr FormRule kForms[] = {{"|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16|17|21|", "|6|10|"},
                                        {kIAdjectiveTypes, "|5|9|"},
                                        {"|22|23|", "|7|11|"},
                                        {"|25|", "|7|10|17|"},
                                        {"|27|", "|7|14|"},
                                        {"|28|", "|3|"},
                                        {"|31|", "|6|"},
                                        {"|32|33|", "|4|7|"}};
  if (!RangeA(s, n)) return false;
  int h = FormHeadWord(s, n);
  return FormMatches(s, h, kForms);
}

bool IsConjecturalEnd(const JcSentence& s, int n) {
  if (n <= 0) return false;
  int h = FormHeadWord(s, n);
  if (SurfaceIs(s, h, Sj<"でしょう">()) || SurfaceIs(s, h, Sj<"だろう">()) ||
      SurfaceIs(s, h, Sj<"であろう">())) {
    return true;
  }
  // ましょう counts only after a word in form 7, the continuative of verbs.
  return Form(s, h - 1) == "7" && SurfaceIs(s, h, Sj<"ましょう">());
}

bool IsCausativeAfter(const JcSentence& s, int n) {
  if (n <= 0) return false;
  int h = FormHeadWord(s, n);
  if (h == 0) return false;
  int c = h;
  // Looks for せる or させる from the head word leftwards among its siblings. The step limit ends the
  // walk even if the links form a loop.
  for (int steps = 0; c != 0 && steps < kWalkLimit; ++steps) {
    if (BaseFormIs(s, c, Sj<"せる">()) || BaseFormIs(s, c, Sj<"させる">())) break;
    c = Word(s, c).left_sibling;
  }
  // The test is repeated because the walk may also have ended at 0 or at the step limit. c must be
  // above 1 so that a word comes before it.
  if (c <= 1 || !(BaseFormIs(s, c, Sj<"せる">()) || BaseFormIs(s, c, Sj<"させる">()))) return false;
  // The causative must rest on an irrealis form (行か + せる) or on a sahen verb.
  return IsIrrealisForm(s, c - 1) || IsSahenVerbB(s, c - 1);
}

// Looks only at the first two words of the node: できる itself, a verb with られる (食べられる), or a sahen
// noun with できる (運転できる).
bool IsPotentialHead(const JcSentence& s, int n) {
  if (n < 0 || n > s.node_count) return false;
  int f = FirstWordOf(s, n);
  if (BaseFormIs(s, f, Sj<"できる">())) return true;
  if (Group(s, f) == "2" && BaseFormIs(s, f + 1, Sj<"られる">())) return true;
  return IsSahenNoun(s, f) && BaseFormIs(s, f + 1, Sj<"できる">());
}

// ---- Semantic classes ----

bool IsAgentClass(const JcSentence& s, int n) {
  std::string_view field = Semantic(s, n);
  if (field.size() >= 3 && field.substr(0, 2) == "12" && IsDigit0To4(field[2])) return true;
  // Index 8 is the third digit of the second code when the first has five digits: in "14650/12100"
  // the slash is at 5, "12" at 6 and 7, and the "1" at 8 passes.
  return field.find("/12") != field.npos && field.size() > 8 && IsDigit0To4(field[8]);
}

bool IsSoMuch(const JcSentence& s, int n) {
  return RangeB(s, n) &&
         (BaseFormIs(s, n, Sj<"こんなに">()) || BaseFormIs(s, n, Sj<"そんなに">()) || BaseFormIs(s, n, Sj<"あんなに">()));
}

bool IsTimeNoun(const JcSentence& s, int n) {
  return RangeC(n) && (PosMatches(s, n, {{"6", "|10|"}}) || SemanticBeginsOrHas(Semantic(s, n), "116"));
}

// Narrower than IsTimeNoun, which takes any code beginning with 116; here the code must be one of
// those listed.
bool IsTimeClass(const JcSentence& s, int n) {
  return RangeC(n) &&
         (PosMatches(s, n, {{"6", "|10|"}}) ||
          SemanticHasAny(Semantic(s, n), {"11610", "11611", "11612", "11613", "11620", "11623", "11624",
                                          "11630", "11631", "11632", "11633", "11634", "11635", "11641",
                                          "11642", "11643", "11650", "11670", "11671"}));
}

bool IsNotTimeWord(const JcSentence& s, int n) {
  if (!RangeB(s, n)) return false;
  // This has to come before the semantic tests: a word of these subgroups is not a time even when
  // its code starts with 116.
  if (PosMatches(s, n, {{"6", "|5|6|"}})) return true;
  std::string_view field = Semantic(s, n);
  if (SemanticBeginsOrHas(field, "116")) return false;
  // Codes from 140 to 144 are ruled out as well, and so is a bare "14"; "14650" goes on to the
  // last test.
  if (field.substr(0, 2) == "14" && (field.size() < 3 || field[2] < '5')) return false;
  return !PosMatches(s, n, {{"6", "|10|"}});
}

bool IsEdgeOfAPeriod(const JcSentence& s, int n) {
  if (!RangeB(s, n) || n < 3 || !SurfaceIs(s, n - 1, Sj<"の">()) || !IsTimeNoun(s, n - 2)) return false;
  // The list holds pointers because an initializer list of strings would copy each of them on
  // every call.
  for (const std::string* edge : {&Sj<"初め">(), &Sj<"始め">(), &Sj<"終わり">(), &Sj<"終り">()}) {
    if (SurfaceIs(s, n, *edge)) return true;
  }
  return false;
}

bool IsTurnOnTheWay(const JcSentence& s, int n) {
  if (!RangeB(s, n) || Text(Word(s, n).pos_group) != "2") return false;
  bool turn = false;
  for (const std::string* verb : {&Sj<"曲がる">(), &Sj<"右に曲がる">(), &Sj<"左に曲がる">(), &Sj<"渡る">(), &Sj<"過ぎる">()}) {
    turn = turn || BaseFormIs(s, n, *verb);
  }
  // 今, ちょうど, さっき before it tell an act just done (今渡ったところです: 刚刚过了).
  for (int w = 1; turn && w < n; ++w) {
    for (const std::string* now : {&Sj<"今">(), &Sj<"ちょうど">(), &Sj<"さっき">(), &Sj<"たった今">(), &Sj<"もう">()}) {
      if (SurfaceIs(s, w, *now)) return false;
    }
  }
  return turn;
}

// After ように the plain verb is enough (来るように言う). After と it must be followed by れる, so 行けと言われた is a
// telling and 行けと言った is not.
bool IsTelling(const JcSentence& s, int w) {
  if (!RangeB(s, w) || w < 2 || w >= s.node_count) return false;
  if (SurfaceIs(s, w - 1, Sj<"ように">())) {
    for (const std::string* telling : {&Sj<"言う">(), &Sj<"いう">(), &Sj<"頼む">(), &Sj<"たのむ">()}) {
      if (BaseFormIs(s, w, *telling)) return true;
    }
    return false;
  }
  return SurfaceIs(s, w - 1, Sj<"と">()) && (BaseFormIs(s, w, Sj<"言う">()) || BaseFormIs(s, w, Sj<"いう">())) &&
         BaseFormIs(s, w + 1, Sj<"れる">());
}

// Steps from さん or 様 back to the name before it, since the semantic class is looked up on the
// name: for 田中さん the answer is the index of 田中.
int CalledPerson(const JcSentence& s, int n) {
  bool title = n > 1 && Text(Word(s, n).pos_group) == "14" && (BaseFormIs(s, n, Sj<"さん">()) || BaseFormIs(s, n, Sj<"様">()));
  return title ? n - 1 : n;
}

// Returns the index of the telling word that the person marked by に belongs to, or 0 when there is
// none. The word before に, less any title, must be of the agent class.
int TellingOfNi(const JcSentence& s, int ni) {
  if (ni < 2 || !IsAgentClass(s, CalledPerson(s, ni - 1))) return 0;
  int head = HeadPhraseOf(s, PhraseHeadOf(s, ni));
  // The first telling word after に decides. If it is not in the phrase that に depends on, the
  // result is 0 and no later one is tried. The upper bounds leave room for w + 1, which IsTelling
  // reads.
  for (int w = ni + 1; w < s.node_count && w < kMaxNodes - 1; ++w) {
    if (!IsTelling(s, w)) continue;
    // The ように or と before the verb may be in the phrase に depends on while the verb is not, so
    // either of the two words may make the link.
    return head != 0 && (head == PhraseHeadOf(s, w - 1) || head == PhraseHeadOf(s, w)) ? w : 0;
  }
  return 0;
}

// The reverse of TellingOfNi: tries each に before the telling word and asks whether it leads
// there. It starts at 2 because に needs a word before it.
bool NamesPersonOfTelling(const JcSentence& s, int telling) {
  for (int j = 2; j < telling && j < kMaxNodes; ++j) {
    if (SurfaceIs(s, j, Sj<"に">()) && IsParticle(s, j) && TellingOfNi(s, j) == telling) return true;
  }
  return false;
}

bool IsClassGroupB(const JcSentence& s, int n) {
  static constexpr PosRule kParts[] = {{"7", "|1|"}, {"14", "|2|"}, {"6", "|4|"}};
  if (!RangeC(n)) return false;
  std::string_view field = Semantic(s, n);
  // 12590 may stand anywhere in the field, while the other three are prefixes that must begin a
  // code.
  return PosMatches(s, n, kParts) || field.find("12590") != field.npos || SemanticBeginsOrHas(field, "116") ||
         SemanticBeginsOrHas(field, "117") || SemanticBeginsOrHas(field, "126");
}

bool IsClassGroupC(const JcSentence& s, int n) {
  return RangeC(n) && SemanticHasAny(Semantic(s, n), {"11740", "11741", "11742", "11750", "11760",
                                                      "11770", "11771", "11780"});
}

bool IsClassGroupE(const JcSentence& s, int n) {
  return RangeC(n) && SemanticHasAny(Semantic(s, n), {"14650", "14660", "14670"});
}

bool IsClassGroupF(const JcSentence& s, int n) {
  if (!RangeC(n)) return false;
  std::string_view sub = Subgroup(s, n);
  if (Group(s, n) == "6" && sub.find('4') != sub.npos) return true;
  std::string_view field = Semantic(s, n);
  if (field.substr(0, 3) == "117") return true;
  // Only the first code is read, by its first four digits. The list has gaps: "12590" passes
  // through 1259, but 1256 to 1258 are absent, so "12560" fails.
  if (field.size() >= 4 && CodeInList("|1251|1252|1253|1254|1255|1259|1260|1261|1262|1263|1264|1265|1266|",
                                      field.substr(0, 4))) {
    return true;
  }
  return field.size() >= 3 && CodeInList("|144|145|146|147|152|", field.substr(0, 3));
}

bool IsAgentHead(const JcSentence& s, int n) {
  int h = HeadLeafOf(s, n);
  if (h <= 0 || h > s.node_count) return false;
  std::string_view sub = Subgroup(s, h);
  if (Group(s, h) == "6" && (sub.find('5') != sub.npos || sub.find('6') != sub.npos)) return true;
  std::string_view field = Semantic(s, h);
  auto agent_code = [](std::string_view code) {
    return code.substr(0, 2) == "12" || code.substr(0, 3) == "156";
  };
  // A head with no semantic code at all is taken for an agent.
  if (field.empty() || agent_code(field)) return true;
  // Position 6 is where a second code starts after five digits and a slash, as in "14650/12100".
  // The size test ensures that at least two of its digits are there.
  if (field.size() > 7 && agent_code(field.substr(6))) return true;
  // As a last resort the word to the right of the head is asked, by its first code only.
  int right = Word(s, h).right_sibling;
  return right != 0 && agent_code(Semantic(s, right));
}

// True as soon as one word of the node shows a reason or a condition; a group 4 word is enough in
// any form.
bool IsReasonOrConditionClause(const JcSentence& s, int node) {
  int last = std::min(HeadWordOf(s, node), kMaxNodes - 1);
  for (int w = FirstWordOf(s, node); w > 0 && w <= last; ++w) {
    std::string_view group = Text(Word(s, w).pos_group);
    // A なら or と with this subgroup counts at once; with another subgroup it needs a predicate
    // before it, as tested next.
    bool conjunctive = group == "9" && Text(Word(s, w).pos_subgroup) == "3";
    // なら after a predicate (高いなら) opens a condition as the conjunctive なら does.
    bool after_predicate = IsPredicateWord(s, w - 1) || IsInflectingSuffix(s, w - 1);
    bool nara = group == "9" && SurfaceIs(s, w, Sj<"なら">()) && after_predicate;
    // と after a predicate is a condition too (急がないと間に合わない).
    bool to = group == "9" && SurfaceIs(s, w, Sj<"と">()) && after_predicate;
    if (group == "4" || conjunctive || nara || to || IsConditionalForm(s, w) || IsAdjectiveTeForm(s, w) ||
        IsExcessTeForm(s, w)) {
      return true;
    }
  }
  return false;
}

namespace {
// The の or ん right after a predicate, before the copula; a formal noun, as the ん of ませんでした
// is the negation.
bool IsNoBeforeCopula(const JcSentence& s, int n) {
  if (!RangeB(s, n) || n < 2 || Text(Word(s, n).pos_group) != "6") return false;
  if (!SurfaceIs(s, n, Sj<"の">()) && !SurfaceIs(s, n, Sj<"ん">())) return false;
  // The word before has to be a predicate or an inflecting suffix, which admits 行くのだ and turns
  // down 私のだ.
  return (IsPredicateWord(s, n - 1) || IsInflectingSuffix(s, n - 1)) && BaseFormIs(s, n + 1, Sj<"だ">());
}

bool IsGuessingCopula(const JcSentence& s, int n) {
  return SurfaceIs(s, n, Sj<"でしょう">()) || SurfaceIs(s, n, Sj<"だろう">());
}
}  // namespace

bool IsExplanatoryNo(const JcSentence& s, int n) {
  // でしょう and だろう keep their guess (行くんでしょう: 会去吧).
  return IsNoBeforeCopula(s, n) && !IsGuessingCopula(s, n + 1);
}

// The counterpart of IsExplanatoryNo: every の or ん that IsNoBeforeCopula accepts falls under
// exactly one of the two, so a new guessing form belongs in IsGuessingCopula, which both of them
// read.
bool IsNoBeforeAGuess(const JcSentence& s, int n) { return IsNoBeforeCopula(s, n) && IsGuessingCopula(s, n + 1); }

}  // namespace karavel::transfer
