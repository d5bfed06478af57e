// The dispatcher, the scan forms and the effect writers of the transfer phases.
#include "karavel/transfer/phase_kit.h"

#include <algorithm>
#include <cstring>

#include "karavel/transfer/agenda.h"
#include "karavel/transfer/chinese_texts.h"
#include "karavel/transfer/generation.h"
#include "karavel/transfer/japanese.h"
#include "karavel/transfer/phases.h"

namespace karavel::transfer {
namespace {

bool FitsCopy(std::size_t size, std::string_view text) { return text.size() + 1 <= size; }

bool FitsAppend(const char* field, std::size_t size, std::string_view text) {
  std::size_t held = ::strnlen(field, size);
  return held < size && held + text.size() + 1 <= size;
}

bool CopyChecked(char* field, std::size_t size, std::string_view text) {
  if (!FitsCopy(size, text)) return false;
  CopyField(field, size, text);
  return true;
}

bool AppendChecked(char* field, std::size_t size, std::string_view text) {
  if (!FitsAppend(field, size, text)) return false;
  AppendField(field, size, text);
  return true;
}

struct FieldRef {
  char* data;
  std::size_t size;
};

FieldRef SideField(TransferRecord& r, SideText which) {
  switch (which) {
    case SideText::kA: return {r.text_a, sizeof r.text_a};
    case SideText::kB: return {r.text_b, sizeof r.text_b};
    case SideText::kC: return {r.text_c, sizeof r.text_c};
    case SideText::kD: return {r.text_d, sizeof r.text_d};
    case SideText::kE: return {r.text_e, sizeof r.text_e};
  }
  return {r.text_e, sizeof r.text_e};
}

FieldRef SlotRef(JcSentence& s, int n, int k) {
  SlotField slot = Slot(EditNode(s, n), k);
  return {slot.data, slot.size};
}

bool WriteField(FieldRef f, std::string_view text, bool append) {
  return append ? AppendChecked(f.data, f.size, text) : CopyChecked(f.data, f.size, text);
}

bool KeyMatches(const JcSentence& s, int w, const DispatchKey& key) {
  switch (key.test) {
    case KeyTest::kSurface: return SurfaceIs(s, w, key.text);
    case KeyTest::kBaseForm: return BaseFormIs(s, w, key.text);
    case KeyTest::kActiveBaseForm: return ActiveBaseFormIs(s, w, key.text);
    case KeyTest::kAny: return true;
  }
  return false;
}

}  // namespace

void SwitchOff(JcSentence& s, int w) { EditNode(s, w).active = 0; }

bool BaseFormIsOneOf(const JcSentence& s, int w, std::initializer_list<const std::string*> texts) {
  for (const std::string* t : texts) {
    if (BaseFormIs(s, w, *t)) return true;
  }
  return false;
}

bool SetMainText(JcSentence& s, int w, std::string_view text) {
  TransferRecord& r = EditNode(s, w);
  return CopyChecked(r.main_text, sizeof r.main_text, text);
}

bool AppendMainText(JcSentence& s, int w, std::string_view text) {
  TransferRecord& r = EditNode(s, w);
  return AppendChecked(r.main_text, sizeof r.main_text, text);
}

namespace {
bool IsFloorCounter(const JcSentence& s, int w) {
  return w >= 1 && w <= s.node_count && Text(Word(s, w).pos_group) == "14" && SurfaceIs(s, w, Sj<"階">());
}

bool IsPronounOfClass(const JcSentence& s, int w, std::string_view code) {
  return w >= 1 && w <= s.node_count && Text(Word(s, w).pos_group) == "7" &&
         SemanticBeginsOrHas(Text(Word(s, w).semantic), code);
}

// 生まれ: where one was born, said of the place with 在 (生まれは大阪です: 出生在大阪).
bool IsPlaceOfBirthTopic(const JcSentence& s, int topic, int w) {
  const TranslationEntry* place = w >= 1 && w <= s.node_count ? Node(s, w).translations : nullptr;
  return topic >= 1 && place != nullptr && Text(place->class_code) == "C" && BaseFormIs(s, topic, Sj<"生まれ">()) &&
         IsNounLike(s, topic);
}
}  // namespace

bool AsksForNumber(const JcSentence& s, int w) {
  std::string_view surface = Text(Word(s, w).surface);
  // おいくつ asks a person's age (多大), as 何歳 does.
  if (surface == Sj<"おいくつ">()) return true;
  if (surface.size() <= 2 || surface.substr(0, 2) != Sj<"何">()) return false;
  if (EndsWith(surface, Sj<"か">()) || EndsWith(surface, Sj<"も">())) return false;
  std::string_view semantic = Text(Word(s, w).semantic);
  return SemanticBeginsOrHas(semantic, "116") || SemanticBeginsOrHas(semantic, "119") ||
         SemanticBeginsOrHas(semantic, "120");
}

bool IsAskingWord(const JcSentence& s, int w) {
  std::string_view surface = Text(Word(s, w).surface);
  return IsQuestionWord(surface) || CodeInList(Sj<"|なに|なん|どうやって|">(), surface) || AsksForNumber(s, w);
}

bool IsHumbleAct(const JcSentence& s, int w) {
  if (w <= 2 || !BaseFormIsOneOf(s, w, {&Sj<"する">(), &Sj<"いたす">(), &Sj<"致す">()})) return false;
  if (!SurfaceIs(s, w - 2, Sj<"お">()) && !SurfaceIs(s, w - 2, Sj<"ご">())) return false;
  return IsVerbLike(s, w - 1) || IsSahenNoun(s, w - 1);
}

bool NamesADoerBefore(const JcSentence& s, int w) {
  for (int k = 2; k < w && k < kMaxNodes; ++k) {
    if (IsParticle(s, k) && SurfaceIs(s, k, Sj<"が">())) return true;
  }
  return false;
}

bool ProposesWithKa(const JcSentence& s, int ka) {
  if (ka <= 1 || !SurfaceIs(s, ka, Sj<"か">()) || !IsVolitionalVerb(s, ka - 1)) return false;
  for (int w = 1; w < ka - 1; ++w) {
    // 何か, 誰か say "some": they ask nothing.
    if (IsAskingWord(s, w) && !SurfaceIs(s, w + 1, Sj<"か">())) return false;
  }
  return true;
}

int MouBefore(const JcSentence& s, int i) {
  for (int k = i - 1, steps = 0; k >= 1 && steps < kWalkLimit; --k, ++steps) {
    if (IsSymbolWord(s, k)) return 0;
    if (IsActive(s, k) && IsAdverb(s, k) && SurfaceIs(s, k, Sj<"もう">())) return k;
  }
  return 0;
}

bool IsAFavourDone(const JcSentence& s, int k) {
  return k > 1 && BaseFormIsOneOf(s, k, {&Sj<"あげる">(), &Sj<"やる">()}) && IsVerbTeForm(s, k - 1);
}

bool OffersAFavour(const JcSentence& s, int k) {
  int ka = SurfaceIs(s, k + 1, Sj<"ましょう">()) ? k + 2 : k + 1;
  return IsAFavourDone(s, k) && ProposesWithKa(s, ka);
}

namespace {

// Rain and snow said as the predicate fall (明日は雨だ: 明天下雨, 雪でした: 下雪).
bool IsFallingWeather(const JcSentence& s, int w) {
  return SemanticBeginsOrHas(Text(Word(s, w).semantic), "15210") &&
         (SurfaceIs(s, w, Sj<"雨">()) || SurfaceIs(s, w, Sj<"雪">()) || SurfaceIs(s, w, Sj<"大雨">()) ||
          SurfaceIs(s, w, Sj<"小雨">()) || SurfaceIs(s, w, Sj<"大雪">()));
}

}  // namespace

// 近く, 隣, 前: a noun of where a thing is beside another (駅の近く, 銀行の隣).
bool IsPositionNoun(const JcSentence& s, int w) {
  std::string_view semantic = Text(Word(s, w).semantic);
  return w >= 1 && w <= s.node_count && Text(Word(s, w).pos_group) == "6" &&
         (SemanticBeginsOrHas(semantic, "11740") || SemanticBeginsOrHas(semantic, "11760"));
}

// すぐ right before a noun of position or a place pronoun (駅のすぐ近く, 銀行のすぐ隣, すぐそこ): the
// thing is right there, 就在.
bool IsRightBeside(const JcSentence& s, int w) {
  bool place = IsPositionNoun(s, w) || IsPronounOfClass(s, w, "117");
  return place && w > 1 && IsAdverb(s, w - 1) && SurfaceIs(s, w - 1, Sj<"すぐ">());
}

std::string_view CopulaFor(const JcSentence& s, int w, int topic) {
  if (IsFallingWeather(s, w)) return zh::kFallingWeather;
  if (IsPronounOfClass(s, w, "117")) return IsPronounOfClass(s, topic, "117") ? zh::kCopula : zh::kCopulaPlace;
  // 受付は二階です: what is on a floor is there (在二楼); ここは二階です names the floor (是).
  if (IsFloorCounter(s, w)) return IsPronounOfClass(s, topic, "117") ? zh::kCopula : zh::kCopulaPlace;
  // 家は駅の近くです: a thing beside a place is there (在车站附近); ここは駅の前です names the place (是).
  if (IsPositionNoun(s, w)) return IsPronounOfClass(s, topic, "117") ? zh::kCopula : zh::kCopulaPlace;
  if (IsPlaceOfBirthTopic(s, topic, w)) return zh::kCopulaPlace;
  if (IsPronounOfClass(s, w, "137") || AsksForNumber(s, w)) return {};
  return zh::kCopula;
}

bool SetSlotText(JcSentence& s, int n, int k, std::string_view text) {
  return WriteField(SlotRef(s, n, k), text, false);
}

bool AppendSlotText(JcSentence& s, int n, int k, std::string_view text) {
  return WriteField(SlotRef(s, n, k), text, true);
}

void SetSlotLink(JcSentence& s, int n, int k, int link) {
  if (std::int32_t* l = SlotLink(EditNode(s, n), k)) *l = link;
}

bool SetSlot(JcSentence& s, int n, int k, std::string_view text, int link) {
  if (!SetSlotText(s, n, k, text)) return false;
  SetSlotLink(s, n, k, link);
  return true;
}

bool AppendSlot(JcSentence& s, int n, int k, std::string_view text, int link) {
  if (!AppendSlotText(s, n, k, text)) return false;
  SetSlotLink(s, n, k, link);
  return true;
}

bool SetSideText(JcSentence& s, int n, SideText which, std::string_view text) {
  return WriteField(SideField(EditNode(s, n), which), text, false);
}

bool AppendSideText(JcSentence& s, int n, SideText which, std::string_view text) {
  return WriteField(SideField(EditNode(s, n), which), text, true);
}

void SetClassLetter(JcSentence& s, int n, char letter) { EditNode(s, n).class_letter = letter; }

bool SetClassOverride(JcSentence& s, int n, std::string_view code) {
  TransferRecord& r = EditNode(s, n);
  return CopyChecked(r.class_override, sizeof r.class_override, code);
}

void SetMarkFirst(JcSentence& s, int n, char c) {
  TransferRecord& r = EditNode(s, n);
  // An empty mark becomes the one character; a longer one keeps the rest.
  if (r.mark[0] == '\0') r.mark[1] = '\0';
  r.mark[0] = c;
}

bool AppendOutput(JcSentence& s, std::string_view text) {
  return AppendChecked(s.output, sizeof s.output, text);
}

std::string_view FirstTranslation(const JcSentence& s, int w) {
  const TranslationEntry* e = Node(s, w).translations;
  return e == nullptr ? std::string_view() : Text(e->chinese);
}

std::string_view SaidChinese(const JcSentence& s, int w) {
  std::string_view main = Text(Node(s, w).main_text);
  return main.empty() ? FirstTranslation(s, w) : main;
}

bool IsPotentialComplement(std::string_view chinese) {
  std::string_view de = zh::kComplementDe;
  return chinese.size() == 3 * de.size() && chinese.substr(de.size(), de.size()) == de;
}

const TranslationEntry* NegativeComplementOf(const JcSentence& s, int w) {
  const TranslationEntry* first = Node(s, w).translations;
  if (first == nullptr || IsPotentialComplement(Text(first->chinese))) return nullptr;
  int steps = 0;
  for (const TranslationEntry* e = first->next; e != nullptr && steps < kListLimit; e = e->next, ++steps) {
    if (IsPotentialComplement(Text(e->chinese)) && Text(e->semantic) == Text(first->semantic)) return e;
  }
  return nullptr;
}

bool IsNegatedPhrase(const JcSentence& s, int head) {
  int last = ChainEnd(s, head);
  for (int w = ChainStart(s, head); w >= 1 && w <= last; ++w) {
    if (BaseFormIsOneOf(s, w, {&Sj<"ない">(), &Sj<"ぬ">()})) return true;
  }
  return false;
}

bool EndsWithCode(std::string_view text, std::string_view code) {
  if (code.empty() || text.size() < code.size()) return false;
  return FindCode(text, code, text.size() - code.size()) == text.size() - code.size();
}

std::string_view MeasureWordOf(const JcSentence& s, int w) {
  const TranslationEntry* e = Node(s, w).translations;
  if (e == nullptr) return {};
  for (int steps = 0; e->next != nullptr && steps < kListLimit; ++steps) {
    e = e->next;
    if (Text(e->class_code) == "S") return Text(e->chinese);
  }
  return {};
}

std::string VerbObjectBeforeWhatFollows(const JcSentence& s, int w, std::string_view chinese) {
  std::size_t slash = FindByteInText(chinese, '/');
  if (slash == std::string_view::npos) return {};
  std::string_view verb = chinese.substr(0, slash);
  int head = PhraseHeadOf(s, w);
  if (AgendaDependentByLabel(s, head, "OBJ1") != 0) return std::string(verb);
  // An object taken before the verb with 把 is the verb's object too (把日元换成人民币, never 换钱成).
  int object = RelationDependentByLabel(s, head, "D11");
  if (object != 0 && SlotText(Node(s, object), 6) == zh::kTakenInHand) return std::string(verb);
  // A place reached (散步到车站) or a count of times (散步三次) follows the whole.
  int amount = AgendaDependentByLabel(s, head, "NUM");
  int extent = AgendaDependentByLabel(s, head, "HT");
  bool span = amount != 0 && IsCountedSpanOfTime(s, FirstWordOf(s, amount), HeadLeafOf(s, amount));
  bool until = extent != 0 && (IsTimeClass(s, HeadLeafOf(s, extent)) || !IsNounLike(s, HeadLeafOf(s, extent)));
  if (amount != 0 || extent != 0) {
    if (!span && !until) return std::string(verb) += chinese.substr(slash + 1);
  } else {
    return {};
  }
  std::string doubled(verb);
  doubled += chinese.substr(slash + 1);
  return doubled += verb;
}

std::string WithMeasureWord(std::string_view counted, std::string_view measure) {
  if (!EndsWithCode(counted, zh::kGeneralMeasure)) return {};
  std::string text(counted.substr(0, counted.size() - zh::kGeneralMeasure.size()));
  return text += measure;
}

bool MainClauseInThePast(const JcSentence& s) {
  int k = std::min(s.last_word, kMaxNodes - 1);
  for (int steps = 0; k > 1 && (IsSymbolWord(s, k) || IsFinalParticle(s, k)) && steps < kWalkLimit; ++steps) --k;
  return IsPastForm(s, k) || SurfaceIs(s, k, Sj<"でした">()) || SurfaceIs(s, k, Sj<"ました">());
}

bool IsPotentialVerb(const JcSentence& s, int w) {
  const TranslationEntry* e = Node(s, w).translations;
  return e != nullptr && Text(e->class_code) == "VP";
}

bool TellsAFeeling(const JcSentence& s, int w) {
  std::string_view codes = Text(Word(s, w).semantic);
  return SemanticBeginsOrHas(codes, "23060") || SemanticBeginsOrHas(codes, "33060");
}

int FeelingOverClauseOf(const JcSentence& s, int k) {
  int head = HeadPhraseOf(s, PhraseHeadOf(s, k));
  int feeling = 0;
  for (int w = k + 1; head != 0 && w <= s.last_word && w < kMaxNodes; ++w) {
    if (PhraseHeadOf(s, w) != head) continue;
    if (IsConditionalForm(s, w)) return 0;
    if (feeling == 0 && TellsAFeeling(s, w)) feeling = w;
  }
  return feeling;
}

bool IsCountInAList(const JcSentence& s, int e) {
  return IsParticle(s, e) && SurfaceIs(s, e, Sj<"と">()) && Text(Word(s, PhraseHeadOf(s, e)).relation) == "D5";
}

int CountOfOneBefore(const JcSentence& s, int z) {
  if (z < 2 || !BaseFormIs(s, z, Sj<"ずつ">())) return 0;
  if (IsNumeral(s, z - 1)) {
    return BaseFormIsOneOf(s, z - 1, {&Sj<"一人">(), &Sj<"ひとり">(), &Sj<"一つ">(), &Sj<"ひとつ">()}) ? z - 1 : 0;
  }
  return z > 2 && IsCounterSuffix(s, z - 1) && IsNumeral(s, z - 2) && SurfaceIs(s, z - 2, Sj<"一">()) ? z - 2 : 0;
}

bool IsCountOfYears(const JcSentence& s, int numeral, int counter) {
  if (counter != numeral + 1 || !IsNumeral(s, numeral) || !SurfaceIs(s, counter, Sj<"年">())) return false;
  std::string_view count = Text(Word(s, numeral).surface);
  bool ascii = !count.empty() && static_cast<unsigned char>(count[0]) < 0x80;
  if (count.empty() || count.size() > (ascii ? 2u : 4u)) return false;
  if (ascii) return true;
  for (std::size_t at = 0; at + 1 < count.size(); at += 2) {
    std::string_view character = count.substr(at, 2);
    if (character == Sj<"千">() || character == Sj<"百">() || character == Sj<"〇">()) return false;
  }
  return true;
}

bool IsCountedSpanOfTime(const JcSentence& s, int first, int last) {
  if (last < 2 || first >= last || !IsNumeral(s, first)) return false;
  if (SurfaceIs(s, last, Sj<"分">())) return !SurfaceIs(s, last - 2, Sj<"時">());
  if (SurfaceIs(s, last, Sj<"年">())) return IsCountOfYears(s, first, last);
  std::string_view counter = Text(Word(s, last).surface);
  return IsSpanCounterText(counter) || EndsWithCode(counter, Sj<"月">());
}

bool AsksHowLong(const JcSentence& s, int w) {
  return IsAdverb(s, w) && BaseFormIsOneOf(s, w, {&Sj<"どのくらい">(), &Sj<"どのぐらい">(), &Sj<"どれくらい">(),
                                                   &Sj<"どれぐらい">()});
}

bool EndsACountOfTimes(const JcSentence& s, int k) {
  if (k < 1 || k > s.node_count) return false;
  if (IsAdverb(s, k) && SurfaceIs(s, k, Sj<"一度">())) return true;
  return k > 1 && (SurfaceIs(s, k, Sj<"回">()) || SurfaceIs(s, k, Sj<"度">())) && IsNumeral(s, k - 1);
}

bool IsYouni(const JcSentence& s, int w) {
  return SurfaceIs(s, w, Sj<"ように">()) || (SurfaceIs(s, w, Sj<"よう">()) && BaseFormIs(s, w, Sj<"ようだ">()));
}

bool IsCounterOfWeeksOrMonths(const JcSentence& s, int w) {
  for (const std::string* counter : {&Sj<"週">(), &Sj<"ヶ月">(), &Sj<"箇月">(), &Sj<"ヵ月">(), &Sj<"か月">(),
                                     &Sj<"カ月">(), &Sj<"個月">()}) {
    if (SurfaceIs(s, w, *counter)) return true;
  }
  return false;
}

bool IsSpanCounterText(std::string_view counter) {
  return EndsWithCode(counter, Sj<"間">()) || EndsWithCode(counter, Sj<"間半">());
}

// The code of a line said as a verb (渋滞: 堵车) holds its aspects, not a sense of で.
std::string DictionaryDeSense(const JcSentence& s, int n) {
  const TranslationEntry* t = Node(s, n).translations;
  if (t == nullptr || t->code[0] == '\0' || t->class_code[0] == 'V') return {};
  char d = t->code[0];
  if (d >= '1' && d <= '9') return std::string("DE") + d;
  if (d == 'A' || d == 'B' || d == 'C') return std::string("DE") + d;
  if (d == 'F') return "DE0";
  return {};
}

bool NamesACause(const JcSentence& s, int n) {
  return DictionaryDeSense(s, n) == "DE6";
}

bool NamesWhereItWasHeard(const JcSentence& s, int before) {
  for (int k = 2; k < before && k < kMaxNodes; ++k) {
    bool yoruto = SurfaceIs(s, k, Sj<"よる">()) && SurfaceIs(s, k + 1, Sj<"と">());
    if (SurfaceIs(s, k - 1, Sj<"に">()) && (yoruto || SurfaceIs(s, k, Sj<"よれば">()))) return true;
  }
  return false;
}

bool IsMovementVerb(const JcSentence& s, int w) {
  if (w < 1 || w > s.node_count) return false;
  std::string_view codes = Text(Word(s, w).semantic);
  for (std::string_view code : {"21523", "21541", "21543", "23392", "23391"}) {
    if (SemanticBeginsOrHas(codes, code)) return true;
  }
  return false;
}

bool PrefixFirstTranslation(JcSentence& s, int w, std::string_view text) {
  TranslationEntry* first = Node(s, w).translations;
  if (first == nullptr || Text(first->chinese).empty()) return false;
  std::string prefixed(text);
  prefixed += Text(first->chinese);
  SetText(first->chinese, prefixed);
  return true;
}

bool IsDeQuality(const JcSentence& s, int w) {
  return w >= 1 && w <= s.node_count && Text(Word(s, w).pos_group) == "3" && EndsWithCode(FirstTranslation(s, w), zh::kDe);
}

namespace {
// A second quality follows the て-form, past its comma (広くて明るい, 広くて、明るい): the two are joined;
// an adjective's く form before a verb says how it is done (静かでよく眠れた).
bool QualityFollows(const JcSentence& s, int k) {
  int next = SurfaceIs(s, k + 1, Sj<"、">()) ? k + 2 : k + 1;
  return next <= s.node_count && Text(Word(s, next).pos_group) == "3" && !IsAdjectiveRenyou(s, next);
}

// The last word of the te-form of a quality that begins at word k: the te-form itself, or the すぎて
// after its stem (辛すぎて); 0 for none.
int QualityTeFormEnd(const JcSentence& s, int k) {
  if (IsAdjectiveTeForm(s, k)) return k;
  bool stem = IsAdjectiveStem(s, k) || IsAdjectivalNounStem(s, k);
  return stem && IsExcessTeForm(s, k + 1) ? k + 1 : 0;
}

// The topic's は stands right before the て-form of a clause of cause: the state is said of it.
bool IsSubjectOfClauseOfCause(const JcSentence& s, int dependent) {
  int wa = ChainEnd(s, dependent);
  if (wa < 1 || wa >= s.node_count || !SurfaceIs(s, wa, Sj<"は">())) return false;
  return ClosesClauseOfItsOwnSubject(s, SurfaceIs(s, wa + 1, Sj<"、">()) ? wa + 2 : wa + 1);
}
}  // namespace

bool SaysFullOf(const JcSentence& s, int verb) {
  if (BaseFormIsOneOf(s, verb, {&Sj<"いっぱいだ">(), &Sj<"一杯だ">()})) return true;
  return Text(Word(s, verb).pos_group) == "2" && BaseFormIsOneOf(s, verb, {&Sj<"混む">(), &Sj<"込む">()});
}

bool ClosesClauseOfItsOwnSubject(const JcSentence& s, int k) {
  int end = QualityTeFormEnd(s, k);
  if (k <= 1 || end == 0) return false;
  if (IsParticle(s, k - 1) && SurfaceIs(s, k - 1, Sj<"が">()) && Text(Word(s, k - 1).pos_subgroup) == "1") return true;
  if (IsParticle(s, k - 1) && SurfaceIs(s, k - 1, Sj<"で">()) && SaysFullOf(s, k)) return true;
  int wa = SurfaceIs(s, k - 1, Sj<"、">()) ? k - 2 : k - 1;
  return wa >= 1 && IsParticle(s, wa) && SurfaceIs(s, wa, Sj<"は">()) && !QualityFollows(s, end);
}

bool IsAbilityObject(const JcSentence& s, int head, int dependent) {
  int first = ChainStart(s, head);
  int leaf = HeadLeafOf(s, dependent);
  // 何 asks for a thing, never a person, though the dictionary gives it no class (会说什么, 流行什么).
  bool what = SurfaceIs(s, leaf, Sj<"何">()) || SurfaceIs(s, leaf, Sj<"なに">());
  // A building or a place is what is seen or heard, though it may also act as a body (病院が見える: 看得见医院).
  bool place_seen = IsClassGroupF(s, leaf) &&
                    BaseFormIsOneOf(s, first, {&Sj<"見える">(), &Sj<"みえる">(), &Sj<"聞こえる">(), &Sj<"きこえる">()});
  return IsPotentialVerb(s, first) && PhraseHeadOf(s, first) == head && (what || place_seen || !IsAgentHead(s, dependent)) &&
         !IsTimeNoun(s, leaf) && !IsSubjectOfClauseOfCause(s, dependent);
}

namespace {
// 心配だ, 楽しみだ, 恋しい: a feeling toward what its が phrase names, which is the object of its
// Chinese as a liking's is (明日の面接が心配です: 担心明天的面试, 旅行が楽しみです: 很期待旅行).
bool IsFeelingTowardAThing(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"心配だ">(), &Sj<"楽しみだ">(), &Sj<"たのしみだ">(), &Sj<"恋しい">()});
}
}  // namespace

