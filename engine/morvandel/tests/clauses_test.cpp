// Sentences of two clauses, or of a clause inside another, from plain text through the real
// analyser over the demo data, the parser and the whole transfer with its expression rules, as the
// engine runs them. One table per way of joining clauses; the Chinese of each row is written by
// hand (the translations a speaker accepts, separated by " | "), not taken from the engine.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

struct Row {
  const char* japanese;
  const char* chinese;  // accepted translations, separated by " | "
};

bool Accepted(const std::string& chinese, const std::string& accepted) {
  std::size_t start = 0;
  while (start <= accepted.size()) {
    std::size_t end = accepted.find(" | ", start);
    if (end == std::string::npos) end = accepted.size();
    if (accepted.compare(start, end - start, chinese) == 0) return true;
    start = end + 3;
  }
  return false;
}

class Clauses : public ::testing::Test {
 protected:
  void SetUp() override {
    transfer::InstalledPhases().expressions = rules::RunExpressionRules;
    ASSERT_TRUE(analyser_.ready());
  }
  void TearDown() override { transfer::InstalledPhases().expressions = nullptr; }

  std::string Translate(const char* japanese) {
    testing::Parsed p;
    p.morph = analyser_.Morph(japanese) + "E\n";
    p.result = ParseMorphemeText(p.morph, p.buffer);
    if (p.result != kParseOk) return "(no parse)";
    if (std::getenv("KARAVEL_SHOW_PARSE") != nullptr) {
      std::printf("%s\n%s\n", japanese, testing::Readable(p.buffer, p.morph).c_str());
    }
    return testing::TransferredChinese(p);
  }

  void ExpectRows(const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      std::string chinese = Translate(row.japanese);
      EXPECT_TRUE(Accepted(chinese, row.chinese)) << row.japanese << ": " << chinese << ", expected " << row.chinese;
    }
  }

  karavel::testing::DemoAnalyser analyser_;
};

// ～んです / ～のです explains: no 是…的, and before a question or a request, or alone at the end,
// its が / けど only sets the scene (no "but").
TEST_F(Clauses, AnExplanationSetsTheScene) {
  ExpectRows({
      {"財布をなくしたんですが、どうすればいいですか。", "钱包丢了，怎么办才好？"},
      {"切符を買いたいんですけど、手伝ってください。", "我想买票，请帮帮我。"},
      {"荷物を預けたいのですが。", "想寄存行李。"},
      {"頭が痛いのです。", "头疼。"},
      {"いつ来たんですか。", "什么时候来的？"},
      // The ん of the polite negative is no explanation.
      {"夜眠れませんでした。", "晚上没睡着。"},
      {"予約しませんでした。", "没预订。"},
  });
}

// だけでなく joins its clause to the predicate after it, as any continuative does; it describes no
// noun after it, and the first of the two is set apart by a comma.
TEST_F(Clauses, NotOnlyHangsOnThePredicate) {
  ExpectRows({
      {"英語だけでなく中国語も話せる。", "不单单是英语，也会说汉语。 | 不仅会说英语，也会说汉语。 | 不但会说英语，还会说汉语。"},
      {"京都だけでなく大阪にも行きました。", "不单单是京都，也去了大阪。 | 不仅去了京都，也去了大阪。"},
      {"子供だけでなく大人も楽しめます。", "不单单是孩子，大人也能享受。 | 不仅孩子，大人也能享受。"},
      {"この店は安いだけでなく料理もおいしいです。", "这家店不单单便宜，菜也很好吃。 | 这家店不仅便宜，菜也很好吃。"},
      // A negation's なく before a verb of change is still the verb's.
      {"バスが来なくなりました。", "公共汽车不来了。"},
  });
}

// The の of a question inside (来るのか, 降りればいいのか) stays in its predicate's phrase, so the
// question is the object of the verb of knowing or telling, as with a bare か.
TEST_F(Clauses, TheNoOfAQuestionInsideStaysWithItsPredicate) {
  ExpectRows({
      {"彼が何時に来るのか知っていますか。", "知道他几点来吗？ | 你知道他几点来吗？"},
      {"いつ帰ってくるのか聞いてください。", "请问什么时候回来。 | 请问他什么时候回来。"},
      {"何を言っているのかわかりません。", "不知道说什么。 | 不知道在说什么。"},
  });
}

