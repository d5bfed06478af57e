/*
 * Runs lines of Chinese text through PinyinAnnotator and checks the pinyin that comes back, first
 * with nine words written into a temporary folder, then with the dictionaries the build makes.
 * Both fixtures build the annotator over a PinyinDictionaries object that is still closed and open
 * it in SetUp. The annotator therefore follows whatever that object is later made to do: reopened,
 * failed or closed. The small fixture pins exact strings, status codes and chunk borders. The
 * built dictionaries are also scored by syllable over long tables, where a small share of misses
 * is allowed.
 */
#include "karavel/engine/pinyin/annotator.h"

#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/engine/pinyin/segmenter.h"
#include "pinyin_fixture.h"

#include <sstream>

namespace karavel::pinyin {
namespace {

using testing::Qx;
using testing::TempFolder;

// A file that can't be read gives an empty table instead of an error, so the fixtures can still be
// built. A test that depends on the Japanese forms has to check for emptiness itself.
std::vector<std::uint8_t> BuiltQx2JpTable() {
  return engine::ReadTableFile(testing::ResourceFolder() / "CVDATA" / "QX2JP_TBL")
      .value_or(std::vector<std::uint8_t>{});
}

class AnnotatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 啊 stands first so that its record gets value 0, the same value a lookup gives for a
    // character that is no word; the annotator must still read it as "a". A reading is written as
    // syllables each followed by a tone digit, with 0 for the neutral tone: Wo3Men0 comes out as
    // "wǒ men" and Lv4 as "lǜ". 这, 后 and 國 are absent, and other tests here count on that.
    testing::WriteDictionaries(folder_.Path(), {{"啊", "A0"},
                                                {"我们", "Wo3Men0"},
                                                {"去", "Qu4"},
                                                {"中", "Zhong1"},
                                                {"中国", "Zhong1Guo2"},
                                                {"和", "He4"},
                                                {"行", "Xing2"},
                                                {"银行", "Yin2Hang2"},
                                                {"绿", "Lv4"}});
    // A fatal failure in SetUp keeps the test body from running, so no test reports wrong pinyin
    // when the real trouble is the dictionaries.
    ASSERT_EQ(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
  }
  // Takes the whole route through MakePinyinLine, which returns text in any case. Tests that need
  // the status or the separate pieces call AnnotatePinyin with QX text instead.
  std::string Line(std::string_view utf8) {
    return Utf16ToUtf8(annotator_.MakePinyinLine(Utf8ToUtf16(utf8)));
  }
  // The order of these members matters. The annotator is built from the dictionaries and the
  // table, so it comes after them, and the folder comes first so that it is removed last.
  TempFolder folder_;
  PinyinDictionaries dictionaries_;
  std::vector<std::uint8_t> qx2jp_ = BuiltQx2JpTable();
  PinyinAnnotator annotator_{dictionaries_, testing::GbTables(), testing::QxTables(), qx2jp_};
};

TEST_F(AnnotatorTest, MakesThePinyinLine) {
  // Syllables are parted by a blank, and the blank stays before a following mark, as in "guó 。".
  // It is not there before a tab or an opening bracket. In 中國 the first blank follows the reading
  // and the second stands for the character that could not be converted, hence two at the end.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Hello, 123!", "Hello, 123!"},
      {"我们去中国。", "wǒ men qù zhōng guó 。"},
      {"去银行", "qù yín háng"},
      {"绿", "lǜ"},
      {"啊", "a"},                 // the first hanzi's record is at offset 0
      {"和", "hé"},                // a fixed reading, whatever the record says
      {"中国あ", "zhōng guó あ"},  // kana pass through
      {"中國", "zhōng  "},         // a character GB2312 lacks keeps a blank's place
      {"中国(China)", "zhōng guó(China)"},  // a bracketed part is a chunk of its own
      {"我们\t去", "wǒ men\tqù"},
  };
  for (const auto& [line, pinyin] : cases) EXPECT_EQ(Line(line), pinyin) << line;
}

// AnnotatePinyin reports kNothingToAnnotate for such text, while MakePinyinLine turns that into
// the unchanged line. A caller of the lower method has to handle the status itself.
TEST_F(AnnotatorTest, ALineOfOnlySymbolsStaysAsItIs) {
  for (const char* line : {"!?", "。，！？", "（）【】", "...", "~"}) {
    EXPECT_EQ(Line(line), line);
  }
  PinyinText out;
  EXPECT_EQ(annotator_.AnnotatePinyin(Qx("。，！"), out), kNothingToAnnotate);
}

