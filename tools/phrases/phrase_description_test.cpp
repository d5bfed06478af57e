/*
 * Feeds small descriptions, held as strings, to BuildPhraseData and compares either the UTF-16
 * files or the error texts that come back. Build supplies valid nouns, dishes and memo by default,
 * so that a test of phrases sees the faults of its phrase text alone. One test fixes the output
 * layout, one goes through faulty phrase texts, and the last puts a fault into each of the other
 * three sources.
 */
#include "phrase_description.h"

#include <gtest/gtest.h>

#include "karavel/phrasebook/data_format.h"

namespace karavel::phrasebook::builder {
namespace {

// The tests lean on what this list holds and lacks: noun=北京 and "+ （都市名）" find their match here,
// while noun=上海 and （空港名） must fail.
const std::string kNouns = "@ 都市名 > 華北\n北京 | 北京 | 北京 | Běijīng\n";
const std::string kDishes = "@ 点心\n餃子 | 饺子 | 餃子 | jiǎozi | 水餃子。 | Cu_jiaozi.gif\n";
const std::string kMemo = "J: ここに書いてください\nS: 请写在这里\nT: 請寫在這裡\nP: Qǐng xiě zài zhèlǐ\n";

BuildResult Build(const std::string& phrases, const std::string& nouns = kNouns) {
  return BuildPhraseData(Sources{phrases, nouns, kDishes, kMemo});
}

TEST(PhraseBuilder, WritesTheExactFormats) {
  BuildResult result = Build(
      "@ 1空港 > ・入国\n"
      "<（都市名）>に行きます。 | 我去（）。 | 我去（）。 | Wǒ qù （）. | freq fav=1 noun=北京\n"
      "<観光>です。 | 是来（旅游）的。 | 是來（旅遊）的。 | Shì lái （lǚyóu） de.\n"
      "+ 仕事 | 工作 | 工作 | gōngzuò\n"
      "+ （都市名）\n");
  ASSERT_TRUE(result.errors.empty()) << result.errors.front();
  // All four level columns are written, so a category of two levels leaves two blank ones before
  // the Japanese. The three numbers are 1 for the phrase with freq, fav=1 and noun=北京, and -1 for
  // the one without flags. A placeholder alternative has （SKIP） in its Chinese and pinyin columns,
  // and no line break follows --END--.
  EXPECT_EQ(result.files.phrasesSimplified,
            u"1空港\t・入国\t\t\t<（都市名）>に行きます。\t我去（）。\tWǒ qù （）.\t1\t1\t1\n"
            u"1空港\t・入国\t\t\t<観光>です。\t是来（旅游）的。\tShì lái （lǚyóu） de.\t-1\t-1\t-1"
            u"\t仕事\t工作\tgōngzuò\t（都市名）\t（SKIP）\t（SKIP）\n--END--");
  EXPECT_NE(result.files.phrasesTraditional.find(u"是來（旅遊）的。"), std::u16string::npos);
  EXPECT_EQ(result.files.properNouns, u"都市名\t華北\t\t\t北京\t北京\t北京\tBěijīng\n");
  // Dishes have three level columns where phrases and nouns have four.
  EXPECT_EQ(result.files.dishes, u"点心\t\t\t餃子\t饺子\t餃子\tjiǎozi\t水餃子。\tCu_jiaozi.gif\n");
  EXPECT_EQ(result.files.memoSimplified, u"\uFEFFここに書いてください\n请写在这里\nQǐng xiě zài zhèlǐ\n");
  // The byte order mark, ten Japanese characters and a line break take positions 0 to 11, so the
  // Chinese line starts at 12.
  EXPECT_EQ(result.files.memoTraditional.substr(12, 5), u"請寫在這裡");
}

TEST(PhraseBuilder, RejectsWhatTheLoaderCannotTakeBack) {
  const std::string category = "@ 1a > ・b\n";
  // Each text is paired with a fragment of the error that must be reported first.
  const std::pair<std::string, std::string> cases[] = {
      {"はい | 是 | 是 | Shì\n", "entry before any category"},
      {category + " | 是 | 是 | Shì\n", "a phrase needs"},
      {category + "<一>と<二> | 是（一） | 是（一） | Shì （yī）\n", "one slot"},
      {category + "<一> | 是（一）（二） | 是（一） | Shì （yī）\n", "one slot"},
      {category + "<一> | 是一 | 是（一） | Shì （yī）\n", "all have a slot or none"},
      {category + "<（都市名）> | 去（北京） | 去（） | Qù （）\n", "pairs with"},
      {category + "<北京> | 去（） | 去（） | Qù （）\n", "empty Chinese or pinyin slot"},
      {category + "<北京> | 去（北京） | 去（北京） | Qù （Běijīng）\n+ 上海 | 上海 | | Shànghǎi\n", "an alternative needs"},
      {category + "<北京> | 去（北京） | 去（北京） | Qù （Běijīng）\n+ （都市名） | x | x | x\n", "stands alone"},
      {category + "<北京> | 去（北京） | 去（北京） | Qù （Běijīng）\n+ （空港名）\n", "no proper-noun list"},
      {category + "<北京> | 去（北京） | 去（北京） | Qù （Běijīng）\n+ 北京 | 北京 | 北京 | Běijīng\n", "twice"},
      {category + "はい | 是 | 是 | Shì | noun=上海\n", "no proper noun"},
      {category + "はい | 是 | 是 | Shì | fav=2\n", "favourite positions"},
      {category + "はい | 是 | 是 | Shì | often\n", "unknown flag"},
      {category + "はい | 是 | 是 | Shì\n@ 2c\nいいえ | 不是 | 不是 | Bú shì\n" + category + "ええ | 对 | 對 | Duì\n",
       "two places"},
      {category + std::string(200 * 3, 'a') + " | 是 | 是 | Shì\n", "longer than 199"},
      {"@ 1a > b > c > d > e\nはい | 是 | 是 | Shì\n", "more than 4 levels"},
  };
  for (const auto& [phrases, message] : cases) {
    BuildResult result = Build(phrases);
    // front() below needs an error to exist, so a text that is accepted ends the test here and is
    // printed.
    ASSERT_FALSE(result.errors.empty()) << phrases;
    EXPECT_NE(result.errors.front().find(message), std::string::npos) << result.errors.front();
  }
}

TEST(PhraseBuilder, ChecksTheOtherFiles) {
  // The noun lacks a column, the dish its description, and the memo its S, T and P lines; the
  // phrases are valid and add no error.
  BuildResult result = BuildPhraseData(Sources{"@ 1a\nはい | 是 | 是 | Shì\n", "@ 都市名\n北京 | 北京 | Běijīng\n",
                                               "@ 点心\n餃子 | 饺子 | 餃子 | jiǎozi\n", "J: はい\n"});
  // Three errors show that a fault in one source does not keep the others from being checked.
  ASSERT_EQ(result.errors.size(), 3u);
  EXPECT_NE(result.errors[0].find("nouns.txt:2"), std::string::npos);
  EXPECT_NE(result.errors[1].find("dishes.txt:2"), std::string::npos);
  EXPECT_NE(result.errors[2].find("memo.txt"), std::string::npos);
}

}  // namespace
}  // namespace karavel::phrasebook::builder
