// The Chinese texts that the Parts build from others: each relation checked over the constants.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "karavel/transfer/chinese_texts.h"

namespace karavel::transfer {
namespace {

// Both views are copied into strings because two string_views cannot be joined with + directly.
std::string Cat(std::string_view a, std::string_view b) { return std::string(a) + std::string(b); }
// The parentheses are one ASCII byte each, so the result is two bytes longer than its parts, and
// CharAt's even offsets no longer fit the text after the opening one.
std::string Compound(std::string_view first, std::string_view second) {
  return std::string(first) + "(" + std::string(second) + ")";
}
// Character k (from 0) of a text of two-byte characters.
std::string_view CharAt(std::string_view text, std::size_t k) { return text.substr(2 * k, 2); }

// Relations are compared byte for byte, so changing one text means changing those built from it.
// CharAt(kUntilNow, 2) reads bytes 4 and 5; a text under 4 bytes would make substr throw while the
// table is built, before any row is compared.
TEST(CatalogueTest, TextsBuiltFromOthersHoldTheirParts) {
  using namespace zh;
  struct Case {
    const char* relation;
    // Owned strings, since Cat and Compound return temporaries that a view would outlive.
    std::string actual;
    std::string expected;
  } cases[] = {
      {"らしい ends with the ように-mark", std::string(CharAt(kRashii, 1)), std::string(kYouniMark)},
      {"ように-slot is C4 and the causative's first", std::string(kYouniSlot),
       Cat(kCaseC4, CharAt(kCausative, 0))},
      {"ように is like + adverbial", std::string(kYouni), Cat(kLike, kAdverbial)},
      {"ような is like + の", std::string(kYouna), Cat(kLike, kDe)},
      {"ばかり begins with the negation", std::string(CharAt(kBakari, 0)), std::string(kNegation)},
      {"C5 begins with C22", std::string(CharAt(kCaseC5, 0)), std::string(kCaseC22)},
      {"C19 begins with C18", std::string(CharAt(kCaseC19, 0)), std::string(kCaseC18)},
      {"C24 begins with の", std::string(CharAt(kCaseC24, 0)), std::string(kDe)},
      {"until-now's third is C4", std::string(CharAt(kUntilNow, 2)), std::string(kCaseC4)},
      {"C8(C9)", std::string(kCaseC8C9), Compound(kCaseC8, kCaseC9)},
      {"C10(C2)", std::string(kCaseC10C2), Compound(kCaseC10, kMadeTime)},
      {"C10(C11)", std::string(kCaseC10C11), Compound(kCaseC10, kCaseC11)},
      {"C12(C3)", std::string(kCaseC12C3), Compound(kCaseC12, kCaseC3)},
      {"C2(C13)", std::string(kCaseC2C13), Compound(kMadeTime, kMade)},
      {"potential + W", std::string(kPotentialW), Cat(kFlagPotential, kVoiceW)},
      {"けど is a comma and two characters", std::string(kKedo.substr(0, 1)), ","},
  };
  // EXPECT lets the remaining rows run after a mismatch, and the relation names the broken one.
  for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.relation;
  EXPECT_EQ(kKedo.size(), 5u);
  // そして: two characters, then two more in ASCII parentheses.
  ASSERT_EQ(kSoshite.size(), 10u);
  // Two characters fill bytes 0 to 3, so the parentheses fall at 4 and 9; the size assertion above
  // keeps both indexes in range.
  EXPECT_EQ(kSoshite[4], '(');
  EXPECT_EQ(kSoshite[9], ')');
  EXPECT_EQ(kOverride.size(), 6u);
}

}  // namespace
}  // namespace karavel::transfer