TEST_F(AnnotatorTest, CharactersWithoutAReadingAreShownInTheirJapaneseForm) {
  // Stops here when the built table could not be read, since the comparisons below would then fail
  // for a reason that has nothing to do with the annotator.
  ASSERT_FALSE(qx2jp_.empty());
  EXPECT_EQ(Line("这"), "這");
  EXPECT_EQ(Line("后"), "後");
  // The fallback works character by character: 我们 keeps its dictionary reading and 这 alone is
  // converted.
  EXPECT_EQ(Line("我们这"), "wǒ men 這");
  PinyinText out;
  // A character shown in its Japanese form counts as annotated, so the status is 0 and not
  // kNothingToAnnotate.
  ASSERT_EQ(annotator_.AnnotatePinyin(Qx("这"), out), 0);
  ASSERT_EQ(out.Pieces().size(), 1u);
  // The bytes mean 這 only when they are read in the piece's own code, so code and bytes are
  // checked together.
  EXPECT_EQ(out.Pieces()[0].code, PinyinPiece::Code::ShiftJis);
  EXPECT_EQ(out.Pieces()[0].bytes, "\x94\x87");  // 這 in Shift-JIS
}

TEST_F(AnnotatorTest, WithoutTheJapaneseTableACharacterStaysChinese) {
  // Shares the fixture's open dictionaries and differs only in the empty table. The same character
  // gives 這 with the table, so the difference comes from the table alone.
  PinyinAnnotator bare{dictionaries_, testing::GbTables(), testing::QxTables(), {}};
  EXPECT_EQ(Utf16ToUtf8(bare.MakePinyinLine(u"这")), "这");
}

TEST_F(AnnotatorTest, MissingDictionariesKeepTheChineseText) {
  std::filesystem::remove(folder_.Path() / kReadingFile);
  // Removing the file is not enough, because the dictionaries were read into memory in SetUp. The
  // second open is what meets the gap and replaces the good state with the failure.
  ASSERT_EQ(dictionaries_.OpenFolder(folder_.Path()), kNoReadingDictionary);
  PinyinText out;
  // The status of the failed open is passed on as it is, and the output stays empty rather than
  // half filled.
  EXPECT_EQ(annotator_.AnnotatePinyin(Qx("中国"), out), kNoReadingDictionary);
  EXPECT_TRUE(out.Empty());
  // MakePinyinLine does not show the failure; the reader gets the Chinese line back.
  EXPECT_EQ(Line("我们去中国。"), "我们去中国。");
  // Closing replaces the earlier failure status, so the annotator now reports that nothing is open
  // instead of which file was missing.
  dictionaries_.ClosePinyinDictionaries();
  EXPECT_EQ(annotator_.AnnotatePinyin(Qx("中国"), out), kPinyinNotOpened);
}

