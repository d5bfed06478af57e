// One natural sentence for each sense of a case particle that the transfer's case rules tell
// apart: from plain text through the real analyser over the demo data, the parser and the whole
// transfer with its expression rules. Each row names the phrase, the sense the parser must give
// it, and the Chinese a speaker would say (written by hand, not taken from the engine).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "checks.h"
#include "demo_analyser.h"
#include "fixture.h"
#include "karavel/morvandel/jpn_parse.h"
#include "karavel/morvandel/parser.h"
#include "karavel/rules/expressions.h"
#include "karavel/transfer/driver.h"

namespace karavel::morvandel {
namespace {

struct SenseRow {
  const char* sense;     // the value tag the parser writes, without its brackets
  const char* japanese;  // the sentence
  const char* phrase;    // the start of the phrase that carries the sense (its words run together)
  const char* chinese;   // the translation
};

// The value tag of the first phrase whose words, run together, begin with `phrase`; "" when the
// phrase has none, "(no phrase)" when no phrase begins so.
std::string ValueOfPhrase(const std::string& readable, const std::string& phrase) {
  static const std::regex value(R"(<(NO|GA|WO|NI|DE|HE|KR|MADE|YR|TO|WA)([0-9A-D]*)>\s*$)");
  std::vector<std::string> lines = testing::Lines(readable);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i][0] != '*') continue;
    std::string words;
    for (std::size_t k = i + 1; k < lines.size() && lines[k][0] == '!'; ++k) {
      std::string w = lines[k].substr(2);
      while (!w.empty() && (w.back() == '\n' || w.back() == ' ')) w.pop_back();
      words += w;
    }
    if (words.rfind(phrase, 0) != 0) continue;
    std::smatch m;
    return std::regex_search(lines[i], m, value) ? m[1].str() + m[2].str() : std::string();
  }
  return "(no phrase)";
}

class CaseSenses : public ::testing::Test {
 protected:
  void SetUp() override {
    transfer::InstalledPhases().expressions = rules::RunExpressionRules;
    ASSERT_TRUE(analyser_.ready());
  }
  void TearDown() override { transfer::InstalledPhases().expressions = nullptr; }

  void Check(const SenseRow& row) {
    testing::Parsed p;
    p.morph = analyser_.Morph(row.japanese) + "E\n";
    p.result = ParseMorphemeText(p.morph, p.buffer);
    ASSERT_EQ(p.result, kParseOk) << row.japanese;
    std::string readable = testing::Readable(p.buffer, p.morph);
    if (std::getenv("KARAVEL_SHOW_PARSE") != nullptr) std::printf("%s\n%s\n", row.japanese, readable.c_str());
    // Compared as text so that a failure shows the Chinese readably.
    std::string sense = ValueOfPhrase(readable, row.phrase);
    EXPECT_TRUE(sense == row.sense) << row.japanese << ": sense " << sense << ", expected " << row.sense;
    std::string chinese = testing::TransferredChinese(p);
    EXPECT_TRUE(chinese == row.chinese) << row.japanese << ": " << chinese << ", expected " << row.chinese;
  }

  karavel::testing::DemoAnalyser analyser_;
};

