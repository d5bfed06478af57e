#include "karavel/engine/pinyin/annotator.h"

#include "karavel/engine/pinyin/dictionary_files.h"
#include "karavel/engine/pinyin/segmenter.h"
#include "pinyin_fixture.h"

namespace karavel::pinyin {
namespace {

using testing::Qx;
using testing::TempFolder;

std::vector<std::uint8_t> BuiltQx2JpTable() {
  return engine::ReadTableFile(testing::ResourceFolder() / "CVDATA" / "QX2JP_TBL")
      .value_or(std::vector<std::uint8_t>{});
}

class AnnotatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::WriteDictionaries(folder_.Path(), {{"啊", "A0"},
                                                {"我们", "Wo3Men0"},
                                                {"去", "Qu4"},
                                                {"中", "Zhong1"},
                                                {"中国", "Zhong1Guo2"},
                                                {"和", "He4"},
                                                {"行", "Xing2"},
                                                {"银行", "Yin2Hang2"},
                                                {"绿", "Lv4"}});
    ASSERT_EQ(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
  }
  std::string Line(std::string_view utf8) {
    return Utf16ToUtf8(annotator_.MakePinyinLine(Utf8ToUtf16(utf8)));
  }
  TempFolder folder_;
  PinyinDictionaries dictionaries_;
  std::vector<std::uint8_t> qx2jp_ = BuiltQx2JpTable();
  PinyinAnnotator annotator_{dictionaries_, testing::GbTables(), testing::QxTables(), qx2jp_};
};

TEST_F(AnnotatorTest, MakesThePinyinLine) {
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

TEST_F(AnnotatorTest, ALineOfOnlySymbolsStaysAsItIs) {
  for (const char* line : {"!?", "。，！？", "（）【】", "...", "~"}) {
    EXPECT_EQ(Line(line), line);
  }
  PinyinText out;
  EXPECT_EQ(annotator_.AnnotatePinyin(Qx("。，！"), out), kNothingToAnnotate);
}

TEST_F(AnnotatorTest, CharactersWithoutAReadingAreShownInTheirJapaneseForm) {
  ASSERT_FALSE(qx2jp_.empty());
  EXPECT_EQ(Line("这"), "這");
  EXPECT_EQ(Line("后"), "後");
  EXPECT_EQ(Line("我们这"), "wǒ men 這");
  PinyinText out;
  ASSERT_EQ(annotator_.AnnotatePinyin(Qx("这"), out), 0);
  ASSERT_EQ(out.Pieces().size(), 1u);
  EXPECT_EQ(out.Pieces()[0].code, PinyinPiece::Code::ShiftJis);
  EXPECT_EQ(out.Pieces()[0].bytes, "\x94\x87");  // 這 in Shift-JIS
}

TEST_F(AnnotatorTest, WithoutTheJapaneseTableACharacterStaysChinese) {
  PinyinAnnotator bare{dictionaries_, testing::GbTables(), testing::QxTables(), {}};
  EXPECT_EQ(Utf16ToUtf8(bare.MakePinyinLine(u"这")), "这");
}

TEST_F(AnnotatorTest, MissingDictionariesKeepTheChineseText) {
  std::filesystem::remove(folder_.Path() / kReadingFile);
  ASSERT_EQ(dictionaries_.OpenFolder(folder_.Path()), kNoReadingDictionary);
  PinyinText out;
  EXPECT_EQ(annotator_.AnnotatePinyin(Qx("中国"), out), kNoReadingDictionary);
  EXPECT_TRUE(out.Empty());
  EXPECT_EQ(Line("我们去中国。"), "我们去中国。");
  dictionaries_.ClosePinyinDictionaries();
  EXPECT_EQ(annotator_.AnnotatePinyin(Qx("中国"), out), kPinyinNotOpened);
}

TEST_F(AnnotatorTest, AReadingFileCutWhileOpenStillGivesEveryReading) {
  // Cut while it is open (a card going bad): the files were read whole at open, so no word loses
  // its reading; a cut file is never opened again.
  std::filesystem::resize_file(folder_.Path() / kReadingFile, 4 * kReadingRecordSize);
  EXPECT_EQ(Line("我们去中国"), "wǒ men qù zhōng guó");
  EXPECT_NE(dictionaries_.OpenFolder(folder_.Path()), kPinyinReady);
}

TEST_F(AnnotatorTest, TheSimplifierRunsFirst) {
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
  const Case cases[] = {{"价格3.5元。好", "价格3.5元。"},
                        {"好. 好", "好."},
                        {"好 好", "好 "},
                        {"1,000元,好", "1,000元,"},
                        {"中\r\n国。", "中国。"},
                        {"中国(China) 好", "中国"},
                        {"(China)好", "(China)好"}};
  for (const Case& c : cases) {
    Chunk chunk = NextChunk(annotator_.Words(), annotator_.SegmenterOf(), Qx(c.text), 0);
    EXPECT_EQ(testing::Utf8(chunk.text), c.firstChunk) << c.text;
  }
  std::string longText(400, 'a');
  Chunk first = NextChunk(annotator_.Words(), annotator_.SegmenterOf(), longText, 0);
  EXPECT_EQ(first.text.size(), 300u);
  EXPECT_EQ(first.next, 300u);
}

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
TEST(BuiltDictionariesTest, ReadCommonSentences) {
  PinyinDictionaries dictionaries;
  ASSERT_EQ(dictionaries.OpenFolder(std::filesystem::path(KARAVEL_PINYIN_DATA)), kPinyinReady);
  std::vector<std::uint8_t> qx2jp = BuiltQx2JpTable();
  PinyinAnnotator annotator{dictionaries, testing::GbTables(), testing::QxTables(), qx2jp};
  const std::pair<const char*, const char*> cases[] = {
      {"我们去银行换钱。", "wǒ men qù yín háng huàn qián 。"},
      {"你好！", "nǐ hǎo ！"},
      {"长城很长。", "cháng chéng hěn cháng 。"},
      {"我觉得不行。", "wǒ jué de bù xíng 。"},
      {"绿茶多少钱？", "lǜ chá duō shao qián ？"},
  };
  for (const auto& [line, pinyin] : cases) {
    EXPECT_EQ(Utf16ToUtf8(annotator.MakePinyinLine(Utf8ToUtf16(line))), pinyin) << line;
  }
}

}  // namespace
}  // namespace karavel::pinyin
