// Phrases, dependencies and tags of one sentence. The policy is written down in README.md.
#include "analysis.h"

#include <string>
#include <string_view>
#include <vector>

#include "senses.h"
#include "words.h"

namespace karavel::morvandel {
namespace {

// ---- Sentences ----

bool EndsSentence(const std::vector<Morpheme>& words, std::size_t i) {
  if (!IsFullStop(words[i])) return false;
  // "？。" or "。」" keep their closing marks in the sentence they end.
  return i + 1 >= words.size() || !(IsFullStop(words[i + 1]) || IsClosingBracket(words[i + 1]));
}

// 事故により: the continuative より of よる after に is the particle より of a cause.
void ReadNiyoriAsParticle(std::vector<Morpheme>& words) {
  for (std::size_t i = 1; i < words.size(); ++i) {
    Morpheme& w = words[i];
    const Morpheme& before = words[i - 1];
    if (w.group == kVerb && w.surface == u"より" && before.group == kParticle && before.surface == u"に") {
      w.group = kParticle;
      w.position = 1;
    }
  }
}

// ---- Chunking ----

// Verbs that follow a て form as helpers and stay in its phrase (行ってください, 見ている).
bool IsTeHelper(const Morpheme& m) {
  return (m.group == kVerb || m.group == kAdjective) &&
         BaseIn(m, {u"くださる", u"下さる", u"いる", u"おる", u"ある", u"おく", u"置く", u"しまう", u"みる", u"いく",
                    u"くる", u"もらう", u"もらえる", u"いただく", u"いただける", u"くれる", u"あげる", u"ほしい",
                    u"欲しい"});
}

// Content words that always make a phrase of their own.
bool StandsAlone(const Morpheme& m) {
  return m.group == kAdverb || m.group == kConjunction || m.group == kAdnominal || m.group == kInterjection ||
         (m.group == kDemonstrative && m.position != 1);
}

// Whether content word `w` continues the phrase whose last word is the content word `prev`.
bool Compounds(const Morpheme& prev, const Morpheme& w) {
  if (StandsAlone(prev) || StandsAlone(w)) return false;
  if (IsNounLike(prev) && w.group == kVerb) {
    return IsSahenNoun(prev) && BaseIn(w, {u"する", u"できる", u"いたす", u"致す", u"なさる", u"させる"});
  }
  if (IsNumeral(prev) && (IsNumeral(w) || w.group == kNoun)) return true;
  if (prev.group == kNoun && w.group == kNoun) {
    return !IsTimeNoun(prev) && !IsTimeNoun(w) && !IsFormalNoun(prev) && !IsFormalNoun(w);
  }
  return false;
}

// The ない of そうにない / そうもない / そうにもない negates the verb before そう (降りそうにない): it
// stays in that verb's phrase, as its negation, instead of heading a phrase of its own.
bool IsNegationOfSou(const std::vector<Morpheme>& words, int i) {
  auto is = [&](int k, std::u16string_view surface) { return k >= 0 && words[k].surface == surface; };
  if (words[i].group != kAdjective || !BaseIn(words[i], {u"ない", u"無い"})) return false;
  int k = i - 1;
  if (is(k, u"も")) --k;
  if (is(k, u"に")) --k;
  return k < i - 1 && k >= 0 && words[k].group == kSuffix && is(k, u"そう");
}

// The の or ん of explanation (迷ったんです, 痛いのですが) leans on the predicate before it, with the
// copula after it, and so does the の of a question (何時に来るのか知っていますか: 知道他几点来吗): the
// phrase stays the predicate's instead of a noun that the clause modifies.
bool IsExplanatoryNo(const std::vector<Morpheme>& words, int i) {
  if (i < 1 || i + 1 >= static_cast<int>(words.size())) return false;
  const Morpheme& w = words[i];
  const Morpheme& next = words[i + 1];
  bool question = next.group == kParticle && next.surface == u"か";
  return IsFormalNoun(w) && SurfaceIn(w, {u"の", u"ん"}) && IsConjugating(words[i - 1]) &&
         !IsTeForm(words[i - 1]) && (next.group == kCopula || question);
}

bool BeginsContent(const std::vector<Morpheme>& words, int i) {
  return IsContentWord(words[i]) && !IsNegationOfSou(words, i) && !IsExplanatoryNo(words, i);
}

std::vector<Phrase> Chunk(const std::vector<Morpheme>& words) {
  std::vector<Phrase> phrases;
  bool open = false;         // the current phrase still takes content words
  bool has_content = false;  // the current phrase has a content word
  for (int i = 0; i < static_cast<int>(words.size()); ++i) {
    const Morpheme& w = words[i];
    bool start = phrases.empty();
    if (!start && IsOpeningBracket(w)) {
      start = has_content;
    } else if (!start && BeginsContent(words, i)) {
      const Morpheme& prev = words[i - 1];
      if (!has_content) {
        start = false;  // after a prefix or an opening bracket
      } else if (IsTeForm(prev) && IsTeHelper(w)) {
        start = false;
      } else {
        start = !open || !Compounds(prev, w);
      }
    } else if (!start && w.group == kPrefix) {
      start = has_content;
    }
    if (start) {
      Phrase phrase;
      phrase.first = i;
      phrases.push_back(phrase);
      open = true;
      has_content = false;
    }
    phrases.back().last = i;
    if (BeginsContent(words, i)) {
      has_content = true;
      open = true;
    } else if (w.group != kPrefix && !IsOpeningBracket(w)) {
      open = false;
    }
  }
  return phrases;
}

// ---- What a phrase is ----

enum class Kind { kNominal, kVerbal, kAdjectival, kCopular, kAdverbial, kAdnominal, kConjunction, kInterjection };

enum class Ending {
  kNone,         // nothing after the predicate's own form: terminal, or adnominal before a noun
  kTe,           // て form
  kBa,           // ～ば
  kTara,         // ～たら
  kNara,         // ～なら
  kTo,           // ～と (condition or quotation)
  kNode,         // ～ので
  kKara,         // ～から
  kGa,           // ～が, ～けど
  kShi,          // ～し
  kNagara,       // ～ながら
  kNoni,         // ～のに
  kTemo,         // ～ても
  kMade,         // ～まで, ～までに: until it happens, or before it does
  kRenyou,       // 安く, 行き (continuative form)
  kFinal,        // か, ね, よ
};

struct Info {
  Kind kind = Kind::kNominal;
  int head = -1;          // last content word
  std::u16string particle;  // the case particle of a nominal phrase (the last one)
  bool wa = false;        // topic は
  bool mo = false;        // も
  bool demo = false;      // でも
  bool shika = false;
  bool yori = false;      // a predicate closed by より: the standard of a comparison
  bool question = false;  // か in the phrase
  Ending ending = Ending::kNone;
  bool comma = false;
  bool full_stop = false;
  bool opening = false;
  bool closing = false;
  bool negative = false;  // ない
  bool nu = false;        // ぬ (ません)
  bool causative = false;
  bool passive = false;
  bool morau = false;
};

bool IsCaseParticle(std::u16string_view s) {
  for (std::u16string_view p : {u"が", u"を", u"に", u"で", u"へ", u"と", u"から", u"まで", u"より", u"の", u"や"}) {
    if (s == p) return true;
  }
  return false;
}

Ending EndingOfParticle(const Morpheme& m) {
  const std::u16string& s = m.surface;
  if (s == u"て" || s == u"で") return Ending::kTe;
  if (s == u"ば") return Ending::kBa;
  if (s == u"たら" || s == u"だら") return Ending::kTara;
  if (s == u"なら") return Ending::kNara;
  if (s == u"と") return Ending::kTo;
  if (s == u"ので") return Ending::kNode;
  if (s == u"から") return Ending::kKara;
  if (s == u"が" || s == u"けど" || s == u"けれど" || s == u"けれども") return Ending::kGa;
  if (s == u"し") return Ending::kShi;
  if (s == u"ながら") return Ending::kNagara;
  if (s == u"のに") return Ending::kNoni;
  if (s == u"ても" || s == u"でも") return Ending::kTemo;
  if (s == u"まで") return Ending::kMade;
  if (m.position == 4 || s == u"か" || s == u"ね" || s == u"よ" || s == u"かな") return Ending::kFinal;
  return Ending::kNone;
}

Ending EndingOfForm(const Morpheme& m) {
  const std::u16string& s = m.surface;
  if (EndsWith(s, u"たら") || EndsWith(s, u"だら")) return Ending::kTara;
  if (EndsWith(s, u"ば")) return Ending::kBa;
  if (EndsWith(s, u"ても") || EndsWith(s, u"でも")) return Ending::kTemo;
  if (IsTeForm(m)) return Ending::kTe;
  // 安く, 静かに: the adverbial form of a quality, which says how the verb after it is done.
  if (m.group == kAdjective && (EndsWith(s, u"く") || EndsWith(s, u"に"))) return Ending::kRenyou;
  // 英語だけでなく中国語も話せる: the negation's なく joins its clause to the predicate (不仅会说英语，也会说
  // 汉语), it describes no noun after it.
  if (m.base == u"ない" && s == u"なく") return Ending::kRenyou;
  return Ending::kNone;
}

// お使いに, お持ちに before なる: the stem of a verb honoured with お + stem + になる names the act as a
// noun does, so what the verb takes (を, で) belongs to なる, which says the verb.
bool IsHonouredStemBeforeNaru(const Sentence& s, const Phrase& p) {
  std::size_t next = static_cast<std::size_t>(p.last) + 1;
  if (p.last - p.first != 2 || next >= s.words.size()) return false;
  const Morpheme& prefix = s.words[p.first];
  const Morpheme& stem = s.words[p.first + 1];
  const Morpheme& ni = s.words[p.last];
  return prefix.group == kPrefix && SurfaceIn(prefix, {u"お", u"ご", u"御"}) && stem.group == kVerb &&
         ni.group == kParticle && ni.surface == u"に" && s.words[next].base == u"なる";
}

Info Describe(const Sentence& s, const Phrase& p) {
  Info info;
  bool verb = false, adjective = false, copula = false;
  int last_word = -1;  // last word that is not a symbol
  for (int i = p.first; i <= p.last; ++i) {
    const Morpheme& w = s.words[i];
    if (BeginsContent(s.words, i)) info.head = i;
    if (w.group == kVerb) verb = true;
    if (w.group == kAdjective) adjective = true;
    if (w.group == kCopula) copula = true;
    if (IsComma(w)) info.comma = true;
    if (IsFullStop(w)) info.full_stop = true;
    if (IsOpeningBracket(w)) info.opening = true;
    if (IsClosingBracket(w)) info.closing = true;
    if (!IsSymbol(w)) last_word = i;
    if (w.base == u"ない" && (w.group == kSuffix || w.group == kAuxiliary || i > p.first)) info.negative = true;
    if (w.base == u"ぬ") info.nu = true;
    if (BaseIn(w, {u"せる", u"させる"}) && i > p.first) info.causative = true;
    if (BaseIn(w, {u"れる", u"られる"}) && i > p.first) info.passive = true;
    if (w.base == u"もらう" && i > p.first) info.morau = true;
    if (w.group != kParticle) continue;
    if (w.surface == u"は") info.wa = true;
    if (w.surface == u"も") info.mo = true;
    if (w.surface == u"でも") info.demo = true;
    if (w.surface == u"しか") info.shika = true;
    if (w.surface == u"か") info.question = true;
    if (IsCaseParticle(w.surface)) info.particle = w.surface;
  }
  const Morpheme* head = info.head >= 0 ? &s.words[info.head] : nullptr;
  if (IsHonouredStemBeforeNaru(s, p)) {
    info.kind = Kind::kNominal;
  } else if (verb) {
    info.kind = Kind::kVerbal;
  } else if (adjective) {
    info.kind = Kind::kAdjectival;
  } else if (copula && head != nullptr) {
    info.kind = Kind::kCopular;
  } else if (head == nullptr || IsNounLike(*head)) {
    info.kind = Kind::kNominal;
  } else if (head->group == kAdnominal || (head->group == kDemonstrative && head->position == 2)) {
    info.kind = Kind::kAdnominal;
  } else if (head->group == kAdverb || head->group == kDemonstrative) {
    info.kind = Kind::kAdverbial;
  } else if (head->group == kConjunction) {
    info.kind = Kind::kConjunction;
  } else {
    info.kind = Kind::kInterjection;
  }
  // 「ありがとう」と: a quotation in brackets before a case particle is a noun, whatever it holds.
  bool quotation = info.closing && !info.particle.empty() && info.kind != Kind::kVerbal &&
                   info.kind != Kind::kAdjectival && info.kind != Kind::kCopular;
  if (quotation) info.kind = Kind::kNominal;
  // 遅くまで, 遠くまで: an adjective's continuative before まで names the time or the place reached, as
  // a noun before まで does.
  if (info.kind == Kind::kAdjectival && info.particle == u"まで" && head != nullptr && head->group == kAdjective &&
      EndsWith(head->surface, u"く")) {
    info.kind = Kind::kNominal;
  }
  // 同じ before a noun with no partner before it (これと同じ) only tells which one (同じ会社で働く): an
  // adnominal, no predicate that a word of time or frequency before it could hang on (ずっと同じ会社で
  // 働いている: 一直在同一家公司工作).
  bool partner = p.first > 0 && s.words[p.first - 1].surface == u"と" && s.words[p.first - 1].group == kParticle;
  if (info.kind == Kind::kAdjectival && p.first == p.last && head != nullptr && head->surface == u"同じ" &&
      head->base == u"同じだ" && !partner) {
    info.kind = Kind::kAdnominal;
  }
  // 思ったより安い, 歩くより速い: a clause before より is what the predicate after it is measured against.
  info.yori = info.kind != Kind::kNominal && head != nullptr && head->group != kAdverb && last_word > info.head && s.words[last_word].group == kParticle &&
              s.words[last_word].surface == u"より";
  if (info.kind != Kind::kNominal) info.particle.clear();
  if (last_word > info.head && last_word >= 0) {
    const Morpheme& last = s.words[last_word];
    info.ending = last.group == kParticle ? EndingOfParticle(last) : EndingOfForm(last);
    // 帰るまでに: に after まで still closes a clause of until.
    if (last.surface == u"に" && last_word - 1 > info.head && s.words[last_word - 1].surface == u"まで" &&
        s.words[last_word - 1].group == kParticle) {
      info.ending = Ending::kMade;
    }
    // 撮って も: the concessive ても cut in two.
    if (last.surface == u"も" && last_word > 0 && IsTeForm(s.words[last_word - 1])) info.ending = Ending::kTemo;
  } else if (last_word >= 0 && last_word == info.head) {
    info.ending = EndingOfForm(s.words[last_word]);
  }
  return info;
}

bool IsPredicate(const Info& info) {
  return info.kind == Kind::kVerbal || info.kind == Kind::kAdjectival || info.kind == Kind::kCopular;
}

// A phrase that begins with a noun (after a prefix or bracket): what an adnominal can modify.
bool StartsWithNoun(const Sentence& s, const Phrase& p) {
  for (int i = p.first; i <= p.last; ++i) {
    const Morpheme& w = s.words[i];
    if (IsSymbol(w) || w.group == kPrefix) continue;
    return IsNounLike(w);
  }
  return false;
}

// ---- The analysis of a whole sentence ----

class Analyser {
 public:
  explicit Analyser(Sentence& s) : s_(s) {
    ReadNiyoriAsParticle(s_.words);
    s_.phrases = Chunk(s_.words);
    for (const Phrase& p : s_.phrases) info_.push_back(Describe(s_, p));
  }

