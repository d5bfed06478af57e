// The fixed word lists of the pinyin segmentation and annotation, written as UTF-8.
#include "karavel/engine/pinyin/segmentation_words.h"

#include "karavel/engine/qx_code.h"
#include "karavel/platform/bounded_field.h"
#include "karavel/platform/codepage.h"


namespace karavel::pinyin {
namespace {

// Calls `found` with each entry of a bar list, split between whole characters (a bar can be the
// trail byte of a two-byte character), until it returns true; tells whether one did. No entry is
// copied: the lists are walked for every word the annotator looks at.
template <typename Found>
bool AnyEntry(std::string_view list, Found found) {
  std::size_t start = std::string_view::npos;
  for (std::size_t pos = 0; pos < list.size();) {
    unsigned char byte = static_cast<unsigned char>(list[pos]);
    if (byte == '|') {
      if (start != std::string_view::npos && pos > start && found(list.substr(start, pos - start))) return true;
      start = pos + 1;
      ++pos;
      continue;
    }
    pos += IsDoubleByteLead(ByteCode::Qx, byte) && pos + 1 < list.size() ? 2 : 1;
  }
  return false;
}

}  // namespace

bool InBarSet(std::string_view list, std::string_view text) {
  if (text.empty() || text.size() > 28) return false;
  if (list.find(text) == std::string_view::npos) return false;  // most texts are in no list
  return AnyEntry(list, [text](std::string_view entry) { return entry == text; });
}

bool InPairSet(std::string_view list, std::string_view first, std::string_view second) {
  return AnyEntry(list, [first, second](std::string_view entry) {
    return entry.size() == first.size() + 1 + second.size() && entry.starts_with(first) &&
           entry[first.size()] == ' ' && entry.ends_with(second);
  });
}

std::string_view LookupBarMap(std::string_view list, std::string_view key) {
  std::string_view value;
  if (list.find(key) == std::string_view::npos) return value;
  AnyEntry(list, [key, &value](std::string_view entry) {
    if (entry.size() <= key.size() || !entry.starts_with(key) || entry[key.size()] != ' ') return false;
    value = entry.substr(key.size() + 1);
    return true;
  });
  return value;
}

SegmentationWords MakeSegmentationWords(const engine::GbUnicodeTables& tables) {
  auto qx = [&tables](std::string_view utf8) { return engine::Utf8ToQx(tables, utf8); };
  SegmentationWords w;
  w.runPunctuation = qx("|，|。|．|、|；|：|？|！|…|　|");
  w.wordPunctuation = qx("|，|。|．|、|；|：|？|！|…|—|～|·|“|”|‘|’|（|）|《|》|【|】"
                         "|,|;|!|:|?|(|)|{|}|[|]|<|>|");
  w.numerals = qx("|0|1|2|3|4|5|6|7|8|9|０|１|２|３|４|５|６|７|８|９"
                  "|廿|一|二|三|四|五|六|七|八|九|十|百|千|万|亿|零|两"
                  "|壹|贰|叁|肆|伍|陆|柒|捌|玖|拾|佰|仟|半|几|");
  w.widePoint = qx("．");
  w.wideComma = qx("，");
  w.wideColon = qx("：");
  w.digits = qx("|0|1|2|3|4|5|6|7|8|9|０|１|２|３|４|５|６|７|８|９|零|两|");
  w.oneCharFirst = qx(
      "|的|了|着|过|们|吗|呢|吧|啊|呀|哇|哦|嘛|啦|在|是|有|和|与|及|或|而|但|就|都|也|还|又|才"
      "|很|太|最|更|再|不|没|别|被|把|给|让|对|向|从|到|为|于|以|等|个|些|每|各|其|此|这|那|它"
      "|他|她|我|你|您|谁|啥|几|多|少|点|次|回|遍|件|位|条|张|本|双|块|元|角|分|岁|号|月|日|天"
      "|年|时|里|上|下|中|内|外|前|后|左|右|边|头|家|人|者|性|化|员|长|子|儿|地|得|所|之|跟|同"
      "|比|离|替|将|使|叫|请|要|会|能|可|想|该|应|敢|肯|愿|已|曾|正|刚|总|共|来|去|说|看|做|走"
      "|吃|喝|买|卖|坐|住|用|找|听|写|读|开|");
  w.oneCharSecond = qx("|把|被|在|从|向|对|给|和|与|跟|同|比|让|叫|将|使|往|朝|为|由|自|以|");
  w.twoChar = qx("|我们|你们|他们|什么|怎么|这个|那个|可以|没有|已经|因为|所以|但是|如果|现在"
                 "|时候|知道|觉得|");
  w.threeChar[0] = qx("|为什么|怎么样|不客气|对不起|没关系|洗手间|火车站|");
  w.threeChar[1] = qx("|出租车|飞机场|办公室|图书馆|留学生|服务员|电影院|");
  w.threeChar[2] = qx("|博物馆|动物园|人民币|美术馆|");
  w.tieASecond = qx("|的|");
  w.tieAPairs = qx("|马上 来|一起 来|已经 过|中国 人|日本 人|美国 人|不会 说|现在 家|");
  w.tieAFirst = qx("|我们|你们|他们|她们|咱们|大家|自己|这里|");
  w.tieAFurtherFirst = qx("|这个|那个|哪个|什么|怎么|");
  w.tieAFurtherSecond = qx("|了|吗|呢|吧|们|着|过|地|");
  w.tieBFirst = qx("|把|被|");
  w.tieBPairs = qx("|和 服装|为 人民|对 面包|在 家里|从 小学|把 手机|");
  w.neighbourStop = qx("的");
  w.neighbourRightAlso = qx("了");
  w.backwardSpan = qx("和尚未");
  w.forwardSpans = qx("|马上来|一起来|");
  w.forwardSpanPart = qx("看过");
  w.codeKEnding = qx("的");
  w.codeAFirstWord = qx("可以");
  w.openBracket = qx("（");
  w.closeBracket = qx("）");
  w.firstHanzi = qx("啊");
  w.fixedReadings = qx("|和 He2|奇 Qi2|区 Qu1|呢 Ne0|");
  // Simplified characters that exist in Japanese with another meaning: rendered by the
  // Japanese character a reader expects instead.
  const char* overrides[][2] = {{"后", "後"}, {"里", "裏"}, {"干", "乾"}, {"叶", "葉"},
                                {"云", "雲"}, {"斗", "闘"}, {"广", "広"}, {"厂", "廠"},
                                {"几", "幾"}, {"丑", "醜"}, {"冲", "衝"}, {"准", "準"}};
  w.jpOverrides = "|";
  for (const auto& [chinese, japanese] : overrides) {
    w.jpOverrides += qx(chinese) + " " + FromUtf16(CodePage::ShiftJis, Utf8ToUtf16(japanese)) + "|";
  }
  return w;
}

}  // namespace karavel::pinyin