bool IsLikingWord(const JcSentence& s, int w) {
  // 上手 or 下手 said of a language is how good it is, with the language as its subject (汉语还不好),
  // a sense the dictionary gives for it; only 擅长 takes the skill as its object.
  if (BaseFormIsOneOf(s, w, {&Sj<"上手だ">(), &Sj<"下手だ">()})) {
    const TranslationEntry* sense = Node(s, w).translations;
    if (sense != nullptr && sense->semantic[0] != '\0') return false;
  }
  // 気に入る is liked as 好きだ is: what it is said of with が is what one likes (喜欢这家酒店).
  bool taken_to = w > 2 && BaseFormIsOneOf(s, w, {&Sj<"入る">(), &Sj<"いる">()}) && SurfaceIs(s, w - 1, Sj<"に">()) &&
                  SurfaceIs(s, w - 2, Sj<"気">());
  return taken_to ||
         BaseFormIsOneOf(s, w, {&Sj<"好きだ">(), &Sj<"すきだ">(), &Sj<"嫌いだ">(), &Sj<"きらいだ">(), &Sj<"大好きだ">(),
                                &Sj<"大すきだ">(), &Sj<"大嫌いだ">(), &Sj<"大きらいだ">(), &Sj<"得意だ">(),
                                &Sj<"苦手だ">(), &Sj<"上手だ">(), &Sj<"下手だ">()}) ||
         IsFeelingTowardAThing(s, w);
}