  void Run() {
    int last = Count() - 1;
    if (last < 0) return;
    for (int i = 0; i < last; ++i) Link(i);
    for (int i = 0; i < last; ++i) UncrossClause(i);
    Phrase& root = s_.phrases[last];
    root.governor = -1;
    root.relation = "<係:文末>";
    for (int i = 0; i <= last; ++i) Tag(i);
  }

 private:
  int Count() const { return static_cast<int>(s_.phrases.size()); }
  const Morpheme& HeadWord(int i) const { return s_.words[info_[i].head >= 0 ? info_[i].head : s_.phrases[i].last]; }

  int NearestPredicate(int i) const {
    for (int j = i + 1; j < Count(); ++j) {
      if (IsPredicate(info_[j])) return j;
    }
    return Count() - 1;
  }
  int LastPredicate(int i) const {
    for (int j = Count() - 1; j > i; --j) {
      if (IsPredicate(info_[j])) return j;
    }
    return Count() - 1;
  }
  int NearestNounPhrase(int i) const {
    for (int j = i + 1; j < Count(); ++j) {
      if (StartsWithNoun(s_, s_.phrases[j])) return j;
    }
    return i + 1;
  }
  // The base form of the first verb, adjective or サ変 noun of a predicate phrase.
  std::u16string PredicateWord(int j) const {
    const Phrase& p = s_.phrases[j];
    for (int k = p.first; k <= p.last; ++k) {
      const Morpheme& w = s_.words[k];
      if (IsSahenNoun(w) || w.group == kVerb || w.group == kAdjective) return w.base;
    }
    return {};
  }
  // The word just before the phrase's particle `particle` (the noun it marks); an indefinite's か
  // stands between them (どこかで: どこ).
  const Morpheme& MarkedWord(int i) const {
    const Phrase& p = s_.phrases[i];
    for (int k = p.last; k > p.first; --k) {
      if (s_.words[k].group != kParticle || s_.words[k].surface != info_[i].particle) continue;
      bool indefinite = k - 2 >= p.first && s_.words[k - 1].surface == u"か" && s_.words[k - 1].group == kParticle;
      return s_.words[indefinite ? k - 2 : k - 1];
    }
    return HeadWord(i);
  }

