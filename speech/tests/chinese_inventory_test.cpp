/*
 * Checks the Mandarin and Cantonese syllable inventories against the phone table. A written form
 * or an index leads to a syllable record, the record holds an initial and a final phone id, and
 * the id leads to a name and a class byte. The tests follow that path both ways and end with the
 * setters that unpack a syllable code into phones and a tone id. Indexes are pinned by number, so
 * reordering the tables breaks these tests.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "karavel/speech/chinese_inventory.h"

namespace karavel::speech {
namespace {

// Both constructor arguments are evaluated before the string is built, so the buffer is already
// filled when it is read; a returned length of 0 gives an empty string.
std::string MandarinName(std::size_t index) {
  char buffer[8] = {};
  return std::string(buffer, MandarinSyllableName(index, buffer));
}

std::string Phone(PhoneId id) { return std::string(PhoneName(id)); }

TEST(ChineseInventoryTest, InventoriesHaveTheirSizesAndEveryFormYieldsTablePhones) {
  EXPECT_NE(MandarinSyllable(695), nullptr);
  EXPECT_EQ(MandarinSyllable(696), nullptr);
  EXPECT_NE(CantoneseSyllable(693), nullptr);
  EXPECT_EQ(CantoneseSyllable(694), nullptr);
  for (std::size_t i = 0; i < kMandarinSyllableCount; ++i) {
    const SyllableForm* s = MandarinSyllable(i);
    // The 21 entries from "b" at 421 to 441 are initials on their own, so their final is not a
    // vowel phone.
    const bool bareInitial = i >= 421 && i <= 441;
    EXPECT_EQ(IsVowelPhone(s->final), !bareInitial) << s->written;
    EXPECT_TRUE(s->initial == kNoPhone || IsConsonantPhone(s->initial)) << s->written;
    EXPECT_LE(s->initial, 21) << s->written;
    // Ids up to 80 are the Mandarin range: 81 is already the English s, and Cantonese begins at
    // 128 with aa.
    EXPECT_LE(s->final, 80) << s->written;
  }
  for (std::size_t i = 0; i < kCantoneseSyllableCount; ++i) {
    const SyllableForm* s = CantoneseSyllable(i);
    EXPECT_TRUE(IsVowelPhone(s->final) && s->final >= 128) << s->written;
    EXPECT_TRUE(s->initial == kNoPhone || (IsConsonantPhone(s->initial) && s->initial >= 128)) << s->written;
    // The rounding of gw and kw belongs to the final, so gwaa is stored as g plus uaa.
    EXPECT_NE(Phone(s->initial), "gw") << s->written;
    EXPECT_NE(Phone(s->initial), "kw") << s->written;
  }
}

TEST(ChineseInventoryTest, WrittenFormsSitAtTheirIndexes) {
  const struct {
    std::size_t index;
    const char* form;
  } rows[] = {{0, "a"}, {81, "eng"}, {185, "lue"}, {189, "lve"}, {190, "ma"}, {421, "b"}, {467, "aor"}, {695, "ong"}};
  for (const auto& row : rows) EXPECT_EQ(MandarinName(row.index), row.form);
  // The x is a marker: a failed lookup must return 0 and leave the buffer as it was.
  char buffer[8] = {'x'};
  EXPECT_EQ(MandarinSyllableName(696, buffer), 0u);
  EXPECT_EQ(CantoneseSyllableName(694, buffer), 0u);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(FindMandarinSyllableByName("ma", 2), 190);
  EXPECT_EQ(FindMandarinSyllableByName("m", 1), 423);
  EXPECT_EQ(FindMandarinSyllableByName("mx", 2), kNoSyllableIndex);
  EXPECT_EQ(FindCantoneseSyllableByName("soen", 4), 693);
}

TEST(ChineseInventoryTest, PhonePairsFollowTheSpelling) {
  // Spelling and phones differ where y or w marks a missing initial (wei is XX plus uei), where u
  // stands for v (jue is j plus ve) and where a final is shortened (diu is d plus iou).
  const struct {
    const char* form;
    const char* initial;
    const char* final;
  } mandarin[] = {
      {"yu", "XX", "v"},    {"jue", "j", "ve"},   {"zhi", "zh", "iii"}, {"si", "s", "ii"},
      {"wei", "XX", "uei"}, {"you", "XX", "iou"}, {"hng", "h", "fng"},  {"yai", "XX", "ie"},
      {"gui", "g", "uei"},  {"lun", "l", "uen"},  {"diu", "d", "iou"},  {"juar", "j", "var"},
      {"yuar", "XX", "var"}, {"war", "XX", "uar"}, {"rI", "r", "i"},    {"beh", "b", "eh"},
      {"nue", "n", "ve"},   {"un", "XX", "uen"},  {"ong", "XX", "ong"},
  };
  for (const auto& row : mandarin) {
    const SyllableForm* s = MandarinSyllable(FindMandarinSyllableByName(row.form, std::strlen(row.form)));
    ASSERT_NE(s, nullptr) << row.form;
    EXPECT_EQ(Phone(s->initial), row.initial) << row.form;
    EXPECT_EQ(Phone(s->final), row.final) << row.form;
  }
  // A leading j or w before another vowel becomes the final's glide, as in jaa, XX plus iaa, while
  // ji and wu drop it: XX plus i and XX plus u.
  const struct {
    const char* form;
    const char* initial;
    const char* final;
  } cantonese[] = {
      {"ji", "XX", "i"},    {"jik", "XX", "ik"},   {"jaa", "XX", "iaa"}, {"wu", "XX", "u"},
      {"wui", "XX", "ui"},  {"waa", "XX", "uaa"},  {"kwui", "k", "ui"},  {"gwaa", "g", "uaa"},
      {"m", "XX", "fm"},    {"ng", "XX", "fng"},   {"ngaa", "ng", "aa"}, {"gwon", "g", "uaan"},
      {"jaang", "XX", "ioeng"}, {"soen", "s", "eon"},
  };
  for (const auto& row : cantonese) {
    const SyllableForm* s = CantoneseSyllable(FindCantoneseSyllableByName(row.form, std::strlen(row.form)));
    ASSERT_NE(s, nullptr) << row.form;
    EXPECT_EQ(Phone(s->initial), row.initial) << row.form;
    EXPECT_EQ(Phone(s->final), row.final) << row.form;
  }
}

TEST(ChineseInventoryTest, PairLookupNamesLueAndTheFirstEntry) {
  const SyllableForm* lve = MandarinSyllable(189);
  // lue at 185 and lve at 189 share one phone pair and the lower index is returned, so the
  // spelling lve does not survive a trip through its phones.
  EXPECT_EQ(FindMandarinSyllable(lve->initial, lve->final), 185);
  const SyllableForm* ma = MandarinSyllable(190);
  EXPECT_EQ(FindMandarinSyllable(ma->initial, ma->final), 190);
  EXPECT_EQ(FindMandarinSyllable(kNoPhone, kNoPhone), kNoSyllableIndex);
  const SyllableForm* gwui = CantoneseSyllable(691);  // the pair of gui, which comes first
  EXPECT_EQ(FindCantoneseSyllable(gwui->initial, gwui->final), FindCantoneseSyllableByName("gui", 3));
}

TEST(ChineseInventoryTest, PhoneIdsAndClasses) {
  const struct {
    PhoneId id;
    const char* name;
  } rows[] = {{0, "XX"}, {19, "m"}, {22, "a"}, {80, "iai"}, {81, "s"}, {117, "ey"}, {127, "uw"}, {128, "aa"}, {242, "uet"}};
  for (const auto& row : rows) EXPECT_EQ(Phone(row.id), row.name) << int(row.id);
  EXPECT_EQ(Phone(243), "");
  // Vowels carry 0xC0 here, the sonorant consonants m and r 0x40, and z and s 0x00.
  EXPECT_EQ(PhoneClass(22), 0xC0);   // a
  EXPECT_EQ(PhoneClass(19), 0x40);   // m
  EXPECT_EQ(PhoneClass(1), 0x00);    // z
  EXPECT_EQ(PhoneClass(89), 0x40);   // English r
  EXPECT_EQ(PhoneClass(81), 0x00);   // English s
  EXPECT_EQ(PhoneClass(107), 0xC0);  // el
  EXPECT_FALSE(IsConsonantPhone(0));
  EXPECT_FALSE(IsVowelPhone(kPausePhone));
  EXPECT_FALSE(IsSonorantPhone(kBoundaryPhone));
  EXPECT_TRUE(IsConsonantPhone(1));
}

TEST(ChineseInventoryTest, SettersWritePhonesAndToneIds) {
  PhoneId initial = 99, final = 99;
  std::uint8_t tone = 99;
  EXPECT_EQ(SetMandarinSyllable(MakeSyllableCode(190, 3), &initial, &final, &tone), 3);  // ma3
  EXPECT_EQ(Phone(initial), "m");
  EXPECT_EQ(Phone(final), "a");
  // Mandarin tone ids are the tone plus 4 (3 gives 7, 9 gives 13) and Cantonese ones the tone plus
  // 13 (1 gives 14, 6 gives 19). Mandarin tone 0 stays 0.
  EXPECT_EQ(tone, 7);
  EXPECT_EQ(SetCantoneseSyllable(MakeSyllableCode(0, 6), &initial, &final, &tone), 6);  // aa6
  EXPECT_EQ(Phone(final), "aa");
  EXPECT_EQ(tone, 19);
  EXPECT_EQ(SetMandarinSyllable(0, &initial, &final, &tone), 0);
  EXPECT_EQ(initial, 0);
  EXPECT_EQ(final, 0);
  EXPECT_EQ(tone, 0);
  SetMandarinSyllable(MakeSyllableCode(696, 1), &initial, &final, &tone);  // beyond the inventory
  EXPECT_EQ(final, 0);
  EXPECT_EQ(MandarinToneId(0), 0);
  EXPECT_EQ(MandarinToneId(9), 13);
  EXPECT_EQ(CantoneseToneId(1), 14);
}

}  // namespace
}  // namespace karavel::speech