namespace {
// これ, それ, あれ: a pronoun with no class of its own points at a thing.
// これ, それ; and の standing for a thing described (安いの).
bool IsThingPronoun(const JcSentence& s, int w) {
  bool thing_no = Text(Word(s, w).pos_group) == "6" && SurfaceIs(s, w, Sj<"の">());
  return thing_no || (Text(Word(s, w).pos_group) == "7" && Text(Word(s, w).semantic).empty());
}

// The phrase begins with a liking word, or with the negation after it (好きでは + ありません,
// 好きじゃ + ない), which heads the phrase then.
bool BeginsWithLiking(const JcSentence& s, int first) {
  if (IsLikingWord(s, first)) return true;
  if (!BaseFormIsOneOf(s, first, {&Sj<"ある">(), &Sj<"ない">()})) return false;
  return IsLikingWord(s, first - 1) || (SurfaceIs(s, first - 1, Sj<"は">()) && IsLikingWord(s, first - 2));
}

// The の or こと that makes a clause a noun (作るのは, 話すことが): no person.
bool IsNominalisingNoun(const JcSentence& s, int w) {
  return Text(Word(s, w).pos_group) == "6" && Text(Word(s, w).pos_subgroup) == "8" &&
         (SurfaceIs(s, w, Sj<"の">()) || SurfaceIs(s, w, Sj<"こと">()));
}
}  // namespace