TEST_F(AnnotatorTest, AReadingFileCutWhileOpenStillGivesEveryReading) {
  // Cut while it is open (a card going bad): the files were read whole at open, so no word loses
  // its reading; a cut file is never opened again.
  std::filesystem::resize_file(folder_.Path() / kReadingFile, 4 * kReadingRecordSize);
  // The cut keeps the records at positions 0 to 3: 啊, 我们, 去 and 中. 中国 is at position 4, so its
  // record began exactly where the file now ends, and its reading can come only from memory.
  EXPECT_EQ(Line("我们去中国"), "wǒ men qù zhōng guó");
  EXPECT_NE(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
}

TEST_F(AnnotatorTest, TheSimplifierRunsFirst) {
  // The simplifier changes the UTF-16 line in place. It has to run before the line becomes QX
  // text, where 國 would already be lost: without it the same input gives "zhōng" and a blank. With
  // it, 中国 is found as one word.
  annotator_.SetSimplifier([](std::u16string& line) {
    for (char16_t& c : line) {
      if (c == u'國') c = u'国';
    }
  });
  EXPECT_EQ(Line("中國"), "zhōng guó");
}

TEST_F(AnnotatorTest, ChunksEndAfterSeparatorsButNotInsideNumbers) {
  struct Case {
    const char* text;
    const char* firstChunk;
  };
  // The point in 3.5 and the comma in 1,000 stand between digits and do not end the chunk, but the
  // comma after 元 does. A separator stays at the end of its chunk, blank included. Line breaks are
  // dropped, so a chunk's text is not always a plain slice of the input. An opening bracket ends
  // the chunk before it, yet at the very start, as in "(China)好", it ends nothing.
  const Case cases[] = {{"价格3.5元。好", "价格3.5元。"},
                        {"好. 好", "好."},
                        {"好 好", "好 "},
                        {"1,000元,好", "1,000元,"},
                        {"中\r\n国。", "中国。"},
                        {"中国(China) 好", "中国"},
                        {"(China)好", "(China)好"}};
  for (const Case& c : cases) {
    // The word lists and the segmenter are borrowed from the annotator, because NextChunk needs
    // both to tell a separator from a point inside a number.
    Chunk chunk = NextChunk(annotator_.Words(), annotator_.SegmenterOf(), Qx(c.text), 0);
    EXPECT_EQ(testing::Utf8(chunk.text), c.firstChunk) << c.text;
  }
  // Four hundred letters hold no separator, so only the length limit can end the chunk. It takes
  // 300 bytes, and next is 300, where the remaining 100 bytes start.
  std::string longText(400, 'a');
  Chunk first = NextChunk(annotator_.Words(), annotator_.SegmenterOf(), longText, 0);
  EXPECT_EQ(first.text.size(), 300u);
  EXPECT_EQ(first.next, 300u);
}

// In QX this text is six bytes: two for each hanzi, one for the blank and one for the letter. The
// chunk ends after the blank, which leaves a last chunk of a single byte, the smallest that a
// wrong end condition could drop.
TEST_F(AnnotatorTest, TheLastByteOfATextIsAnnotatedToo) {
  PinyinText out;
  ASSERT_EQ(annotator_.AnnotatePinyin(Qx("中国 a"), out), 0);
  EXPECT_EQ(Utf16ToUtf8(annotator_.ToUtf16(out)), "zhōng guó  a");  // the blank segment is kept after the reading
}

}  // namespace
}  // namespace karavel::pinyin

namespace karavel::pinyin {
namespace {

// The dictionaries the build makes for the demo device.
class BuiltDictionariesTest : public ::testing::Test {
 public:
  // Public because ExpectSyllablesRight is a free function and calls it through a reference to the
  // fixture.
  std::string Pinyin(const char* line) { return Utf16ToUtf8(annotator_.MakePinyinLine(Utf8ToUtf16(line))); }

 protected:
  void SetUp() override {
    // KARAVEL_PINYIN_DATA must be defined by the build as the folder of the finished dictionaries.
    ASSERT_EQ(dictionaries_.OpenFolder(std::filesystem::path(KARAVEL_PINYIN_DATA)), kPinyinReady);
  }