  void Set(int i, int governor, std::string relation, std::string value = {}, char type = 'D') {
    Phrase& p = s_.phrases[i];
    p.governor = governor;
    p.relation = std::move(relation);
    p.value = std::move(value);
    p.type = type;
  }

  void Link(int i) {
    const Info& info = info_[i];
    switch (info.kind) {
      case Kind::kNominal:
        return LinkNominal(i);
      case Kind::kVerbal:
      case Kind::kAdjectival:
      case Kind::kCopular:
        return LinkPredicate(i);
      case Kind::kAdnominal:
        return Set(i, NearestNounPhrase(i), "<係:連体>");
      case Kind::kAdverbial:
        if (SurfaceIn(HeadWord(i), {u"一緒に", u"いっしょに"})) {
          return Set(i, PastAQualityOfTheNoun(NearestPredicate(i)), "<係:連用>");
        }
        return Set(i, StillOrAlreadyPastTheOnlyThing(i) ? NearestPredicate(i + 2) : NearestPredicate(i), "<係:連用>");
      case Kind::kConjunction:
        return Set(i, LastPredicate(i), "<係:連用>");
      case Kind::kInterjection:
        return Set(i, Count() - 1, "<係:NONE>");
    }
  }

  void LinkNominal(int i) {
    const Info& info = info_[i];
    const std::u16string& particle = info.particle;
    int predicate = NearestPredicate(i);
    if (particle == u"の") {
      if (IsRelativeClause(i + 1) && IsClauseSubject(MarkedWord(i), *PredicateMorpheme(i + 1))) {
        return Set(i, i + 1, "<係:ノ格>", "<NO2>");  // 私の好きな料理: the clause's subject
      }
      if ((IsRelativeClause(i + 1) || EndsInYouni(i + 1)) &&
          IsSubjectOfAQuality(MarkedWord(i), *PredicateMorpheme(i + 1))) {
        info_[i].particle = u"が";  // 背の高い人 is 背が高い人 (个子高的人), its の a が in all but form
        return Set(i, i + 1, "<係:ガ格>", "<GA1>");
      }
      return Set(i, NearestNounPhrase(i), "<係:ノ格>", "<NO1>");
    }
    if (particle == u"と") return LinkTo(i);
    if (particle == u"や") {
      coordinated_.push_back(i + 1);
      return Set(i, i + 1, "<係:体言NONE>", {}, 'P');
    }
    if (particle == u"が") return Set(i, PastAThingsQuality(i, predicate), "<係:ガ格>", "<GA1>");
    if (particle == u"を") return Set(i, predicate, "<係:ヲ格>", Value(WoSense(Scene(i, predicate))));
    // A place, a time or a start is the verb's, never that of an adjective's く form standing as its
    // adverb (駅の近くに新しくできたカフェ: 车站附近新开的, ホテルに早く着いた), nor of hurrying said in the
    // te-form before it (空港に急いで行く: 快点去机场).
    if (particle != u"が" && particle != u"を" && particle != u"より") predicate = PastMannerOfTheVerb(predicate);
    if (IsTellerOrSourceOfAQuote(i, predicate)) {
      // The one who tells is no agent of a passive (被) but the person told by (医生告诉我).
      predicate = NearestPredicate(predicate);
      if (particle == u"に") return Set(i, predicate, "<係:ニ格>", "<NI5>");
    }
    if (particle == u"に") {
      // A purpose (結婚式に出るために新しい服を買った: 为了参加婚礼，买了新衣服) is the act's, never that of
      // a quality describing the act's object.
      if (SurfaceIn(HeadWord(i), {u"ため", u"為"}) || IsTime(i)) predicate = PastAQualityOfTheNoun(predicate);
      predicate = PlaceOfExistence(PastAPurposeOfGoing(i, predicate));
      return Set(i, predicate, "<係:ニ格>", Value(NiSense(Scene(i, predicate))));
    }
    // 天気予報では明日は雨だと言っていた: what a forecast or the news says is said by it (天气预报说…).
    if (particle == u"で" && info.wa && IsQuote(predicate) && SaysOrTells(NearestPredicate(predicate))) {
      int saying = NearestPredicate(predicate);
      topic_receivers_.push_back(saying);
      return Set(i, saying, "<係:未格>", "<WA1>");
    }
    if (particle == u"で" && IsPlaceOfTheAct(i, predicate)) predicate = PastAQualityOfTheNoun(predicate);
    if (particle == u"で") return Set(i, predicate, "<係:デ格>", Value(DeSense(Scene(i, predicate))));
    if (particle == u"へ") {
      predicate = PastAPurposeOfGoing(i, predicate);
      return Set(i, predicate, "<係:ヘ格>", Value(HeSense(Scene(i, predicate))));
    }
    // A time one starts from (来週から新しい仕事を始める: 从下周起开始新的工作) is the act's too.
    if (particle == u"から" && IsTime(i)) predicate = PastAQualityOfTheNoun(predicate);
    if (particle == u"から") return Set(i, predicate, "<係:カラ格>", Value(KaraSense(Scene(i, predicate))));
    if (particle == u"まで") return Set(i, predicate, "<係:マデ格>", "<MADE1>");
    if (particle == u"より") return Set(i, predicate, "<係:ヨリ格>", Value(YoriSense(Scene(i, predicate))));
    // 何も食べていない, 誰か来て: a question word with も or か is no topic of the sentence but what
    // the nearest predicate denies of all or says of one.
    if ((info.mo || info.question) && IsIndefinite(i)) {
      return Set(i, predicate, "<係:未格>", info.mo ? "<WA2>" : "");
    }
    if (info.wa || info.mo) {
      int g = TopicOfQuote(i, TopicOfReasonOrContrast(i, LastPredicate(i)));
      topic_receivers_.push_back(g);
      return Set(i, g, "<係:未格>", info.wa ? "<WA1>" : "<WA2>");
    }
    // A time with no particle tells when the act is, not when a quality of its noun holds (毎回新しい
    // 発見がある: 每次都有新发现).
    if (IsTime(i)) return Set(i, PastAQualityOfTheNoun(predicate), "<係:無格>");
    if (IsQuantity(i)) return Set(i, predicate, "<係:無格>");
    // 問題ないと言われた: a bare noun right before a quoted clause is that clause's own.
    if (predicate == i + 1 && IsQuote(predicate)) return Set(i, predicate, "<係:未格>");
    // ご飯食べに行こう, 映画見て帰った: casual speech drops the を of a verb's object, and a bare noun
    // right before a verb with no pause is that verb's, not the last predicate's.
    if (NearestPredicate(i) == i + 1 && !info.comma && info_[i + 1].kind == Kind::kVerbal) {
      return Set(i, i + 1, "<係:未格>");
    }
    // ご飯、食べに行かない？: past a pause too, a bare noun right before a purpose of going is the
    // purpose's object (要不要去吃饭？), not the going's subject; a place there is where one goes.
    if (NearestPredicate(i) == i + 1 && IsPurposeWithNi(i + 1) && !IsPlaceWord(MarkedWord(i)) &&
        IsGoingVerb(HeadWord(NearestPredicate(i + 1)))) {
      return Set(i, i + 1, "<係:未格>");
    }
    Set(i, LastPredicate(i), "<係:未格>");
  }