bool IsLikedTopic(const JcSentence& s, int head, int dependent) {
  int first = ChainStart(s, head);
  int leaf = HeadLeafOf(s, dependent);
  bool person = IsAgentHead(s, dependent) && !IsThingPronoun(s, leaf) && !IsNominalisingNoun(s, leaf);
  return BeginsWithLiking(s, first) && PhraseHeadOf(s, first) == head && !person && !IsTimeNoun(s, leaf);
}

namespace {
// これ, それ, ここ ...: a thing pointed at, not asked about.
bool IsDemonstrative(const JcSentence& s, int w) {
  return Text(Word(s, w).pos_group) == "7" && !IsQuestionWord(Text(Word(s, w).base_form));
}

// A thing named alone before a comma, then told done (財布、忘れちゃった; この本、もう読んだ？): the topic
// of what was done, which Chinese names first too (钱包忘了, 这本书已经看了吗).
bool IsTopicOfADoneAction(const JcSentence& s, int head, int marker) {
  if (!SurfaceIs(s, marker + 1, Sj<"、">())) return false;
  int last = std::min(HeadWordOf(s, head), kMaxNodes - 1);
  for (int w = std::max(FirstWordOf(s, head), 1); w <= last; ++w) {
    if (IsPastForm(s, w)) return true;
  }
  return false;
}

// 那个 of それ取って is what the hearer is asked to take (拿那个, never 那个拿): a demonstrative is the
// topic of what is told done (これ、昨日買った: 这个昨天买的), but the object of a request, an
// invitation or a question (これ見て: 看这个; これ食べよう: 吃这个吧; これ使わない？: 要不要用这个).
bool AsksOrUrgesAnAct(const JcSentence& s, int verb) {
  return IsVerbTeForm(s, verb) || IsVolitionalVerb(s, verb) || AsksOrRequestsAfter(s, verb);
}

// これ、どうする？: the thing one asks what to do about is the topic (这个怎么办), not an object.
bool AsksWhatToDoAbout(const JcSentence& s, int verb) {
  return verb > 1 && BaseFormIs(s, verb, Sj<"する">()) && SurfaceIs(s, verb - 1, Sj<"どう">());
}

}  // namespace