// A question closed by か or かどうか inside a verb of knowing, asking or telling is that verb's
// object, after it; a question word inside it asks nothing of the hearer, so a question still takes 吗.
TEST_F(Clauses, AQuestionInsideIsTheObjectOfItsVerb) {
  ExpectRows({
      {"会議が何時に終わるか知っていますか。", "知道会议几点结束吗？"},
      {"彼がいつ来るか知りません。", "不知道他什么时候来。"},
      {"誰が来るか分かりません。", "不知道谁来。"},
      {"どの駅で降りるか教えてください。", "请告诉我在哪个车站下车。"},
      {"どこで切符を買うか教えてください。", "请告诉我在哪里买票。"},
      {"部屋が空いているかどうか聞いてください。", "请问房间是不是空着。 | 请问一下房间是不是空着。 | 请问一下房间有没有空。"},
      {"この電車が京都に止まるかどうか分かりません。", "不知道这趟火车在京都停不停。 | 不知道这趟电车在京都停不停。"},
  });
}

// A reason given with ので or から after a predicate: after a topic of the main clause the reason
// follows it and 所以 opens the rest; before a request or a question no word is needed; から after
// a て-form says "after", not "because".
TEST_F(Clauses, AReasonAfterATopicOrBeforeARequest) {
  ExpectRows({
      {"財布は家にあるので大丈夫です。", "钱包在家，所以没事。 | 钱包在家里，所以没事。"},
      {"この店は安いから、よく来ます。", "这家店很便宜，所以经常来。 | 这家商店很便宜，所以经常来。"},
      {"彼は忙しいので来ません。", "他很忙，所以不来。"},
      {"窓が開かないので、見てください。", "窗户打不开，请看一下。"},
      {"ご飯を食べてから行きます。", "吃饭之后去。 | 吃米饭之后去。"},
  });
}

// A person with が before a quality of things and its noun (おいしい店) is the subject of the
// predicate that noun belongs to; before a quality a person feels (好きな) or a time (小さいとき) the
// person stays the quality's own.
TEST_F(Clauses, APersonBeforeAThingsQualityActsInTheMainClause) {
  ExpectRows({
      {"東京に住んでいる友達がおいしいラーメン屋を教えてくれた。",
       "住在东京的朋友告诉了我好吃的拉面馆。 | 住在东京的朋友告诉了我一家好吃的拉面馆。"},
      {"友達が安いホテルを教えてくれました。", "朋友告诉了我便宜的酒店。 | 朋友给我介绍了便宜的酒店。"},
      {"母が新しい服を買ってくれた。", "妈妈给我买了新衣服。 | 母亲给我买了新衣服。"},
      {"彼女がきれいな写真を撮りました。", "她拍了漂亮的照片。"},
      {"彼が好きな料理はカレーです。", "他喜欢的菜是咖喱。"},
      {"子供が小さいとき、よく公園に行きました。", "孩子小的时候，经常去公园。 | 孩子小的时候，经常去了公园。"},
  });
}

// A condition before a quality that says how the act is done (安く泊まれる, 静かに過ごせる) is the
// act's condition: 就 and the ability stand before the manner, and いい before a noun describes it.
TEST_F(Clauses, AConditionBelongsToTheActAfterItsManner) {
  ExpectRows({
      {"予約すれば、安く泊まることができます。", "如果预订，就能便宜地住。 | 如果预订，就可以便宜地住。"},
      {"早く予約すれば、安く泊まれます。", "如果早点预订，就能便宜地住。 | 如果早点预订，就可以便宜地住。"},
      {"雨が降れば、静かに過ごせます。", "如果下雨，就能安静地过。 | 如果下雨，就可以安静地过。 | 如果下雨，就能安静地度过。"},
      {"早く行けば、いい席に座ることができます。", "如果早点去，就能坐在好座位上。 | 如果早点去，就能坐到好座位。"},
      {"ここで待てばいいです。", "在这里等就行了。 | 在这里等就可以了。"},
  });
}

}  // namespace
}  // namespace karavel::morvandel