  // A person with が is no subject of a quality of things describing the noun after it (おいしい,
  // 安い, 新しい) but of the predicate that noun belongs to: 友達がおいしい店を教えてくれた (朋友告诉我好吃的店).
  // A quality a person feels (私が欲しいカメラ) and a time or formal noun after the quality (子供が小さい
  // とき, 母が元気なうちに) keep the person in the clause.
  int PastAThingsQuality(int i, int predicate) const {
    int quality = LastJoinedQuality(predicate);
    if (!IsAdjectiveBeforeNoun(quality) || IsFeltByAPerson(*PredicateMorpheme(predicate))) return predicate;
    if (!IsPersonWord(MarkedWord(i)) && !IsPersonWord(HeadWord(i))) return predicate;
    int noun = quality + 1;
    if (IsTime(noun) || IsFormalNoun(HeadWord(noun)) || IsRelativeNoun(HeadWord(noun))) return predicate;
    return NearestPredicate(quality);
  }

  // A person with に or から before a quoted clause is the one who tells it or whom it is heard from
  // (駅員に、この電車は止まらないと言われた; 友達から、あの店はおいしいと聞いた): the saying verb's.
  bool IsTellerOrSourceOfAQuote(int i, int predicate) const {
    const std::u16string& particle = info_[i].particle;
    if ((particle != u"に" && particle != u"から") || !IsQuote(predicate)) return false;
    return IsPersonWord(MarkedWord(i)) || IsPersonWord(HeadWord(i));
  }

  bool SaysOrTells(int j) const {
    const std::u16string base = PredicateWord(j);
    return base == u"言う" || base == u"いう" || base == u"書く";
  }

  // A predicate closed by the と of a quotation, before a verb of saying, hearing or thinking.
  bool IsQuote(int j) const {
    return info_[j].ending == Ending::kTo && j + 1 < Count() && IsSayingVerb(PredicateWord(NearestPredicate(j)));
  }

  // A topic right before a quoted clause is what the quote speaks of (この電車は止まらないと言われた:
  // 告诉我这趟车不停; あの店はおいしいと聞いた: 听说那家店很好吃); a person there is the one who says,
  // hears or thinks it (田中さんは明日休むと言っていた: 田中说明天休息). `last` is where it goes otherwise.
  int TopicOfQuote(int i, int last) const {
    int quote = NearestPredicate(i);
    if (quote >= last || !IsQuote(quote)) return last;
    return IsPersonWord(MarkedWord(i)) || IsPersonWord(HeadWord(i)) ? last : quote;
  }

  // A question word with nothing after it but も or か (何も, 誰か, どこか).
  bool IsIndefinite(int i) const {
    const Phrase& p = s_.phrases[i];
    if (info_[i].head != p.first || p.last != p.first + 1) return false;
    return BaseIn(s_.words[p.first], {u"何", u"なに", u"誰", u"だれ", u"どこ", u"いつ"});
  }

  // A topic right before a reason clause (この部屋は暗いので、ほかの部屋はありますか) is what the reason
  // is said of when the main clause names a topic or a subject of its own, or asks or requests:
  // 这个房间很暗，有别的房间吗; and when the reason's verb takes its topic as its object (袋はいらないので、
  // そのままでいいです: 不要袋子，这样就行). Otherwise it is the whole sentence's (財布は家にあるので大丈夫です).
  // So is a topic before a clause of contrast (が, けど, のに) when the main clause names its own
  // (日本語は難しいですが、漢字は好きです: 日语很难，但是喜欢汉字).
  int TopicOfReasonOrContrast(int i, int last) const {
    int clause = NearestPredicate(i);
    if (clause >= last) return last;
    Ending ending = info_[clause].ending;
    bool contrast = ending == Ending::kGa || ending == Ending::kNoni;
    if (ending != Ending::kNode && ending != Ending::kKara && !contrast) return last;
    if (!contrast && TakesTopicAsObject(clause)) return clause;
    for (int j = clause + 1; j < last; ++j) {
      if (info_[j].wa || info_[j].mo || info_[j].particle == u"が") return clause;
    }
    return !contrast && AsksOrRequests(last) ? clause : last;
  }

  // The phrase's verb is one whose topic is what it needs, knows or can do (要る, 分かる): 需要, 懂.
  bool TakesTopicAsObject(int p) const {
    const Phrase& phrase = s_.phrases[p];
    for (int k = phrase.first; k <= phrase.last; ++k) {
      const Morpheme& w = s_.words[k];
      if (w.group == kVerb) return w.class_code.starts_with("VP");
    }
    return false;
  }

  bool AsksOrRequests(int p) const {
    const Phrase& phrase = s_.phrases[p];
    for (int k = phrase.first; k <= phrase.last; ++k) {
      const std::u16string& w = s_.words[k].surface;
      if (w == u"ください" || w == u"下さい" || w == u"か" || w == u"？") return true;
    }
    return false;
  }

  // 兄が二人と姉が一人いる, 切手を五枚と封筒を二つ: a count after its noun's case phrase, then と and
  // another noun counted with the same particle; each count is its own noun's, as a bare count is.
  bool CountsTheNounBeforeInAList(int i) const {
    if (i == 0 || i + 2 >= Count() || !IsQuantity(i) || IsTime(i)) return false;
    const std::u16string& particle = info_[i - 1].particle;
    if (particle != u"が" && particle != u"を") return false;
    return info_[i + 1].particle == particle && !IsQuantity(i + 1) && IsQuantity(i + 2);
  }