bool IsDroppedObject(const JcSentence& s, int head, int dependent) {
  int marker = ChainEnd(s, dependent);
  while (marker > 1 && IsSymbolWord(s, marker)) --marker;
  // 水しか飲まない, 水だけ飲んだ: the thing that is all there is of the action is its object too (只喝水).
  bool only = SurfaceIs(s, marker, Sj<"しか">()) || SurfaceIs(s, marker, Sj<"だけ">());
  if (marker > 1 && only && IsParticle(s, marker)) --marker;
  if (Text(Word(s, dependent).case_value) != "***" || IsParticle(s, marker)) return false;
  int first = ChainStart(s, head);
  int leaf = HeadLeafOf(s, dependent);
  if (PhraseHeadOf(s, first) != head || leaf != marker || IsTimeNoun(s, leaf)) return false;
  if (AsksWhatToDoAbout(s, first)) return false;
  if (IsDemonstrative(s, leaf) && !AsksOrUrgesAnAct(s, first)) return false;
  // A place name's class reads as a person's; a vehicle (バス、来た？) is no place to go to.
  bool place = IsClassGroupF(s, leaf) && !IsClassGroupE(s, leaf);
  bool goal = place && TakesDestinationAsObject(s, head);
  if (!goal && IsTopicOfADoneAction(s, head, marker)) return false;
  if (IsAgentHead(s, dependent) && !IsThingPronoun(s, leaf) && !place) return false;
  // A verb whose Chinese takes no object (开门 of a shop) says the thing as its subject.
  const TranslationEntry* sense = Node(s, first).translations;
  if (sense != nullptr && Text(sense->class_code) == "VI") return false;
  // ない of having none takes the thing not had as 没有 does (お金、ない: 没有钱).
  bool none = Text(Word(s, first).pos_group) == "3" && BaseFormIsOneOf(s, first, {&Sj<"ない">(), &Sj<"無い">()});
  return IsTransitiveVerb(s, first) || goal || none;
}

