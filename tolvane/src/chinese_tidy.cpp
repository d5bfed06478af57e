// The last look at a line of Chinese: Japanese script and ASCII punctuation the rules left in it.
#include "karavel/tolvane/chinese_tidy.h"

#include <algorithm>
#include <cstddef>

namespace karavel::tolvane {
namespace {

// The characters Chinese writes a foreign name with, by the sound of the katakana: a syllable with
// its small ャ, ュ, ョ or small vowel, a syllable closed by ン, and single letters. Longest first
// is not needed: the reader tries the longer spellings before the shorter.
struct Spelling {
  std::u16string_view kana;
  std::u16string_view chinese;
};
constexpr Spelling kSpellings[] = {
    // single letters
    {u"ア", u"阿"}, {u"イ", u"伊"}, {u"ウ", u"乌"}, {u"エ", u"埃"}, {u"オ", u"奥"},
    {u"カ", u"卡"}, {u"キ", u"基"}, {u"ク", u"库"}, {u"ケ", u"克"}, {u"コ", u"科"},
    {u"ガ", u"加"}, {u"ギ", u"吉"}, {u"グ", u"古"}, {u"ゲ", u"格"}, {u"ゴ", u"戈"},
    {u"サ", u"萨"}, {u"シ", u"西"}, {u"ス", u"斯"}, {u"セ", u"塞"}, {u"ソ", u"索"},
    {u"ザ", u"扎"}, {u"ジ", u"吉"}, {u"ズ", u"兹"}, {u"ゼ", u"泽"}, {u"ゾ", u"佐"},
    {u"タ", u"塔"}, {u"チ", u"奇"}, {u"ツ", u"茨"}, {u"テ", u"特"}, {u"ト", u"托"},
    {u"ダ", u"达"}, {u"ヂ", u"吉"}, {u"ヅ", u"兹"}, {u"デ", u"德"}, {u"ド", u"多"},
    {u"ナ", u"纳"}, {u"ニ", u"尼"}, {u"ヌ", u"努"}, {u"ネ", u"内"}, {u"ノ", u"诺"},
    {u"ハ", u"哈"}, {u"ヒ", u"希"}, {u"フ", u"弗"}, {u"ヘ", u"赫"}, {u"ホ", u"霍"},
    {u"バ", u"巴"}, {u"ビ", u"比"}, {u"ブ", u"布"}, {u"ベ", u"贝"}, {u"ボ", u"博"},
    {u"パ", u"帕"}, {u"ピ", u"皮"}, {u"プ", u"普"}, {u"ペ", u"佩"}, {u"ポ", u"波"},
    {u"マ", u"马"}, {u"ミ", u"米"}, {u"ム", u"姆"}, {u"メ", u"梅"}, {u"モ", u"莫"},
    {u"ヤ", u"亚"}, {u"ユ", u"尤"}, {u"ヨ", u"约"},
    {u"ラ", u"拉"}, {u"リ", u"里"}, {u"ル", u"鲁"}, {u"レ", u"雷"}, {u"ロ", u"罗"},
    {u"ワ", u"瓦"}, {u"ヰ", u"伊"}, {u"ヱ", u"埃"}, {u"ヲ", u"沃"}, {u"ン", u"恩"}, {u"ヴ", u"维"},
    {u"ァ", u"阿"}, {u"ィ", u"伊"}, {u"ゥ", u"乌"}, {u"ェ", u"埃"}, {u"ォ", u"奥"},
    {u"ャ", u"亚"}, {u"ュ", u"尤"}, {u"ョ", u"约"}, {u"ヮ", u"瓦"},
    // a syllable with a small letter
    {u"キャ", u"恰"}, {u"キュ", u"丘"}, {u"キョ", u"乔"}, {u"ギュ", u"久"}, {u"ギョ", u"乔"},
    {u"シャ", u"夏"}, {u"シュ", u"舒"}, {u"ショ", u"肖"}, {u"シェ", u"谢"},
    {u"ジャ", u"贾"}, {u"ジュ", u"朱"}, {u"ジョ", u"乔"}, {u"ジェ", u"杰"},
    {u"チャ", u"查"}, {u"チュ", u"丘"}, {u"チョ", u"乔"}, {u"チェ", u"切"},
    {u"ニュ", u"纽"}, {u"ヒュ", u"休"}, {u"ミュ", u"缪"}, {u"リュ", u"留"}, {u"リョ", u"廖"},
    {u"ファ", u"法"}, {u"フィ", u"菲"}, {u"フェ", u"费"}, {u"フォ", u"福"},
    {u"ティ", u"蒂"}, {u"ディ", u"迪"}, {u"トゥ", u"图"}, {u"ドゥ", u"杜"},
    {u"ウィ", u"威"}, {u"ウェ", u"韦"}, {u"ウォ", u"沃"},
    {u"ヴァ", u"瓦"}, {u"ヴィ", u"维"}, {u"ヴェ", u"韦"}, {u"ヴォ", u"沃"},
    // a syllable closed by ン
    {u"アン", u"安"}, {u"イン", u"因"}, {u"ウン", u"温"}, {u"エン", u"恩"}, {u"オン", u"昂"},
    {u"カン", u"坎"}, {u"キン", u"金"}, {u"クン", u"昆"}, {u"ケン", u"肯"}, {u"コン", u"孔"},
    {u"ガン", u"甘"}, {u"ギン", u"金"}, {u"グン", u"贡"}, {u"ゲン", u"根"}, {u"ゴン", u"贡"},
    {u"サン", u"桑"}, {u"シン", u"辛"}, {u"スン", u"孙"}, {u"セン", u"森"}, {u"ソン", u"松"},
    {u"ザン", u"赞"}, {u"ジン", u"金"}, {u"ズン", u"尊"}, {u"ゼン", u"曾"}, {u"ゾン", u"宗"},
    {u"タン", u"坦"}, {u"チン", u"钦"}, {u"ツン", u"尊"}, {u"テン", u"滕"}, {u"トン", u"通"},
    {u"ダン", u"丹"}, {u"デン", u"登"}, {u"ドン", u"东"},
    {u"ナン", u"南"}, {u"ニン", u"宁"}, {u"ヌン", u"农"}, {u"ネン", u"嫩"}, {u"ノン", u"农"},
    {u"ハン", u"汉"}, {u"ヒン", u"欣"}, {u"フン", u"丰"}, {u"ヘン", u"亨"}, {u"ホン", u"洪"},
    {u"バン", u"班"}, {u"ビン", u"宾"}, {u"ブン", u"本"}, {u"ベン", u"本"}, {u"ボン", u"邦"},
    {u"パン", u"潘"}, {u"ピン", u"平"}, {u"プン", u"蓬"}, {u"ペン", u"彭"}, {u"ポン", u"庞"},
    {u"マン", u"曼"}, {u"ミン", u"明"}, {u"ムン", u"蒙"}, {u"メン", u"门"}, {u"モン", u"蒙"},
    {u"ヤン", u"扬"}, {u"ユン", u"云"}, {u"ヨン", u"勇"},
    {u"ラン", u"兰"}, {u"リン", u"林"}, {u"ルン", u"伦"}, {u"レン", u"伦"}, {u"ロン", u"隆"},
    {u"ワン", u"万"}, {u"ジョン", u"琼"}, {u"ション", u"雄"}, {u"シャン", u"香"}, {u"ジャン", u"让"},
    {u"チャン", u"昌"},
};
constexpr std::size_t kLongestSpelling = 3;

bool IsHan(char16_t c) {
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF);
}
bool IsHiragana(char16_t c) { return (c >= 0x3041 && c <= 0x309F); }
// Katakana letters, without the middle dot and the marks that follow the letters.
bool IsKatakana(char16_t c) { return c >= 0x30A1 && c <= 0x30FA; }
// The long-vowel mark, also as the dashes the code tables turn it into after a katakana letter.
bool IsLongMark(char16_t c) { return c == 0x30FC || c == 0xFF70 || c == 0x2014 || c == 0x2015; }
bool IsAsciiWordChar(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

std::u16string_view Spell(std::u16string_view kana) {
  for (const Spelling& s : kSpellings) {
    if (s.kana == kana) return s.chinese;
  }
  return {};
}

// Writes the run of katakana that starts at `at` in Chinese letters and returns where it ends.
std::size_t SpellKatakanaRun(std::u16string_view line, std::size_t at, std::u16string& out) {
  while (at < line.size() && (IsKatakana(line[at]) || (IsLongMark(line[at])))) {
    const char16_t c = line[at];
    if (IsLongMark(c) || c == u'ッ') {
      ++at;  // length and a doubled consonant are not written
      continue;
    }
    if (c == u'ヶ' || c == u'ヵ') {  // the counter of 三ヶ月
      out += u'个';
      ++at;
      continue;
    }
    std::size_t length = std::min(kLongestSpelling, line.size() - at);
    for (; length > 0; --length) {
      const std::u16string_view spelled = Spell(line.substr(at, length));
      if (!spelled.empty()) {
        out += spelled;
        break;
      }
    }
    at += length == 0 ? 1 : length;  // a letter with no spelling is left out
  }
  return at;
}

// An ASCII comma or full stop with a Chinese character beside it (and no Latin letter or digit on
// the other side, so 1.5 and 3,500 stay) is the Chinese mark.
char16_t ChineseMarkFor(std::u16string_view line, std::size_t at) {
  const char16_t c = line[at];
  if (c != u',' && c != u'.') return 0;
  const char16_t before = at > 0 ? line[at - 1] : u' ';
  const char16_t after = at + 1 < line.size() ? line[at + 1] : u' ';
  const bool han = IsHan(before) || IsHan(after);
  if (!han || IsAsciiWordChar(before) || IsAsciiWordChar(after)) return 0;
  return c == u',' ? u'，' : u'。';
}

bool IsClosingMark(char16_t c) { return c == u'，' || c == u'。' || c == u'？' || c == u'！'; }

// Appends a character, letting a Chinese comma give way to the mark that follows it.
void Append(std::u16string& out, char16_t c) {
  if (IsClosingMark(c) && !out.empty() && out.back() == u'，') out.pop_back();
  out += c;
}

}  // namespace

std::u16string TidyChineseLine(std::u16string_view line) {
  std::u16string out;
  out.reserve(line.size());
  for (std::size_t at = 0; at < line.size();) {
    const char16_t c = line[at];
    if (IsKatakana(c)) {
      at = SpellKatakanaRun(line, at, out);
    } else if (IsHiragana(c)) {
      ++at;
    } else if (c == u'・') {
      out += u'·';
      ++at;
    } else if (const char16_t mark = ChineseMarkFor(line, at); mark != 0) {
      Append(out, mark);
      ++at;
    } else {
      Append(out, c);
      ++at;
    }
  }
  return out;
}

}  // namespace karavel::tolvane