  // と after a noun: a coordination with the next noun, a quotation, or a companion.
  void LinkTo(int i) {
    if (CountsTheNounBeforeInAList(i)) return Set(i, NearestPredicate(i), "<係:無格>");
    if (int partner = DescribedPartner(i); partner != 0 && !info_[i].comma && !IsCompanion(i, partner)) {
      coordinated_.push_back(partner);
      return Set(i, partner, "<係:ト格>", "<TO5>", 'P');
    }
    if (i + 1 < Count() && StartsWithNoun(s_, s_.phrases[i + 1]) && !info_[i].comma && !IsTogether(i + 1) &&
        !IsCompanion(i, i + 1)) {
      coordinated_.push_back(i + 1);
      return Set(i, i + 1, "<係:ト格>", "<TO5>", 'P');
    }
    int predicate = PastAQualityOfTheNoun(NearestPredicate(i));
    bool quoted = info_[i].closing || IsSayingVerb(PredicateWord(predicate));
    std::string partner = quoted ? "" : ToPartnerSense(Scene(i, predicate));
    Set(i, predicate, "<係:ト格>", quoted ? "<TO3>" : partner.empty() ? "<TO1>" : Value(partner));
  }

  void LinkPredicate(int i) {
    const Info& info = info_[i];
    if (info.yori) return Set(i, NearestClauseHead(i), "<係:ヨリ格>", "<YR2>");
    // A purpose before the place one goes to (友達を迎えに空港へ行く: 去机场接朋友) describes no noun.
    int noun = DescribedNoun(i);
    if (info.ending == Ending::kNone && !info.comma && !info.full_stop && noun > 0 && !IsPurposeWithNi(i)) {
      return Set(i, noun, "<係:連体>");
    }
    if (MeasuresTheSpanAfter(i)) return Set(i, i + 1, "<係:連用>");
    int predicate = EndsAdverbialClause(info) ? NearestClauseHead(i) : NearestPredicate(i);
    if (IsStateOfTheTopicBefore(i)) predicate = LastPredicate(i);
    if (info.ending == Ending::kTo) {
      bool quoted = IsSayingVerbAfterAClause(PredicateWord(predicate));
      return Set(i, predicate, "<係:連用>", quoted ? "<TO2>" : "<TO6>");
    }
    Set(i, predicate, "<係:連用>");
  }

  // 歩いて五分のところ, 車で十分の距離: a way of going in the て form, with no comma, measures the span
  // right after it, which describes a noun.
  bool MeasuresTheSpanAfter(int i) const {
    const Info& info = info_[i];
    return info.kind == Kind::kVerbal && info.ending == Ending::kTe && !info.comma && i + 1 < Count() &&
           IsQuantity(i + 1) && info_[i + 1].particle == u"の";
  }

  // A clause of reason, condition or contrast belongs no lower than a phrase after it that belongs
  // higher (私は行きたいけど、妹は行きたくないと言っている: the contrast is with what the sister says, whose
  // topic stands between, not with the quote).
  void UncrossClause(int i) {
    if (!IsPredicate(info_[i]) || !EndsAdverbialClause(info_[i])) return;
    Phrase& clause = s_.phrases[i];
    for (int k = i + 1; k < clause.governor && k < Count(); ++k) {
      if (s_.phrases[k].governor > clause.governor) clause.governor = s_.phrases[k].governor;
    }
  }

  // A clause closed by a conjunctive particle (ので, から, のに, たら, ば, ても ...) or by a て form and
  // a comma says why, when or despite what something happens: it belongs to a predicate of its own
  // rank, not to a relative clause that only describes a noun (靴が壊れたので、直せる店を教えて
  // ください: the reason is the request's).
  static bool EndsAdverbialClause(const Info& info) {
    switch (info.ending) {
      case Ending::kNode: case Ending::kKara: case Ending::kGa: case Ending::kNoni: case Ending::kTara:
      case Ending::kBa: case Ending::kNara: case Ending::kTemo: case Ending::kShi: case Ending::kNagara:
      case Ending::kMade:
        return true;
      case Ending::kTe:
        return info.comma;
      default:
        return false;
    }
  }

  // The nearest predicate after phrase i that is not a relative clause (the last phrase when none),
  // nor a clause of until (混んでいたので、席が空くまで待った: the reason is the waiting's), nor a state's
  // て form running on with no comma into the predicate it explains (行ったが、休みで入れなかった: the
  // contrast is with not getting in), nor a quality or a hurry that says how the verb after it is done
  // (予約すれば、安く泊まれる: the condition is the staying's; 十二時までなので、急いで行かないと: the reason
  // is the going's), nor a step of a relative clause (雨が降りそうなので、傘を持って出かけたほうがいい: the
  // reason is the advice's); one before a second quality stays the head.
  int NearestClauseHead(int i) const {
    for (int j = i + 1; j < Count(); ++j) {
      if (IsPredicate(info_[j]) && !IsRelativeClause(j) && !IsStateRunningOn(j) && PastMannerOfTheVerb(j) == j &&
          !RunsOnIntoARelativeClause(j) && info_[j].ending != Ending::kMade) {
        return j;
      }
    }
    return Count() - 1;
  }

  // A verb's て form with no comma, alone or with others so, that runs on into a relative clause is a
  // step of that clause (傘を持って出かけたほうがいい: 带着伞出门).
  bool RunsOnIntoARelativeClause(int j) const {
    int k = j;
    for (int steps = 0; steps < Count() && k + 1 < Count() && info_[k].kind == Kind::kVerbal &&
                        info_[k].ending == Ending::kTe && !info_[k].comma;
         ++steps) {
      k = NearestPredicate(k);
    }
    return k != j && IsRelativeClause(k);
  }

  // A state's て form right after a topic is said of that topic and explains what the topic's
  // predicate says, not a clause between (カフェは、静かで仕事をするのにいい: the quiet suits the work).
  bool IsStateOfTheTopicBefore(int j) const {
    return j > 0 && info_[j - 1].wa && IsStateRunningOn(j);
  }

  bool IsStateRunningOn(int j) const {
    const Info& info = info_[j];
    return info.kind == Kind::kAdjectival && info.ending == Ending::kTe && !info.comma && j + 1 < Count() &&
           info_[j + 1].kind != Kind::kAdjectival;
  }

  // The verb after predicate j when j is an adjective's く form (新しくできた, 早く着く) or the te-form of
  // hurrying (semantic 21543: 急いで行く) with no comma right before that verb, else j.
  int PastMannerOfTheVerb(int j) const {
    const Info& info = info_[j];
    if (info.comma || j + 1 >= Count() || info_[j + 1].kind != Kind::kVerbal) return j;
    bool adverb = info.kind == Kind::kAdjectival && info.ending == Ending::kRenyou;
    bool hurrying = info.kind == Kind::kVerbal && info.ending == Ending::kTe &&
                    HeadWord(j).semantic.starts_with("21543");
    return adverb || hurrying ? j + 1 : j;
  }

  // まだ or もう (an adverb of time) before an adjective that describes the only thing had, with しか
  // (まだ簡単な会話しかできない: 还只会简单的对话): it is the predicate's, not the adjective's.
  bool StillOrAlreadyPastTheOnlyThing(int i) const {
    const Morpheme& adverb = HeadWord(i);
    if (adverb.group != kAdverb || adverb.position != 5 || !IsAdjectiveBeforeNoun(i + 1)) return false;
    const Phrase& noun = s_.phrases[i + 2];
    for (int k = noun.first; k <= noun.last; ++k) {
      if (s_.words[k].surface == u"しか") return true;
    }
    return false;
  }

  // Whether phrase j is an adjective that describes the noun phrase right after it (安いホテル).
  bool IsAdjectiveBeforeNoun(int j) const {
    const Info& info = info_[j];
    return info.kind == Kind::kAdjectival && info.ending == Ending::kNone && !info.comma && !info.full_stop &&
           j + 1 < Count() && StartsWithNoun(s_, s_.phrases[j + 1]);
  }