bool BringTranslationForward(JcSentence& s, int w, const std::function<bool(const TranslationEntry&)>& wanted) {
  TranslationEntry*& first = EditNode(s, w).translations;
  if (first == nullptr) return false;
  TranslationEntry* before = first;
  for (int steps = 0; before->next != nullptr && steps < kListLimit; ++steps, before = before->next) {
    TranslationEntry* e = before->next;
    if (!wanted(*e)) continue;
    before->next = e->next;
    e->next = first;
    first = e;
    return true;
  }
  return false;
}

bool HasFurtherSenseChosen(const JcSentence& s, int w) {
  const TranslationEntry* first = Node(s, w).translations;
  return first != nullptr && !Text(first->semantic).empty() && Text(first->semantic) != Text(Word(s, w).semantic);
}

void PreferVerbTranslation(JcSentence& s, int w) {
  const TranslationEntry* first = Node(s, w).translations;
  if (first == nullptr || IsVerbClassCode(Text(first->class_code))) return;
  BringTranslationForward(s, w, [](const TranslationEntry& e) { return IsVerbClassCode(Text(e.class_code)); });
}

std::string VerbSaidWhole(JcSentence& s, int w) {
  PreferVerbTranslation(s, w);
  std::string verb(FirstTranslation(s, w));
  std::erase(verb, '/');
  return verb;
}

