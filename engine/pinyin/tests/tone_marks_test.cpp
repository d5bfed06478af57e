#include "karavel/engine/pinyin/tone_marks.h"

#include "pinyin_fixture.h"

namespace karavel::pinyin {
namespace {

using testing::Utf8;

struct ReadingCase {
  const char* reading;
  const char* pinyin;
};

TEST(ToneMarksTest, FormatsReadingsWithTheirMarkedVowels) {
  const ReadingCase cases[] = {
      {"Zhong1Guo2", "zhōng guó"},
      {"Lv4", "lǜ"},
      {"Nv3Er2", "nǚ ér"},
      {"Lve4", "lüè"},
      {"Ma0", "ma"},
      {"Xing2/Hang2", "xíng/háng"},
      {" Ni3  Hao3", "nǐ hǎo"},
      {"Xiong2Mao1", "xióng māo"},
      {"Liu2Lei4", "liú lèi"},
      {"Gui4Jin1", "guì jīn"},
      {"Lun2Zi0", "lún zi"},
      {"Hou4Guo3", "hòu guǒ"},
      {"Jia1Xue2", "jiā xué"},
      {"Er4Yue4", "èr yuè"},
      {"Ying1Xiang3", "yīng xiǎng"},
      {"Peng2You0", "péng you"},
      {"Nuan3Huo2", "nuǎn huó"},
      {"N2", "n"},
      {"Ma", "ma"},
  };
  for (const ReadingCase& c : cases) {
    EXPECT_EQ(Utf8(FormatReading(c.reading)), c.pinyin) << c.reading;
  }
}

TEST(ToneMarksTest, ALeadingBlankEmptiesTheSyllable) {
  std::string syllable = " Ma1";
  ApplyToneMarks(syllable);
  EXPECT_EQ(syllable, "");
}

TEST(ToneMarksTest, AToneMarkReplacesOneByteByOne) {
  std::string syllable = "Zhong1";
  ApplyToneMarks(syllable);
  EXPECT_EQ(syllable.size(), 5u);
  EXPECT_EQ(static_cast<unsigned char>(syllable[2]), kQxFirstToneLetter + 12);  // ō
}

}  // namespace
}  // namespace karavel::pinyin