  // この辺に安いホテルがある: a に phrase before an adjective (or qualities joined by て: 安くておいしい),
  // its noun and が/は names where the noun is, not what the adjective is said of; the existence verb
  // takes it, as does a verb of coming into being or into sight there (近くに新しい店ができた,
  // 左に大きな病院が見える). Adjectives that take a に
  // phrase of their own (駅に近い, 体にいい) keep it. Returns the predicate the に phrase belongs to.
  // Qualities joined by て with no comma (安くておいしい店) describe the noun together.
  int LastJoinedQuality(int predicate) const {
    int j = predicate;
    for (; j + 1 < Count() && info_[j].kind == Kind::kAdjectival && info_[j].ending == Ending::kTe && !info_[j].comma &&
           info_[j + 1].kind == Kind::kAdjectival;
         ++j) {
    }
    return j;
  }

  // A verb's stem right before に (買いに, 迎えに) is the purpose of a going after it, not a clause of
  // until (帰るまでに).
  bool IsPurposeWithNi(int i) const {
    const Phrase& purpose = s_.phrases[i];
    const Morpheme& last = s_.words[purpose.last];
    return info_[i].kind == Kind::kVerbal && !info_[i].comma && last.group == kParticle && last.surface == u"に" &&
           info_[i].head == purpose.last - 1 && HeadWord(i).group == kVerb;
  }

  // A place with に or へ before a purpose and a verb of going (コンビニに飲み物を買いに行く, 部屋に財布を取りに
  // 戻る) is where one goes, not where the purpose's verb puts anything: 去便利店买饮料, 回房间拿钱包.
  // A person there is the purpose's own (友達に会いに行く: 去见朋友), and so is what it enters or climbs
  // (山に登りに行く: 去爬山).
  int PastAPurposeOfGoing(int i, int predicate) const {
    if (!IsPurposeWithNi(predicate) || predicate + 1 >= Count() || EntersItsNiPlace(HeadWord(predicate))) {
      return predicate;
    }
    int going = NearestPredicate(predicate);
    const Morpheme& place = MarkedWord(i);
    if (!IsGoingVerb(HeadWord(going)) || !IsPlaceWord(place) || IsPersonWord(place)) return predicate;
    return going;
  }

  int PlaceOfExistence(int predicate) const {
    int quality = LastJoinedQuality(predicate);
    if (!IsAdjectiveBeforeNoun(quality) ||
        BaseIn(HeadWord(predicate), {u"近い", u"ちかい", u"いい", u"よい", u"良い", u"悪い", u"わるい", u"詳しい",
                                     u"強い", u"弱い", u"優しい", u"やさしい", u"厳しい", u"明るい", u"うるさい"})) {
      return predicate;
    }
    int noun = quality + 1;
    const Info& subject = info_[noun];
    if (!(subject.particle == u"が" || subject.wa)) return predicate;
    int verb = NearestPredicate(noun);
    if (!BaseIn(HeadWord(verb), {u"ある", u"いる", u"ござる", u"おる", u"できる", u"出来る", u"見える", u"建つ"})) {
      return predicate;
    }
    return verb;
  }

  // A noun that a clause describes, before と and a second clause with the noun it describes, is
  // coordinated with that noun (日本で食べるラーメンと中国で食べるラーメン, 辛いカレーと甘いケーキ): the
  // phrase of that noun, or 0. Only the second clause's case phrases may stand between.
  int DescribedPartner(int i) const {
    if (!IsRelativeClause(i - 1)) return 0;
    int j = i + 1;
    while (j < Count() && info_[j].kind == Kind::kNominal && !info_[j].particle.empty() && info_[j].particle != u"の" &&
           info_[j].particle != u"と" && !info_[j].comma) {
      ++j;
    }
    return IsRelativeClause(j) ? DescribedNoun(j) : 0;
  }

  // 一緒に after と: the と phrase names a companion, not a partner of a coordination.
  // A companion (家族と, 一緒に) is never that of an adjective describing the noun after it: it goes on
  // to the predicate after the noun (家族と一緒に楽しかったことを話した: 和家人聊了开心的事; 友達と楽しい
  // 時間を過ごした). 同じ and 親しい take their partner with と themselves.
  int PastAQualityOfTheNoun(int predicate) const {
    if (info_[predicate].kind != Kind::kAdjectival || !IsRelativeClause(predicate)) return predicate;
    if (BaseIn(*PredicateMorpheme(predicate), {u"同じだ", u"親しい", u"等しい", u"近い"})) return predicate;
    return NearestPredicate(predicate);
  }
  // A place right before a plain quality of a thing (デパートで新しい服を買った: 在百货商店买了新衣服) is
  // where the act is done; a quality of standing (この町で有名な店) or a most (一番安い) holds there.
  bool IsPlaceOfTheAct(int i, int predicate) const {
    if (predicate != i + 1 || !IsPlaceWord(MarkedWord(i)) || info_[predicate].kind != Kind::kAdjectival) return false;
    const std::u16string& base = PredicateMorpheme(predicate)->base;
    return !base.ends_with(u"だ");
  }
  bool IsTogether(int j) const { return SurfaceIn(HeadWord(j), {u"一緒", u"いっしょ"}); }
  // A person with と before a noun (next_noun) that is no person nor animal, and not the subject, is
  // the one the act is done with, not a second member of a list: 姉と買い物に行く, 友達と映画を見る
  // (父と母, 子供と犬が遊ぶ stay lists).
  bool IsCompanion(int i, int next_noun) const {
    const Morpheme& next = HeadWord(next_noun);
    const std::u16string& particle = info_[next_noun].particle;
    bool subject = particle == u"が" || info_[next_noun].wa || info_[next_noun].mo;
    return IsPersonWord(MarkedWord(i)) && !IsPersonWord(next) && !next.semantic.starts_with("156") && !subject;
  }

  static bool IsSayingVerb(const std::u16string& base) {
    for (std::u16string_view v : {u"言う", u"いう", u"思う", u"おもう", u"考える", u"聞く", u"書く", u"申す", u"答える"}) {
      if (base == v) return true;
    }
    return false;
  }

  // After a clause, telling and passing on quote what is said too (明日休むと上司に伝えました: 告诉上司
  // 明天休息); after a noun, 友達と話す is talking with someone.
  static bool IsSayingVerbAfterAClause(const std::u16string& base) {
    return IsSayingVerb(base) || base == u"伝える" || base == u"話す";
  }

  bool IsQuantity(int i) const {
    const Phrase& p = s_.phrases[i];
    for (int k = p.first; k <= p.last; ++k) {
      if (IsNumeral(s_.words[k]) || IsCounter(s_.words[k])) return true;
    }
    return false;
  }

  // A count of times (二回, 三度): a numeral and the counter of times.
  bool IsCountOfTimes(int i) const {
    const Phrase& p = s_.phrases[i];
    for (int k = p.first + 1; k <= p.last; ++k) {
      const Morpheme& w = s_.words[k];
      if (IsNumeral(s_.words[k - 1]) && IsCounter(w) && (w.surface == u"回" || w.surface == u"度")) return true;
    }
    return false;
  }

  bool IsTime(int i) const {
    const Phrase& p = s_.phrases[i];
    for (int k = p.first; k <= p.last; ++k) {
      const Morpheme& w = s_.words[k];
      bool time_class = w.semantic.rfind("116", 0) == 0;  // the dictionary's time meanings
      if (IsTimeNoun(w) || ((IsNounLike(w) || IsCounter(w)) && time_class)) return true;
    }
    return IsBeforeAnAction(i);
  }