bool CopyWithPendingOverride(JcSentence& s, char* field, std::size_t size, std::string_view text) {
  bool override = s.pending_override != 0;
  if (!CopyChecked(field, size, override ? zh::kOverride : text)) return false;
  if (override) --s.pending_override;
  return true;
}

bool SetSlotWithPendingOverride(JcSentence& s, int n, int k, std::string_view text, int link) {
  SlotField slot = Slot(EditNode(s, n), k);
  if (!CopyWithPendingOverride(s, slot.data, slot.size, text)) return false;
  SetSlotLink(s, n, k, link);
  return true;
}

std::string_view LastCharacter(std::string_view qx_text) {
  // Found from the start so that a trail byte is never taken for a lead.
  std::size_t i = 0;
  std::size_t last = 0;
  while (i < qx_text.size()) {
    last = i;
    i += IsDoubleByteLead(ByteCode::Qx, static_cast<unsigned char>(qx_text[i])) ? 2 : 1;
  }
  return qx_text.substr(last);
}

bool EndsWithOneOf(std::string_view qx_text, std::string_view characters) {
  std::string_view last = LastCharacter(qx_text);
  for (std::size_t at = 0; !last.empty() && at + last.size() <= characters.size(); at += last.size()) {
    if (characters.substr(at, last.size()) == last) return true;
  }
  return false;
}

bool EndsWithNoText(const JcSentence& s, int n) {
  std::string_view chinese = SaidChinese(s, n);
  return !chinese.empty() && LastCharacter(chinese) == zh::kDe;
}

bool EndsAsked(const JcSentence& s) {
  for (int k = s.node_count; k >= 1; --k) {
    if (!IsLeaf(s, k)) continue;
    if (SurfaceIs(s, k, Sj<"？">()) || (IsFinalParticle(s, k) && SurfaceIs(s, k, Sj<"か">()))) return true;
    if (!IsSymbolWord(s, k) && !IsFinalParticle(s, k)) return false;
  }
  return false;
}

void DispatchWords(JcSentence& s, const DispatchScope& scope, std::span<const DispatchKey> keys) {
  int position = 0;
  for (int steps = 0; steps < kWalkLimit; ++steps) {
    int w = FindNextByPos(s, position + 1, scope.group, scope.subgroup);
    if (w == 0 && !scope.fallback_subgroup.empty()) {
      w = FindNextByPos(s, position + 1, scope.group, scope.fallback_subgroup);
    }
    if (w == 0) return;
    position = w;
    if (!IsActive(s, w) || (scope.accepts != nullptr && !scope.accepts(s, w))) continue;
    for (const DispatchKey& key : keys) {
      if (KeyMatches(s, w, key)) {
        key.handler(s, w);
        break;
      }
    }
  }
}

bool PhraseMarkIsOpen(const JcSentence& s, int w) {
  char first = Node(s, PhraseHeadOf(s, w)).mark[0];
  return first == '*' || first == '?';
}

int FindNextActiveKey(const JcSentence& s, int start, KeyField field,
                      std::initializer_list<std::string_view> forms) {
  for (std::string_view form : forms) {
    int k = field == KeyField::kSurface ? FindNextActiveSurface(s, start, form)
                                        : FindNextActiveBaseForm(s, start, form);
    if (k != 0) return k;
  }
  return 0;
}

bool TakesEmbeddedQuestion(const JcSentence& s, int w) {
  return BaseFormIsOneOf(s, w, {&Sj<"知る">(), &Sj<"分かる">(), &Sj<"わかる">(), &Sj<"教える">(), &Sj<"聞く">(),
                                &Sj<"訊く">(), &Sj<"尋ねる">(), &Sj<"調べる">(), &Sj<"確かめる">(), &Sj<"確認">(),
                                &Sj<"覚える">(), &Sj<"忘れる">(), &Sj<"決める">(), &Sj<"考える">(), &Sj<"説明">()});
}

