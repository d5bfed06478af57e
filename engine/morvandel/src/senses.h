#pragma once
// The sense of a case particle: which of its uses (a time, a place of staying, a partner, a
// cause ...) a noun + particle phrase has in its sentence, chosen from the predicate it belongs to,
// the noun's dictionary codes and the words around it. The transfer picks the Chinese preposition
// by it. README.md lists the senses.
#include <string>

#include "karavel/morvandel/parser.h"

namespace karavel::morvandel {

// What a sense is chosen from. The pointers are never null: a missing word is an empty Morpheme.
struct CaseScene {
  const Morpheme* noun = nullptr;        // the word the particle marks
  const Morpheme* predicate = nullptr;   // the predicate's first verb, adjective or サ変 noun
  bool causative = false;                // the predicate holds せる/させる
  bool passive = false;                  // the predicate holds れる/られる
  bool object = false;                   // the predicate also takes a を phrase
  bool person_object = false;            // that を phrase names a person
  bool time = false;                     // the phrase names a time
  bool quantity = false;                 // the phrase holds a numeral or a counter
  bool together = false;                 // 一緒に
  bool after_ni = false;                 // より right after に (により)
  bool next_is_quantity = false;         // the phrase right after holds a numeral or counter
  bool next_counts_times = false;        // that phrase is a count of times (二回, 三度)
};

std::string NiSense(const CaseScene& c);
std::string DeSense(const CaseScene& c);
std::string WoSense(const CaseScene& c);
std::string HeSense(const CaseScene& c);
std::string KaraSense(const CaseScene& c);
std::string YoriSense(const CaseScene& c);
// と that is not a coordination, a quotation or a companion: TO4 for the partner of a likeness
// or difference (駅と同じ, 前と違う), else "".
std::string ToPartnerSense(const CaseScene& c);
// Whether the nominal + の before a relative clause's predicate is that clause's subject
// (私の好きな料理, 友達の作った料理): `predicate` is the clause's first content word.
bool IsClauseSubject(const Morpheme& noun, const Morpheme& predicate);
bool IsSubjectOfAQuality(const Morpheme& noun, const Morpheme& quality);
// Whether a quality is one a person has toward something (好き, 欲しい, 必要だ, 怖い), so that a person
// with が right before it is the one who feels it (私が欲しいカメラ), not the sentence's subject.
bool IsFeltByAPerson(const Morpheme& quality);

// Words of a kind, by their dictionary codes.
bool IsPersonWord(const Morpheme& m);
bool IsPlaceWord(const Morpheme& m);
// 行く, 来る, 帰る, 戻る ...: a verb of going or coming that a purpose with に comes before.
bool IsGoingVerb(const Morpheme& m);
// 乗る, 入る, 登る ...: a verb whose に phrase is what it enters, boards or climbs, its object.
bool EntersItsNiPlace(const Morpheme& m);

}  // namespace karavel::morvandel