  PinyinDictionaries dictionaries_;
  std::vector<std::uint8_t> qx2jp_ = BuiltQx2JpTable();
  PinyinAnnotator annotator_{dictionaries_, testing::GbTables(), testing::QxTables(), qx2jp_};
};

TEST_F(BuiltDictionariesTest, ReadCommonSentences) {
  // These sentences must match to the last character, blanks and punctuation included. The scored
  // tables further down forgive single misses, so a reading that may never go wrong belongs here.
  const std::pair<const char*, const char*> cases[] = {
      {"我们去银行换钱。", "wǒ men qù yín háng huàn qián 。"},
      {"你好！", "nǐ hǎo ！"},
      {"长城很长。", "cháng chéng hěn cháng 。"},
      {"我觉得不行。", "wǒ jué de bù xíng 。"},
      {"绿茶多少钱？", "lǜ chá duō shao qián ？"},
  };
  for (const auto& [line, pinyin] : cases) {
    EXPECT_EQ(Pinyin(line), pinyin) << line;
  }
}

// Splits at white space, so doubled blanks leave no empty entries. A mark with a blank before it
// counts as an entry of its own: "tā màn màn de zǒu le 。" gives seven.
std::vector<std::string> Syllables(const std::string& pinyin) {
  std::vector<std::string> out;
  std::istringstream words(pinyin);
  for (std::string w; words >> w;) out.push_back(w);
  return out;
}

// At least `perMille` of the expected syllables come out right, each in its place.
template <std::size_t N>
void ExpectSyllablesRight(BuiltDictionariesTest& test, const std::pair<const char*, const char*> (&cases)[N],
                          std::size_t perMille) {
  // The counts run over the whole table, not per line, so a long sentence weighs more than a
  // single word.
  std::size_t syllables = 0, right = 0;
  std::string wrong;
  for (const auto& [line, pinyin] : cases) {
    const std::string got = test.Pinyin(line);
    const std::vector<std::string> want = Syllables(pinyin), have = Syllables(got);
    syllables += want.size();
    // Compares by position, and the bound check counts a missing syllable as wrong. One syllable
    // too many or too few therefore spoils the rest of its line: "yī diǎn r ba" against "yī diǎnr
    // ba" scores one of three.
    for (std::size_t i = 0; i < want.size(); ++i) right += i < have.size() && have[i] == want[i];
    // Compares the full strings, so a line that differs only in its blanks is listed too, although
    // it costs no points. The list is printed only when the score is too low.
    if (got != pinyin) wrong += std::string(line) + ": " + got + " (expected " + pinyin + ")\n";
  }
  // Both sides are multiplied out to stay in whole numbers. With 400 syllables and 995 per mille,
  // right * 1000 must reach 398000, so 398 must be right and two may be wrong.
  EXPECT_GE(right * 1000, syllables * perMille) << right << " of " << syllables << " syllables right\n" << wrong;
}

// Everyday words and sentences whose characters have several readings; the expected readings are
// the standard ones (citation tones, neutral tones as the standard dictionaries mark them).
TEST_F(BuiltDictionariesTest, ReadPolyphonesAsTheirWordsDo) {
  // Many entries set readings of one character against each other, such as 还钱 huán and 还有时间 hái,
  // or 银行 háng and 行人 xíng. A change that simply prefers one reading gains on one entry and loses
  // on the other. Tones are not adapted to their neighbours: 很好 stays "hěn hǎo".
  const std::pair<const char*, const char*> cases[] = {
      {"当地", "dāng dì"}, {"目的地", "mù dì dì"},
      {"地下", "dì xià"}, {"地方", "dì fang"},
      {"慢慢地走", "màn màn de zǒu"}, {"他高兴地笑了", "tā gāo xìng de xiào le"},
      {"班长", "bān zhǎng"}, {"行长", "háng zhǎng"},
      {"校长", "xiào zhǎng"}, {"长城很长", "cháng chéng hěn cháng"},
      {"她长得很漂亮", "tā zhǎng de hěn piào liang"}, {"孩子长大了", "hái zi zhǎng dà le"},
      {"得到", "dé dào"}, {"我觉得很好", "wǒ jué de hěn hǎo"},
      {"他跑得很快", "tā pǎo de hěn kuài"}, {"你说得对", "nǐ shuō de duì"},
      {"取得", "qǔ dé"}, {"还钱", "huán qián"},
      {"我还没吃饭", "wǒ hái méi chī fàn"}, {"还有时间", "hái yǒu shí jiān"},
      {"请还给我", "qǐng huán gěi wǒ"}, {"睡不着", "shuì bù zháo"},
      {"他睡着了", "tā shuì zháo le"}, {"看着我", "kàn zhe wǒ"},
      {"着急", "zháo jí"}, {"等着", "děng zhe"},
      {"数数", "shǔ shù"}, {"数字", "shù zì"},
      {"要求", "yāo qiú"}, {"我要一杯茶", "wǒ yào yī bēi chá"},
      {"大夫", "dài fu"}, {"大家好", "dà jiā hǎo"},
      {"背包", "bēi bāo"}, {"后背", "hòu bèi"},
      {"看行李", "kān xíng li"}, {"看电影", "kàn diàn yǐng"},
      {"待一会", "dāi yī huì"}, {"等待", "děng dài"},
      {"银行", "yín háng"}, {"行人", "xíng rén"},
      {"不行", "bù xíng"}, {"一行人", "yī xíng rén"},
      {"重要", "zhòng yào"}, {"重新", "chóng xīn"},
      {"重庆", "chóng qìng"}, {"行李很重", "xíng li hěn zhòng"},
      {"爱好", "ài hào"}, {"好吃", "hǎo chī"},
      {"音乐", "yīn yuè"}, {"快乐", "kuài lè"},
      {"睡觉", "shuì jiào"}, {"觉得", "jué de"},
      {"了解", "liǎo jiě"}, {"我吃了", "wǒ chī le"},
      {"都是", "dōu shì"}, {"首都", "shǒu dū"},
      {"我们都去", "wǒ men dōu qù"}, {"便宜", "pián yi"},
      {"方便", "fāng biàn"}, {"顺便", "shùn biàn"},
      {"和平", "hé píng"}, {"暖和", "nuǎn huo"},
      {"我和你", "wǒ hé nǐ"}, {"差一点", "chà yī diǎn"},
      {"出差", "chū chāi"}, {"差别", "chā bié"},
      {"质量很差", "zhì liàng hěn chà"}, {"因为", "yīn wèi"},
      {"为什么", "wèi shén me"}, {"成为", "chéng wéi"},
      {"传真", "chuán zhēn"}, {"自传", "zì zhuàn"},
      {"种子", "zhǒng zi"}, {"种树", "zhòng shù"},
      {"一种", "yī zhǒng"}, {"空调", "kōng tiáo"},
      {"调查", "diào chá"}, {"发现", "fā xiàn"},
      {"头发", "tóu fa"}, {"理发", "lǐ fà"},
      {"干净", "gān jìng"}, {"干活", "gàn huó"},
      {"你在干什么", "nǐ zài gàn shén me"}, {"一只猫", "yī zhī māo"},
      {"只有", "zhǐ yǒu"}, {"我只要茶", "wǒ zhǐ yào chá"},
      {"教书", "jiāo shū"}, {"教室", "jiào shì"},
      {"请教", "qǐng jiào"}, {"他教我中文", "tā jiāo wǒ zhōng wén"},
      {"放假", "fàng jià"}, {"假的", "jiǎ de"},
      {"没空", "méi kòng"}, {"空气", "kōng qì"},
      {"相信", "xiāng xìn"}, {"照相", "zhào xiàng"},
      {"当然", "dāng rán"}, {"上当", "shàng dàng"},
      {"中国", "zhōng guó"}, {"中奖", "zhòng jiǎng"},
      {"一分钟", "yī fēn zhōng"}, {"部分", "bù fen"},
      {"数量", "shù liàng"}, {"量体温", "liáng tǐ wēn"},
      {"房间", "fáng jiān"}, {"时间", "shí jiān"},
      {"难过", "nán guò"}, {"困难", "kùn nan"},
      {"转车", "zhuǎn chē"}, {"转圈", "zhuàn quān"},
      {"多少", "duō shao"}, {"少年", "shào nián"},
      {"太少了", "tài shǎo le"}, {"没有", "méi yǒu"},
      {"几点", "jǐ diǎn"}, {"几乎", "jī hū"},
      {"应该", "yīng gāi"}, {"回应", "huí yìng"},
      {"到处", "dào chù"}, {"处理", "chǔ lǐ"},
      {"朝着", "cháo zhe"}, {"倒水", "dào shuǐ"},
      {"摔倒", "shuāi dǎo"}, {"将来", "jiāng lái"},
      {"切菜", "qiē cài"}, {"一切", "yī qiè"},
      {"我很累", "wǒ hěn lèi"}, {"积累", "jī lěi"},
      {"很薄", "hěn báo"}, {"流血", "liú xuè"},
      {"好像", "hǎo xiàng"}, {"曾经", "céng jīng"},
      {"收藏", "shōu cáng"}, {"西藏", "xī zàng"},
      {"称呼", "chēng hu"}, {"对称", "duì chèn"},
      {"冲澡", "chōng zǎo"}, {"效率", "xiào lǜ"},
      {"结果", "jié guǒ"}, {"结实", "jiē shi"},
      {"回答", "huí dá"}, {"答应", "dā ying"},
      {"更好", "gèng hǎo"}, {"更新", "gēng xīn"},
      {"下降", "xià jiàng"}, {"投降", "tóu xiáng"},
      {"露天", "lù tiān"}, {"露面", "lòu miàn"},
      {"降落", "jiàng luò"}, {"丢三落四", "diū sān là sì"},
      {"喝水", "hē shuǐ"}, {"高兴", "gāo xìng"},
      {"兴趣", "xìng qù"}, {"尽量", "jǐn liàng"},
      {"尽力", "jìn lì"}, {"省钱", "shěng qián"},
      {"散步", "sàn bù"}, {"目的", "mù dì"},
      {"的确", "dí què"}, {"我的", "wǒ de"},
      {"会议", "huì yì"}, {"会计", "kuài jì"},
      {"给你", "gěi nǐ"}, {"供给", "gōng jǐ"},
      {"参加", "cān jiā"}, {"人参", "rén shēn"},
      {"简单", "jiǎn dān"}, {"号码", "hào mǎ"},
      {"划船", "huá chuán"}, {"计划", "jì huà"},
      {"可恶", "kě wù"}, {"头晕", "tóu yūn"},
      {"晕车", "yùn chē"}, {"弹钢琴", "tán gāng qín"},
      {"子弹", "zǐ dàn"}, {"模样", "mú yàng"},
      {"模特", "mó tè"}, {"宿舍", "sù shè"},
      {"塞车", "sāi chē"}, {"挣钱", "zhèng qián"},
      {"舍得", "shě de"}, {"铺床", "pū chuáng"},
      {"店铺", "diàn pù"}, {"漂亮", "piào liang"},
      {"勉强", "miǎn qiǎng"}, {"强大", "qiáng dà"},
      {"歌曲", "gē qǔ"}, {"弯曲", "wān qū"},
      {"颜色", "yán sè"}, {"学校", "xué xiào"},
      {"校对", "jiào duì"}, {"正好", "zhèng hǎo"},
      {"正月", "zhēng yuè"}, {"吐痰", "tǔ tán"},
      {"呕吐", "ǒu tù"}, {"提供", "tí gōng"},
      {"上供", "shàng gòng"}, {"这里的东西很便宜", "zhè lǐ de dōng xi hěn pián yi"},
      {"我得走了", "wǒ děi zǒu le"}, {"长江很长", "cháng jiāng hěn cháng"},
      {"我们在当地住了三天", "wǒ men zài dāng dì zhù le sān tiān"}, {"银行几点开门", "yín háng jǐ diǎn kāi mén"},
      {"请帮我看一下行李", "qǐng bāng wǒ kàn yī xià xíng li"}, {"飞机降落了", "fēi jī jiàng luò le"},
      {"我想还这本书", "wǒ xiǎng huán zhè běn shū"}, {"这地方很好玩", "zhè dì fang hěn hǎo wán"},
      {"我的行李太重了", "wǒ de xíng li tài zhòng le"}, {"他是我们的班长", "tā shì wǒ men de bān zhǎng"},
      {"我们一共四个人", "wǒ men yī gòng sì ge rén"}, {"请给我一个袋子", "qǐng gěi wǒ yī ge dài zi"},
      {"售票处在几楼", "shòu piào chù zài jǐ lóu"}, {"到了请告诉我", "dào le qǐng gào su wǒ"},
      {"便宜一点吧", "pián yi yī diǎn ba"}, {"我打算在北京待三天", "wǒ dǎ suan zài běi jīng dāi sān tiān"},
      {"成都", "chéng dū"}, {"个人信息", "gè rén xìn xī"},
  };
  // At 995 per mille, each full 200 syllables in the table allow one miss, so adding or removing
  // entries also moves the number of misses allowed.
  ExpectSyllablesRight(*this, cases, 995);
}

// Sentences whose polyphones the neighbours decide: the function words (地 得 的 了 着 还 没 看 行
// 长 重 为 便 少 好 空 都), neutral tones of everyday words and erhua. The expected readings are
// CC-CEDICT's for each word of the sentence (citation tones; 一 and 不 unchanged).
TEST_F(BuiltDictionariesTest, ReadPolyphonesByTheirNeighbours) {
  // Here the same characters can need different readings by what surrounds them: 没收 is "méi shōu"
  // in 我没收到邮件 but "mò shōu" in 警察没收了他的刀. Erhua joins the syllable before it, so 一点儿 is the two
  // syllables "yī diǎnr"; a separate syllable for 儿 would shift the rest of the line and cost
  // those points too.
  const std::pair<const char*, const char*> cases[] = {
      {"他慢慢地走了。", "tā màn màn de zǒu le 。"},
      {"我们早早地起床了。", "wǒ men zǎo zǎo de qǐ chuáng le 。"},
      {"她高兴地说。", "tā gāo xìng de shuō 。"},
      {"请你认真地听。", "qǐng nǐ rèn zhēn de tīng 。"},
      {"地上很脏。", "dì shang hěn zāng 。"},
      {"他跑得快。", "tā pǎo de kuài 。"},
      {"今天热得多。", "jīn tiān rè de duō 。"},
      {"你得走了。", "nǐ děi zǒu le 。"},
      {"我们得去机场了。", "wǒ men děi qù jī chǎng le 。"},
      {"他得了第一名。", "tā dé le dì yī míng 。"},
      {"这是我的书。", "zhè shì wǒ de shū 。"},
      {"目的地在哪里？", "mù dì dì zài nǎ lǐ ？"},
      {"我吃完饭了。", "wǒ chī wán fàn le 。"},
      {"我了解这个问题。", "wǒ liǎo jiě zhè ge wèn tí 。"},
      {"他睡着了。", "tā shuì zháo le 。"},
      {"别着急。", "bié zháo jí 。"},
      {"他穿着一件大衣。", "tā chuān zhe yī jiàn dà yī 。"},
      {"我要还书。", "wǒ yào huán shū 。"},
      {"请把钱还给我。", "qǐng bǎ qián huán gěi wǒ 。"},
      {"他还在学校。", "tā hái zài xué xiào 。"},
      {"我还钱了。", "wǒ huán qián le 。"},
      {"我没收到邮件。", "wǒ méi shōu dào yóu jiàn 。"},
      {"警察没收了他的刀。", "jǐng chá mò shōu le tā de dāo 。"},
      {"我没有钱。", "wǒ méi yǒu qián 。"},
      {"请帮我看行李。", "qǐng bāng wǒ kān xíng li 。"},
      {"她在家看孩子。", "tā zài jiā kān hái zi 。"},
      {"我想看电影。", "wǒ xiǎng kàn diàn yǐng 。"},
      {"银行在前面。", "yín háng zài qián miàn 。"},
      {"这样不行。", "zhè yàng bù xíng 。"},
      {"他是行长。", "tā shì háng zhǎng 。"},
      {"这条路很长。", "zhè tiáo lù hěn cháng 。"},
      {"孩子长高了。", "hái zi zhǎng gāo le 。"},
      {"这个很重。", "zhè ge hěn zhòng 。"},
      {"请重新说一遍。", "qǐng chóng xīn shuō yī biàn 。"},
      {"为什么不去？", "wèi shén me bù qù ？"},
      {"他成为老师了。", "tā chéng wéi lǎo shī le 。"},
      {"这里的东西很便宜。", "zhè lǐ de dōng xi hěn pián yi 。"},
      {"交通很方便。", "jiāo tōng hěn fāng biàn 。"},
      {"随便坐。", "suí biàn zuò 。"},
      {"人太少了。", "rén tài shǎo le 。"},
      {"少年在踢球。", "shào nián zài tī qiú 。"},
      {"多少钱？", "duō shao qián ？"},
      {"我的爱好是游泳。", "wǒ de ài hào shì yóu yǒng 。"},
      {"这个菜很好吃。", "zhè ge cài hěn hǎo chī 。"},
      {"你有空吗？", "nǐ yǒu kòng ma ？"},
      {"空气很好。", "kōng qì hěn hǎo 。"},
      {"房间是空的。", "fáng jiān shì kōng de 。"},
      {"我们都去北京。", "wǒ men dōu qù běi jīng 。"},
      {"成都是一个大城市。", "chéng dū shì yī ge dà chéng shì 。"},
      {"我的妻子是老师。", "wǒ de qī zi shì lǎo shī 。"},
      {"王先生在吗？", "wáng xiān sheng zài ma ？"},
      {"他是我的朋友。", "tā shì wǒ de péng you 。"},
      {"我喜欢吃面条。", "wǒ xǐ huan chī miàn tiáo 。"},
      {"请告诉我。", "qǐng gào su wǒ 。"},
      {"我要买衣服。", "wǒ yào mǎi yī fu 。"},
      {"你什么时候来？", "nǐ shén me shí hou lái ？"},
      {"便宜一点儿吧。", "pián yi yī diǎnr ba 。"},
      {"回头发邮件给你。", "huí tóu fā yóu jiàn gěi nǐ 。"},
      {"他的头发很长。", "tā de tóu fa hěn cháng 。"},
      {"生活中的问题很多。", "shēng huó zhōng de wèn tí hěn duō 。"},
      {"他背着孩子走了。", "tā bēi zhe hái zi zǒu le 。"},
      {"我在这儿等你。", "wǒ zài zhèr děng nǐ 。"},
      {"你去哪儿？", "nǐ qù nǎr ？"},
      {"请等一会儿。", "qǐng děng yī huìr 。"},
      {"他唱得很好。", "tā chàng de hěn hǎo 。"},
      {"天气冷得很。", "tiān qì lěng de hěn 。"},
      {"我觉得很累。", "wǒ jué de hěn lèi 。"},
      {"东西南北", "dōng xī nán běi"},
      {"还有别的吗？", "hái yǒu bié de ma ？"},
      {"我们看一看。", "wǒ men kàn yī kàn 。"},
      {"为人民服务。", "wèi rén mín fú wù 。"},
      {"他长得很高。", "tā zhǎng de hěn gāo 。"},
      {"大夫说没事。", "dài fu shuō méi shì 。"},
      {"你真了不起。", "nǐ zhēn liǎo bu qǐ 。"},
      {"重庆很热。", "chóng qìng hěn rè 。"},
      {"教室在二楼。", "jiào shì zài èr lóu 。"},
      {"我得到了很多帮助。", "wǒ dé dào le hěn duō bāng zhù 。"},
      {"他好好地休息了。", "tā hǎo hǎo de xiū xi le 。"},
      {"我们的行李都到了。", "wǒ men de xíng li dōu dào le 。"},
      {"这本书还给图书馆。", "zhè běn shū huán gěi tú shū guǎn 。"},
      {"她跳舞跳得很好。", "tā tiào wǔ tiào de hěn hǎo 。"},
      {"我说得不好。", "wǒ shuō de bù hǎo 。"},
      {"他长大了。", "tā zhǎng dà le 。"},
      {"请把空调打开。", "qǐng bǎ kōng tiáo dǎ kāi 。"},
      {"这个地方很好玩。", "zhè ge dì fang hěn hǎo wán 。"},
      {"请看好你的孩子。", "qǐng kān hǎo nǐ de hái zi 。"},
      {"他为我们做饭。", "tā wèi wǒ men zuò fàn 。"},
      {"我们要重视安全。", "wǒ men yào zhòng shì ān quán 。"},
      {"他着急地问。", "tā zháo jí de wèn 。"},
      {"你得再等一下。", "nǐ děi zài děng yī xià 。"},
      {"我以为你走了。", "wǒ yǐ wéi nǐ zǒu le 。"},
      {"值得去看看。", "zhí de qù kàn kan 。"},
      {"我们都会说汉语。", "wǒ men dōu huì shuō hàn yǔ 。"},
      {"现在行吗？", "xiàn zài xíng ma ？"},
      {"出了事。", "chū le shì 。"},
      {"晚上好。", "wǎn shang hǎo 。"},
      {"你什么时候还我钱？", "nǐ shén me shí hou huán wǒ qián ？"},
      {"你还得付十块。", "nǐ hái děi fù shí kuài 。"},
      {"他慢慢儿地走。", "tā màn mànr de zǒu 。"},
      {"我们在这儿照个相吧。", "wǒ men zài zhèr zhào ge xiàng ba 。"},
      {"他种了很多花。", "tā zhòng le hěn duō huā 。"},
      {"这个问题难得很。", "zhè ge wèn tí nán de hěn 。"},
      {"把钱还了吧。", "bǎ qián huán le ba 。"},
      {"孩子长这么大了。", "hái zi zhǎng zhè me dà le 。"},
      {"以为孩子睡了。", "yǐ wéi hái zi shuì le 。"},
  };
  // Stricter than the word table: one miss for each full 500 entries, and the closing marks count
  // as entries.
  ExpectSyllablesRight(*this, cases, 998);
}

}  // namespace
}  // namespace karavel::pinyin