namespace {
bool HasSubjectBefore(const JcSentence& s, int w) {
  return w >= 3 && IsParticle(s, w - 1) && (SurfaceIs(s, w - 1, Sj<"が">()) || SurfaceIs(s, w - 1, Sj<"は">()));
}
}  // namespace

bool AsksWithoutPredicate(const JcSentence& s, int w) {
  if (w < 1 || w > s.last_word || !IsActive(s, w)) return false;
  if (BaseFormIsOneOf(s, w, {&Sj<"いくら">(), &Sj<"何時">(), &Sj<"何人">(), &Sj<"いくつ">(), &Sj<"幾つ">(), &Sj<"おいくつ">(),
                             &Sj<"どれ">(), &Sj<"どちら">()})) {
    return true;
  }
  return HasSubjectBefore(s, w) &&
         BaseFormIsOneOf(s, w, {&Sj<"誰">(), &Sj<"だれ">(), &Sj<"何">(), &Sj<"なに">(), &Sj<"どこ">(), &Sj<"いつ">()});
}

bool IsNoOfAQuestion(const JcSentence& s, int w) {
  return w >= 2 && w < s.last_word && (SurfaceIs(s, w, Sj<"の">()) || SurfaceIs(s, w, Sj<"ん">())) &&
         Text(Word(s, w).pos_group) == "6" && IsParticle(s, w + 1) && SurfaceIs(s, w + 1, Sj<"か">()) &&
         (IsPredicateWord(s, w - 1) || IsInflectingSuffix(s, w - 1));
}

int EmbeddedQuestionVerb(const JcSentence& s, int k) {
  if (k < 2 || k > s.node_count || !IsParticle(s, k) || !SurfaceIs(s, k, Sj<"か">())) return 0;
  int closing = IsNoOfAQuestion(s, k - 1) ? k - 2 : k - 1;
  if (!IsPredicateWord(s, closing) && !IsInflectingSuffix(s, closing) && !AsksWithoutPredicate(s, closing)) return 0;
  // A polite question (どこですか、…) is asked of the hearer; a question inside is plain (どこにあるか).
  if (SurfaceIs(s, closing, Sj<"です">()) || SurfaceIs(s, closing, Sj<"ます">())) return 0;
  int clause = PhraseHeadOf(s, k);
  int head = HeadPhraseOf(s, clause);
  if (head <= 0 || head == clause) return 0;
  int first = FirstWordOf(s, head);
  return TakesEmbeddedQuestion(s, first) ? first : 0;
}

bool GoesInOrOut(const JcSentence& s, int verb) {
  std::string_view chinese = FirstTranslation(s, verb);
  std::size_t width = zh::kGoVerb.size();
  if (chinese.size() != 2 * width) return false;
  std::string_view last = chinese.substr(width);
  return last == zh::kGoVerb || last == zh::kComeVerb;
}

bool DeniesAbilityInItsComplement(const JcSentence& s, int verb) {
  std::string_view chinese = FirstTranslation(s, verb);
  bool with_result = chinese.size() == 2 * zh::kGoVerb.size() && EndsWithOneOf(chinese, zh::kResultOfAbility);
  return with_result || GoesInOrOut(s, verb);
}

bool AsksOrRequestsAfter(const JcSentence& s, int w) {
  for (int k = w + 1; k <= s.last_word && k < kMaxNodes; ++k) {
    if (SurfaceIs(s, k, Sj<"？">()) || (IsFinalParticle(s, k) && SurfaceIs(s, k, Sj<"か">()))) return true;
    if (BaseFormIs(s, k, Sj<"くださる">()) || BaseFormIs(s, k, Sj<"下さる">()) || SurfaceIs(s, k, Sj<"お願い">())) {
      return true;
    }
  }
  return false;
}

bool SayLikelyToCome(JcSentence& s, int v, int link) {
  if (!IsActive(s, v) || Text(Word(s, v).pos_group) != "2" || !IsVerbBaseForm(s, v) || IsPotentialVerb(s, v) ||
      BaseFormIs(s, v, Sj<"できる">())) {
    return false;
  }
  if (!SetSlot(s, HeadOf(s, v), 5, zh::kLikelyToCome, link)) return false;
  if (BaseFormIs(s, v, Sj<"晴れる">())) SetMainText(s, v, zh::kClearingUp);
  return true;
}

// What doing the thing a noun names is, as a verb (料理: 做菜, 歌: 唱歌, ダンス: 跳舞): its sense of
// class V, or the first Chinese of a noun said as a verb with する that names an activity (運転: 开车);
// "" when it names no act. A split verb and object (跳/舞) is said whole.
std::string ActNamedBy(const JcSentence& s, int n) {
  if (!IsNounLike(s, n)) return {};
  const TranslationEntry* first = Node(s, n).translations;
  std::string_view act;
  int steps = 0;
  for (const TranslationEntry* t = first; t != nullptr && steps < kListLimit && act.empty(); t = t->next, ++steps) {
    if (Text(t->class_code).starts_with("V")) act = Text(t->chinese);
  }
  bool sahen = Text(Word(s, n).pos_subgroup) == "2" && SemanticBeginsOrHas(Text(Word(s, n).semantic), "13000");
  if (act.empty() && sahen && first != nullptr) act = Text(first->chinese);
  std::string whole;
  for (char c : act) {
    if (c != '/') whole += c;
  }
  return whole;
}

}  // namespace karavel::transfer