  // 前 after an action's noun or a gathering and の (出勤の前に, 会議の前に) says when, not where.
  bool IsBeforeAnAction(int i) const {
    const Phrase& p = s_.phrases[i];
    if (i < 1 || s_.words[p.first].surface != u"前") return false;
    const Phrase& before = s_.phrases[i - 1];
    if (before.last <= before.first || s_.words[before.last].surface != u"の") return false;
    const Morpheme& noun = s_.words[before.last - 1];
    return IsSahenNoun(noun) || noun.semantic.rfind("13050", 0) == 0;
  }

  static std::string Value(const std::string& sense) { return "<" + sense + ">"; }

  // The first verb, adjective or サ変 noun of a predicate phrase (an empty word when it has none).
  const Morpheme* PredicateMorpheme(int j) const {
    static const Morpheme kNone;
    if (j < 0 || j >= Count()) return &kNone;
    const Phrase& p = s_.phrases[j];
    for (int k = p.first; k <= p.last; ++k) {
      const Morpheme& w = s_.words[k];
      if (IsSahenNoun(w) || w.group == kVerb || w.group == kAdjective) return &w;
    }
    return &kNone;
  }

  // Phrase j is a predicate in its plain form before a noun: a relative clause (好きな料理).
  // A predicate that ように follows in its phrase, the よう it describes (事故のないように: 不要有事故).
  bool EndsInYouni(int j) const {
    if (j < 0 || j >= Count() || !IsPredicate(info_[j]) || info_[j].head < 0) return false;
    const Phrase& p = s_.phrases[j];
    for (int k = info_[j].head + 1; k <= p.last; ++k) {
      if (SurfaceIn(s_.words[k], {u"ように", u"よう"})) return true;
    }
    return false;
  }

  bool IsRelativeClause(int j) const {
    if (j < 0 || j + 1 >= Count() || !IsPredicate(info_[j])) return false;
    const Info& info = info_[j];
    // A clause closed by より is a standard (一人で行くより友達と: 比一个人去), never one that describes.
    return info.ending == Ending::kNone && !info.comma && !info.full_stop && !info.yori && DescribedNoun(j) > 0;
  }

  // The phrase of the noun that phrase j would describe: the next one when it starts with a noun, or
  // the noun past the adjectives and adnominals of its own that stand between (昨日買った新しい靴,
  // 川が見える小さな店, 駅の近くにある安くて便利なホテル: the clause describes the noun, not the
  // quality). -1 when no noun follows so.
  int DescribedNoun(int j) const {
    for (int k = j + 1; k < Count(); ++k) {
      if (StartsWithNoun(s_, s_.phrases[k])) return k;
      if (!IsQualityBeforeItsNoun(k)) return -1;
    }
    return -1;
  }
  bool IsQualityBeforeItsNoun(int k) const {
    const Info& info = info_[k];
    if (info.comma || info.full_stop || info.yori) return false;
    if (info.kind == Kind::kAdnominal) return true;
    return info.kind == Kind::kAdjectival && (info.ending == Ending::kNone || info.ending == Ending::kTe);
  }

  // Some other phrase marked with を belongs to the same predicate.
  // The を phrase of `predicate` other than phrase i, or -1.
  int ObjectOf(int i, int predicate) const {
    for (int j = 0; j < predicate; ++j) {
      if (j != i && info_[j].kind == Kind::kNominal && info_[j].particle == u"を" && NearestPredicate(j) == predicate) {
        return j;
      }
    }
    return -1;
  }

  // What the sense of phrase i's particle is chosen from, with `predicate` the phrase it modifies.
  CaseScene Scene(int i, int predicate) const {
    CaseScene c;
    c.noun = &MarkedWord(i);
    c.predicate = PredicateMorpheme(predicate);
    if (predicate >= 0 && predicate < Count()) {
      c.causative = info_[predicate].causative;
      c.passive = info_[predicate].passive;
    }
    int object = ObjectOf(i, predicate);
    c.object = object >= 0;
    c.person_object = c.object && IsPersonWord(MarkedWord(object));
    c.time = IsTime(i);
    c.quantity = IsQuantity(i);
    c.together = IsTogether(i);
    c.after_ni = c.noun->group == kParticle && c.noun->surface == u"に";
    c.next_is_quantity = i + 1 < Count() && IsQuantity(i + 1);
    c.next_counts_times = c.next_is_quantity && IsCountOfTimes(i + 1);
    return c;
  }

  // ---- Tags ----

  void Tag(int i) {
    Phrase& p = s_.phrases[i];
    const Info& info = info_[i];
    std::vector<std::string>& f = p.features;
    ParticleTags(i, f);
    STags(i, f);
    ATags(i, f);
    BTags(i, f);
    if (info.causative) p.frame = '1';
    else if (info.passive) p.frame = VoiceOfRareru(i);
  }

  // れる / られる: the respect of someone the speaker honours (先生は何時に来られますか) leaves the
  // predicate without a frame; after 来る, which has no passive but one with a に agent (友達に来ら
  // れて), it says what can be done (来られますか); elsewhere it is the passive.
  char VoiceOfRareru(int i) const {
    if (HasSpokenPotential(i)) return '5';
    if (HasDependent(i, [&](int j) { return (info_[j].wa || info_[j].particle == u"が") && IsHonoured(j); })) return 0;
    if (AsksTheHearerHonourably(i)) return 0;
    if (HasDependent(i, [&](int j) { return info_[j].particle == u"に"; })) return '2';
    const Phrase& p = s_.phrases[i];
    for (int k = p.first + 1; k <= p.last; ++k) {
      const Morpheme& before = s_.words[k - 1];
      if (s_.words[k].base == u"られる" && before.group == kVerb && (before.type == 14 || before.type == 15)) return '5';
    }
    return '2';
  }

  // れる right after a verb of one stem or 来る, where the written passive and potential take られる,
  // is the potential that speech says without its ら (食べれる, 来れる, 寝れなかった).
  bool HasSpokenPotential(int i) const {
    const Phrase& p = s_.phrases[i];
    for (int k = p.first + 1; k <= p.last; ++k) {
      const Morpheme& before = s_.words[k - 1];
      bool one_stem = before.group == kVerb && (before.type == 1 || before.type == 14 || before.type == 15);
      if (s_.words[k].base == u"れる" && one_stem) return true;
    }
    return false;
  }

  // A question with no one and nothing named as who acts or suffers it is asked of the hearer, whom
  // it honours (何時ごろ戻られますか, どちらに泊まられますか, 何を飲まれますか, いつ日本に来られましたか). A thing
  // taken from one, asked after as past, stays a passive (何を盗まれましたか: 什么被偷了); a subject or a
  // person who did it keeps the passive too (この部屋は使われていますか, 誰かに見られましたか).
  bool AsksTheHearerHonourably(int i) const {
    if (!info_[i].question || !HonouringIsTheLikelierReading(i)) return false;
    bool named = HasDependent(i, [&](int j) {
      const Info& d = info_[j];
      if ((d.wa || d.particle == u"が") && !IsTime(j)) return true;
      return (d.particle == u"に" || d.particle == u"から") && IsPersonWord(MarkedWord(j));
    });
    if (named) return false;
    bool object = HasDependent(i, [&](int j) { return info_[j].particle == u"を"; });
    return !object || !IsToldAsPast(i);
  }

  // られる after a verb of one stem (起きられますか) asks first whether one can, as does 来られますか
  // unless asked of as past (いつ来られましたか); れる after the rest and される honour or are passive.
  bool HonouringIsTheLikelierReading(int i) const {
    const Phrase& p = s_.phrases[i];
    for (int k = p.first + 1; k <= p.last; ++k) {
      if (s_.words[k].base != u"られる") continue;
      const Morpheme& before = s_.words[k - 1];
      bool kuru = before.group == kVerb && (before.type == 14 || before.type == 15);
      return kuru && IsToldAsPast(i);
    }
    return true;
  }

