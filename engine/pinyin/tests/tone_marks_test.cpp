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

// Every final of Mandarin, the mark placed as a dictionary writes it: a or e when there is one, the
// o of ou, else the last vowel (iu gives u, ui gives i).
TEST(ToneMarksTest, EveryFinalCarriesTheMarkOnTheRightVowel) {
  const ReadingCase cases[] = {
      {"Ma3", "mǎ"},       {"Mo3", "mǒ"},       {"Ge3", "gě"},       {"Ni3", "nǐ"},
      {"Wu3", "wǔ"},       {"Nv3", "nǚ"},       {"Zhi3", "zhǐ"},     {"Er3", "ěr"},
      {"Mai3", "mǎi"},     {"Mei3", "měi"},     {"Hao3", "hǎo"},     {"Gou3", "gǒu"},
      {"Man3", "mǎn"},     {"Hen3", "hěn"},     {"Tang3", "tǎng"},   {"Leng3", "lěng"},
      {"Dong3", "dǒng"},   {"Jia3", "jiǎ"},     {"Jie3", "jiě"},     {"Xiao3", "xiǎo"},
      {"Jiu3", "jiǔ"},     {"Dian3", "diǎn"},   {"Jin3", "jǐn"},     {"Xiang3", "xiǎng"},
      {"Jing3", "jǐng"},   {"Jiong3", "jiǒng"}, {"Hua3", "huǎ"},     {"Duo3", "duǒ"},
      {"Kuai3", "kuǎi"},   {"Gui3", "guǐ"},     {"Huan3", "huǎn"},   {"Kun3", "kǔn"},
      {"Guang3", "guǎng"}, {"Weng3", "wěng"},   {"Lve3", "lüě"},     {"Xue3", "xuě"},
      {"Yuan3", "yuǎn"},   {"Jun3", "jǔn"},     {"Ai4", "ài"},       {"Ei4", "èi"},
      {"Ao4", "ào"},       {"Ou1", "ōu"},       {"An1", "ān"},       {"En1", "ēn"},
      {"Ang2", "áng"},     {"Wai4", "wài"},     {"Wei4", "wèi"},     {"You2", "yóu"},
      {"Yao2", "yáo"},     {"Ye4", "yè"},       {"Yong3", "yǒng"},   {"Ying2", "yíng"},
      {"Yue4", "yuè"},     {"Yun2", "yún"},     {"Yu2", "yú"},       {"Lv2", "lǘ"},
  };
  for (const ReadingCase& c : cases) {
    EXPECT_EQ(Utf8(FormatReading(c.reading)), c.pinyin) << c.reading;
  }
}

// The 儿 of an erhua word is written as an r joined to the syllable before it (一点儿 yī diǎnr); a
// 儿 of its own (女儿) stays a syllable, and an r that no tone digit precedes is no erhua.
TEST(ToneMarksTest, AnErhuaSyllableKeepsItsRAfterTheMark) {
  const ReadingCase cases[] = {
      {"Yi1Dian3r", "yī diǎnr"}, {"Zhe4r", "zhèr"},   {"Na3r", "nǎr"},   {"Yi1Hui4r", "yī huìr"},
      {"Wan2r", "wánr"},         {"Xian4r", "xiànr"}, {"Kong4r", "kòngr"}, {"Nv3Er2", "nǚ ér"},
      {"Huar", "huar"},          {"Ma0r", "mar"},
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