// Every sense that the case rules read: に (NI), で (DE), を (WO), へ (HE), から (KR), より (YR),
// と (TO) and の (NO).
const SenseRow kSenses[] = {
    // に
    {"NI1", "九時に出発します。", "九時に", "九点出发。"},
    {"NI2", "このホテルに泊まります。", "ホテルに", "住在这家酒店。"},
    {"NI3", "日本に送ってください。", "日本に", "请寄到日本。"},
    {"NI4", "先生に謝りました。", "先生に", "向老师道歉了。"},
    {"NI5", "友達に写真を見せました。", "友達に", "给朋友看了照片。"},
    {"NI6", "一日に三回食べます。", "一日に", "一天吃三次。"},
    {"NI6", "年に一回日本に帰ります。", "年に", "每年回日本一次。"},
    {"NI6", "月に二回ジムに行きます。", "月に", "每个月去健身房两次。"},
    {"NI7", "田中さんを代表に選びました。", "代表に", "选了田中先生为代表。"},
    {"NI8", "仕事に疲れました。", "仕事に", "由于工作累了。"},
    {"NI10", "明日友達に会います。", "友達に", "明天见朋友。"},
    {"NI10", "先生に二回会いました。", "先生に", "见了老师两次。"},
    {"NI11", "財布を泥棒に盗まれました。", "泥棒に", "钱包被小偷偷了。"},
    {"NI15", "バスに乗ります。", "バスに", "坐公共汽车。"},
    {"NI16", "ご一緒にどうですか。", "ご一緒に", "一起怎么样？"},
    {"NI98", "買い物に行きます。", "買い物に", "去买东西。"},
    {"NI99", "駅に行きます。", "駅に", "去车站。"},
    // で
    {"DE1", "駅で待っています。", "駅で", "在车站等。"},
    {"DE2", "タクシーで行きます。", "タクシーで", "坐出租车去。"},
    {"DE3", "一時間で着きます。", "一時間で", "一个小时到。"},
    {"DE4", "自分でやります。", "自分で", "自己做。"},
    {"DE5", "渋滞で遅れました。", "渋滞で", "由于堵车迟到了。"},
    {"DE6", "雨で電車が遅れました。", "雨で", "因雨电车晚点了。"},
    {"DE7", "仕事で遅れました。", "仕事で", "因为工作迟到了。"},
    {"DE8", "電話で予約しました。", "電話で", "通过电话预订了。"},
    {"DE9", "試合でけがをしました。", "試合で", "在比赛中受伤了。"},
    {"DEA", "テレビで見ました。", "テレビで", "在电视上看了。"},
    {"DEB", "お風呂で転びました。", "お風呂で", "在浴室里摔倒了。"},
    {"DEC", "日本円で払えますか。", "日本円で", "能付日元吗？"},
    {"DED", "階段で避難してください。", "階段で", "请走楼梯避难。"},
    // を, へ
    {"WO1", "水をください。", "水を", "请给我水。"},
    {"WO2", "この橋を渡ってください。", "橋を", "请过这座桥。"},
    {"WO3", "週末を北京で過ごしました。", "週末を", "周末在北京度过了。"},
    {"HE1", "上海へ行きます。", "上海へ", "去上海。"},
    {"HE2", "出口へ歩きます。", "出口へ", "走向出口。"},
    // から, より
    {"KR1", "どこから来ましたか。", "どこから", "从哪里来的？"},
    {"KR2", "友達から借りました。", "友達から", "从朋友那里借了。"},
    {"KR3", "私から連絡します。", "私から", "由我联系。"},
    {"KR5", "メニューから選んでください。", "メニューから", "请从菜单中选。"},
    {"KR6", "会議は十時から始まります。", "十時から", "会议从十点开始。"},
    {"YR1", "十時より開始します。", "十時より", "从十点开始。"},
    {"YR2", "今日は昨日より寒いです。", "昨日より", "今天比昨天冷。"},
    {"YR2", "思ったより高かった。", "思ったより", "比想象的贵。"},
    {"YR3", "事故により電車が遅れています。", "事故により", "由于事故电车晚点了。"},
    // と, の
    {"TO1", "友達と行きます。", "友達と", "跟朋友去。"},
    {"TO2", "明日来ると言いました。", "来ると", "说明天来。"},
    {"TO2", "明日休むと上司に伝えました。", "休むと", "告诉了上司明天休息。"},
    {"TO2", "来週帰ると両親に話しました。", "帰ると", "跟父母说了下个星期回去。"},
    {"TO1", "友達と話しました。", "友達と", "跟朋友聊了天。"},
    {"TO3", "「ありがとう」と言いました。", "「ありがとう」と", "说了“谢谢”。"},
    {"TO4", "これはあれと同じです。", "あれと", "这个和那个一样。"},
    {"TO5", "パンと牛乳をください。", "パンと", "请给我面包和牛奶。"},
    {"TO6", "駅に着くと電話します。", "着くと", "到车站就打电话。"},
    {"NO1", "これは私の荷物です。", "私の", "这是我的行李。"},
    {"NO2", "私の好きな料理は寿司です。", "私の", "我喜欢的菜是寿司。"},
};

TEST_F(CaseSenses, EachSenseFromItsSentence) {
  for (const SenseRow& row : kSenses) Check(row);
}

// The table holds every sense the transfer's case rules tell apart.
TEST_F(CaseSenses, TheTableCoversEverySenseTheRulesRead) {
  std::set<std::string> covered;
  for (const SenseRow& row : kSenses) covered.insert(row.sense);
  for (const char* sense : {"NI1", "NI2", "NI3", "NI4", "NI5", "NI6", "NI7", "NI8", "NI10", "NI11", "NI15", "NI16",
                            "NI98", "NI99", "DE1", "DE2", "DE3", "DE4", "DE5", "DE6", "DE7", "DE8", "DE9", "DEA",
                            "DEB", "DEC", "DED", "WO1", "WO2", "WO3", "HE1", "HE2", "KR1", "KR3", "KR5", "KR6", "YR1",
                            "YR2", "YR3", "TO1", "TO2", "TO3", "TO4", "TO5", "TO6", "NO1", "NO2"}) {
    EXPECT_TRUE(covered.count(sense)) << sense;
  }
}

}  // namespace
}  // namespace karavel::morvandel