  bool IsToldAsPast(int i) const {
    const Phrase& p = s_.phrases[i];
    for (int k = p.first + 1; k <= p.last; ++k) {
      const Morpheme& w = s_.words[k];
      if (BaseIn(w, {u"た", u"だ", u"ます"}) && (EndsWith(w.surface, u"た") || EndsWith(w.surface, u"だ"))) return true;
    }
    return false;
  }

  template <typename Test>
  bool HasDependent(int i, Test test) const {
    for (int j = 0; j < i; ++j) {
      if (s_.phrases[j].governor == i && test(j)) return true;
    }
    return false;
  }

  // A title or a name with a polite suffix (先生, お客様, 田中さん).
  bool IsHonoured(int j) const {
    const Phrase& p = s_.phrases[j];
    for (int k = p.first; k <= p.last; ++k) {
      const Morpheme& w = s_.words[k];
      if (SurfaceIn(w, {u"先生", u"社長", u"部長", u"課長", u"会長", u"教授", u"先輩", u"お客様", u"お客さん", u"皆様",
                        u"皆さん", u"みなさん"})) {
        return true;
      }
      if (w.group == kSuffix && SurfaceIn(w, {u"様", u"さま", u"さん", u"殿"})) return true;
    }
    return false;
  }

  void ParticleTags(int i, std::vector<std::string>& f) const {
    const Info& info = info_[i];
    if (info.wa) f.push_back("<ハ>");
    const std::u16string& c = info.particle;
    if (c == u"が") f.push_back("<ガ>");
    if (c == u"から") f.push_back("<カラ>");
    if (c == u"で") f.push_back("<デ>");
    if (info.demo) f.push_back("<デモ>");
    if (c == u"と" || (IsPredicate(info) && info.ending == Ending::kTo)) f.push_back("<ト>");
    if (c == u"に") f.push_back("<ニ>");
    if (c == u"へ") f.push_back("<ヘ>");
    if (c == u"まで") f.push_back("<マデ>");
    if (info.mo) f.push_back("<モ>");
    if (c == u"より" || info.yori) f.push_back("<ヨリ>");
    if (c == u"を") f.push_back("<ヲ>");
  }

  void STags(int i, std::vector<std::string>& f) const {
    const Info& info = info_[i];
    const Morpheme& head = HeadWord(i);
    bool nominal = info.kind == Kind::kNominal || info.kind == Kind::kCopular;
    if (info.full_stop) f.push_back("<句点>");
    if (nominal && info.head >= 0) f.push_back("<体言>");
    if (nominal && IsTime(i)) f.push_back(info.particle == u"の" ? "<時間ノ>" : "<時間>");
    if (head.group == kNoun && head.position == 5) f.push_back("<人名>");
    if (nominal && IsQuantity(i)) f.push_back(info.particle == u"の" ? "<数量ノ>" : "<数量>");
    if (info.kind == Kind::kConjunction) f.push_back("<接続詞>");
    if (head.group == kNoun && head.position == 6) f.push_back("<組織名>");
    if (nominal && IsRelativeNoun(head)) f.push_back("<相対名詞>");
    if (head.group == kNoun && head.position == 4) f.push_back("<地名>");
    if (info.comma) f.push_back("<読点>");
    if (info.kind == Kind::kAdverbial) f.push_back("<副詞>");
    if (nominal && IsFormalNoun(head)) f.push_back("<形式名詞>");
  }

  static bool IsRelativeNoun(const Morpheme& m) {
    return m.group == kNoun &&
           SurfaceIn(m, {u"前", u"後", u"あと", u"上", u"下", u"中", u"なか", u"隣", u"となり", u"近く", u"横", u"外", u"側",
                         u"向かい", u"間", u"後ろ", u"うしろ", u"右", u"左", u"奥", u"先"});
  }

  bool IsTopicReceiver(int i) const {
    for (int r : topic_receivers_) {
      if (r == i) return true;
    }
    return false;
  }
  bool IsCoordinated(int i) const {
    for (int r : coordinated_) {
      if (r == i) return true;
    }
    return false;
  }

  void ATags(int i, std::vector<std::string>& f) const {
    const Info& info = info_[i];
    bool root = i == Count() - 1;
    if (info.wa && info.particle.empty()) f.push_back("<提題>");
    if (i == 0) f.push_back("<文頭>");
    if (IsTopicReceiver(i)) f.push_back("<提題受:10>");
    if (root) f.push_back("<文末>");
    if (IsCoordinated(i)) f.push_back("<名並終点>");
    if (IsPredicate(info)) {
      // A predicate that ends the sentence or takes a topic is strong; one inside a clause is weak.
      bool strong = root || IsTopicReceiver(i);
      if (!strong) f.push_back("<用言:弱>");
      else if (info.kind == Kind::kAdjectival) f.push_back("<用言:強:形>");
      else if (info.kind == Kind::kVerbal) f.push_back("<用言:強:動>");
      else f.push_back("<用言:強:判>");
    }
    if (info.opening) f.push_back("<括弧始>");
    if (info.closing) f.push_back("<括弧終>");
  }

  void BTags(int i, std::vector<std::string>& f) const {
    const Info& info = info_[i];
    const Phrase& p = s_.phrases[i];
    if (info.negative) f.push_back("<～ない>");
    if (info.causative) f.push_back("<～せる>");
    if (info.nu) f.push_back("<～ぬ>");
    if (info.morau) f.push_back("<～もらう>");
    if (info.passive) f.push_back("<～れる>");
    bool last = i == Count() - 1;
    if (info.question && !last) f.push_back("<ID:～か>");
    if (info.shika) f.push_back("<ID:～しか>");
    if (info.particle == u"に" && info.wa) f.push_back("<ID:～には>");
    if (info.particle == u"と" && info.wa) f.push_back("<ID:～とは>");
    if (info.particle == u"の") f.push_back("<ID:～の～>");
    if (!IsPredicate(info)) return;
    switch (info.ending) {
      case Ending::kTe:
        f.push_back(info.kind == Kind::kCopular ? "<ID:～で（判）>" : "<ID:～て>");
        break;
      case Ending::kBa: f.push_back("<ID:～ば>"); break;
      case Ending::kTara: f.push_back("<ID:～たら>"); break;
      case Ending::kNara: f.push_back("<ID:～なら>"); break;
      case Ending::kTo: f.push_back(p.value == "<TO2>" ? "<ID:～と（引用）>" : "<ID:～と>"); break;
      case Ending::kNode: f.push_back("<ID:～ので>"); break;
      case Ending::kGa: f.push_back("<ID:～が>"); break;
      case Ending::kShi: f.push_back("<ID:～し>"); break;
      case Ending::kNagara: f.push_back("<ID:～ながら>"); break;
      case Ending::kNoni: f.push_back("<ID:～のに>"); break;
      default: break;
    }
    if (p.relation == "<係:連体>") {
      f.push_back(info.kind == Kind::kVerbal ? "<ID:（動詞連体）>" : "<ID:形判連体>");
    }
  }

  Sentence& s_;
  std::vector<Info> info_;
  std::vector<int> topic_receivers_;
  std::vector<int> coordinated_;
};

}  // namespace

std::vector<Sentence> SplitSentences(const std::vector<Morpheme>& words) {
  std::vector<Sentence> sentences;
  Sentence current;
  for (std::size_t i = 0; i < words.size(); ++i) {
    current.words.push_back(words[i]);
    if (EndsSentence(words, i)) {
      sentences.push_back(std::move(current));
      current = Sentence{};
    }
  }
  if (!current.words.empty()) sentences.push_back(std::move(current));
  return sentences;
}

void AnalyseSentence(Sentence& sentence) { Analyser(sentence).Run(); }

}  // namespace karavel::morvandel
