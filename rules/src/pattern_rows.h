#pragma once
// The group rules are chains of patterns tried at every word: one row per pattern, in the order
// the patterns are tried, the first whose conditions all hold applying its effects and ending the
// work on that word. A row says the test of word i, the further tests at offsets from i, the
// writes, the words consumed and the class letters set; the few patterns whose effects no row can
// say have a hand-written effect.
#include <string_view>
#include <vector>

#include "karavel/rules/rule_support.h"

namespace karavel::rules::rows {

// ---- Tests of word i shared by the groups ----

bool Nom(const Anchor& a);    // a nominal phrase
bool Plain(const Anchor& a);  // a plain verb form
bool Adn(const Anchor& a);    // an adnominal form

// ---- Further tests at an offset from word i ----

struct Need {
  enum Kind { kSurface, kBaseForm, kNotSurface, kIs, kSameBaseForm } kind;
  int at;
  std::vector<std::string_view> texts = {};
  bool (*is)(const JcSentence&, int) = nullptr;
};
// Word i+at is active and its surface (base form) is one of `texts`.
Need S(int at, std::vector<std::string_view> texts);
Need B(int at, std::vector<std::string_view> texts);
Need NotS(int at, std::vector<std::string_view> texts);
Need Is(bool (*is)(const JcSentence&, int), int at);
// The base form of word i+at is that of word i.
Need SameBaseForm(int at);

bool Holds(const JcSentence& s, const Anchor& a, const Need& need);

// ---- Writes ----

// The node a write goes to, by its role around word i: PH, H, R of word i; D, the dependent in
// the sibling chain of H; the head or phrase head of word i+1 or i+2; word i+n itself; the
// phrase that word i+2 governs.
enum class Role { kPH, kH, kR, kD, kH1, kH2, kPH1, kPH2, kWord0, kWord1, kWord2, kWord3, kWord4, kGoverning2 };
int NodeOf(const JcSentence& s, const Anchor& a, Role role);

inline constexpr int kNoLink = -1;

// One write: a slot (with its link when the row names one), text A or B, or the main text.
struct Put {
  enum Field { kSlot, kTextA, kTextB, kMain } field;
  Role role;
  std::string_view text;
  int slot = 0;
  int link = kNoLink;                   // offset from i
  bool after_t2 = false;                // T2 through the pending override first, `text` behind it
  std::string_view after_nominal = {};  // the text instead when word i is a nominal
  bool append = false;                  // behind what the slot holds
  int link_slot = 0;                    // the slot whose link is written, when not `slot`
};
Put Slot(Role role, int slot, std::string_view text, int link = kNoLink);
Put SlotAfterT2(Role role, int slot, std::string_view text, int link);
Put SlotByWord(Role role, int slot, std::string_view after_nominal, std::string_view after_predicate, int link);
Put AppendToSlot(Role role, int slot, std::string_view text, int link);
// The text into one slot and the link into another's.
Put SlotLinkedAt(Role role, int slot, std::string_view text, int link_slot, int link);
Put TextA(Role role, std::string_view text);
Put TextB(Role role, std::string_view text);
Put Main(Role role, std::string_view text);

void Write(JcSentence& s, const Anchor& a, const Put& put);

// ---- Rows and the chain ----

struct Row {
  int number;
  bool (*word)(const Anchor&);  // the test of word i; none for a row that does not test it
  std::vector<Need> needs;
  std::vector<Put> puts;
  std::vector<int> off;
  std::vector<Need> off_when = {};  // "if S(n) = x, off n"
  std::vector<Role> z = {};
  void (*effect)(JcSentence&, const Anchor&) = nullptr;  // effects no row can say, instead of the rest
};

// When the row's conditions hold at a, applies its effects and returns true.
bool Applies(JcSentence& s, const Anchor& a, const Row& row);

// Every word i from 1 to the last: the rows in order, the first that applies ending the work on i.
void RunChain(JcSentence& s, const std::vector<Row>& rows);

}  // namespace karavel::rules::rows
