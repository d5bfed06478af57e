/*
 * Runs the phrasebook settings against a registry set up afresh for each fixture test. Most tests
 * seed values through the small helpers, call ReadSettings, and then check the struct; several go
 * on to WriteSettings and check the registry as well. The order matters: reading leaves both keys
 * in place, while writing without them reports an error for each key. The last test needs no
 * registry and checks the mapping from size text to HTML font size.
 */
#include "karavel/phrasebook/settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "karavel/platform/registry.h"
#include "karavel/platform/testing/scoped_device.h"

namespace karavel::phrasebook {
namespace {

using platform::RegistryKey;
using platform::RegRoot;

// Goes through Create, so a missing key comes into being and one that exists keeps its values for
// the next helper call. A failed call marks the test as failed but still returns the key.
RegistryKey OpenKey(std::u16string_view name) {
  RegistryKey key;
  EXPECT_EQ(RegistryKey::Create(RegRoot::LocalMachine, name, key), platform::kRegOk);
  return key;
}

std::uint32_t Dword(std::u16string_view keyName, std::u16string_view value) {
  RegistryKey key = OpenKey(keyName);
  // The status of the query is dropped. Starting from 0xFFFFFFFF keeps a result that was never
  // filled in apart from the 0, 1 and 4 that the tests expect.
  std::uint32_t read = 0xFFFFFFFF;
  key.QueryDword(value, read);
  return read;
}

void SetString(std::u16string_view keyName, std::u16string_view value, std::u16string_view text) {
  RegistryKey key = OpenKey(keyName);
  std::u16string data(text);
  // The terminator is stored as part of the value, and the size is in bytes: "SL" becomes three
  // units, hence 6.
  data.push_back(u'\0');
  key.SetValue(value, platform::kRegSz, data.data(), static_cast<std::uint32_t>(data.size() * 2));
}

class SettingsTest : public ::testing::Test {
 protected:
  platform::testing::ScopedDevice device;
  PhrasebookSettings settings;
  std::vector<int> errors;
  // Collects the codes in the order they are reported, so an empty vector means that writing
  // reported nothing.
  std::function<void(int)> report = [this](int n) { errors.push_back(n); };
};

TEST_F(SettingsTest, FirstStartCreatesBothKeysWithTheDefaults) {
  ReadSettings(settings);
  EXPECT_EQ(settings.htmlFontSize, 8);
  EXPECT_EQ(settings.speechSpeed, 4u);
  EXPECT_EQ(settings.backgroundColour, 1u);
  EXPECT_EQ(settings.isFanTi, 0u);
  EXPECT_TRUE(settings.userNameJapanese.empty());
  WriteSettings(settings, report);  // start-up writes the settings once
  EXPECT_TRUE(errors.empty());

  RegistryKey option = OpenKey(kOptionKey);
  char16_t fSize[8] = {};
  // Four bytes are one UTF-16 unit and its terminator, so exactly "L" fits; a longer text under
  // fSize would not.
  std::uint32_t size = 4;  // what the options program and the dictionary read
  EXPECT_EQ(option.QueryTyped(u"fSize", platform::kRegSz, fSize, &size), platform::kRegOk);
  EXPECT_EQ(std::u16string(fSize), u"L");
  EXPECT_EQ(Dword(kOptionKey, u"Sprakelspd"), 4u);
  EXPECT_EQ(Dword(kOptionKey, u"BG_COLOR"), 1u);
  EXPECT_EQ(Dword(kProductKey, u"IsFanTi"), 0u);
  RegistryKey product = OpenKey(kProductKey);
  std::uint8_t clsid[16];
  std::uint32_t clsidSize = sizeof clsid;
  EXPECT_EQ(product.QueryTyped(u"clsidJapaneseIM", platform::kRegBinary, clsid, &clsidSize), platform::kRegOk);
  EXPECT_EQ(clsidSize, 16u);
}

TEST_F(SettingsTest, ValuesAreTakenAndOutOfRangeOnesCorrected) {
  SetString(kOptionKey, u"Name_J", u"山田");
  SetString(kOptionKey, u"Name_C", u"山田");
  SetString(kOptionKey, u"Name_P", u"Shāntián");
  SetString(kOptionKey, u"fSize", u"SL");
  // 7 and 2 (for IsFanTi below) are out of range and come back as 1 and 0, whereas the speed 6 is
  // accepted as it stands.
  OpenKey(kOptionKey).SetDword(u"BG_COLOR", 7);
  OpenKey(kOptionKey).SetDword(u"Sprakelspd", 6);
  OpenKey(kProductKey).SetDword(u"IsFanTi", 2);
  ReadSettings(settings);
  EXPECT_EQ(settings.userNameJapanese, u"山田");
  EXPECT_EQ(settings.userNamePinyin, u"Shāntián");
  EXPECT_EQ(settings.htmlFontSize, 3);
  EXPECT_EQ(settings.speechSpeed, 6u);
  EXPECT_EQ(settings.backgroundColour, 1u);
  EXPECT_EQ(settings.isFanTi, 0u);
  WriteSettings(settings, report);
  EXPECT_TRUE(errors.empty());
  // Writing puts the corrected numbers back, so the bad 7 and 2 do not stay in the registry.
  EXPECT_EQ(Dword(kOptionKey, u"BG_COLOR"), 1u);
  EXPECT_EQ(Dword(kProductKey, u"IsFanTi"), 0u);
}

TEST_F(SettingsTest, TooLongOrMistypedValuesAreNotTaken) {
  // 60 characters are refused whole, not cut short, while the 49 of the next line are still
  // accepted.
  SetString(kOptionKey, u"Name_J", std::u16string(60, u'あ'));
  SetString(kOptionKey, u"Name_C", std::u16string(49, u'中'));
  // A number where text is expected is not taken. The size ends at 5, not at the 8 of a first
  // start.
  OpenKey(kOptionKey).SetDword(u"fSize", 1);
  OpenKey(kProductKey).SetDword(u"IsFanTi", 1);
  ReadSettings(settings);
  EXPECT_TRUE(settings.userNameJapanese.empty());
  EXPECT_EQ(settings.userNameChinese.size(), 49u);
  EXPECT_EQ(settings.htmlFontSize, 5);
  EXPECT_EQ(settings.isFanTi, 1u);
}

TEST_F(SettingsTest, MissingValuesKeepTheCurrentOnesAndTheClsidSurvives) {
  // Creates the key empty, so that the values are missing though the key exists; this is not the
  // first-start case.
  OpenKey(kOptionKey);
  RegistryKey product = OpenKey(kProductKey);
  // Sixteen different bytes, so that checking the first and the last shows both the order and the
  // full length.
  const std::uint8_t clsid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  product.SetValue(u"clsidJapaneseIM", platform::kRegBinary, clsid, sizeof clsid);
  settings.speechSpeed = 9;
  settings.backgroundColour = 2;
  ReadSettings(settings);
  EXPECT_EQ(settings.speechSpeed, 9u);
  EXPECT_EQ(settings.backgroundColour, 2u);
  EXPECT_EQ(settings.clsidJapaneseIM[15], 16);
  WriteSettings(settings, report);
  std::uint8_t read[16] = {};
  std::uint32_t size = sizeof read;
  EXPECT_EQ(OpenKey(kProductKey).QueryTyped(u"clsidJapaneseIM", platform::kRegBinary, read, &size), platform::kRegOk);
  EXPECT_EQ(read[0], 1);
  EXPECT_EQ(read[15], 16);
}

TEST_F(SettingsTest, WritingIntoMissingKeysReportsTheOpenError) {
  WriteSettings(settings, report);
  // One code for each of the two keys, since no ReadSettings came before to create them.
  EXPECT_EQ(errors, (std::vector<int>{kRegistryOpenError, kRegistryOpenError}));
  RegistryKey key;
  // Uses Open because OpenKey would create the very key whose absence is checked.
  EXPECT_NE(RegistryKey::Open(RegRoot::LocalMachine, kProductKey, key), platform::kRegOk);
}

TEST(HtmlFontSize, FromTheFontSizeText) {
  EXPECT_EQ(HtmlFontSizeOf(u"S"), 3);
  EXPECT_EQ(HtmlFontSizeOf(u"SL"), 3);
  EXPECT_EQ(HtmlFontSizeOf(u"L"), 8);
  EXPECT_EQ(HtmlFontSizeOf(u"M"), 5);
  EXPECT_EQ(HtmlFontSizeOf(u""), 5);
  // The match is case-sensitive: a small "s" gets the middle size, as do "M" and an empty text.
  EXPECT_EQ(HtmlFontSizeOf(u"s"), 5);
}

}  // namespace
}  // namespace karavel::phrasebook
