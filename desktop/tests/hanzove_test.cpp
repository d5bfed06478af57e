// libhanzove.so as a desktop program uses it: loaded with dlopen, called through its exports.
// Expected texts are written by hand; code page bytes come from the C library's iconv.
#include <dlfcn.h>
#include <iconv.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using WideExport = int (*)(char16_t*);
using BytesExport = int (*)(char*);

struct Hanzove {
  void* handle = nullptr;
  WideExport jianTiToFanTi = nullptr;
  WideExport fanTiToJianTi = nullptr;
  BytesExport gbToBig5 = nullptr;
  BytesExport big5ToGb = nullptr;

  explicit Hanzove(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL)) {
    if (handle == nullptr) return;
    jianTiToFanTi = reinterpret_cast<WideExport>(dlsym(handle, "JianTiToFanTi"));
    fanTiToJianTi = reinterpret_cast<WideExport>(dlsym(handle, "FanTiToJianTi"));
    gbToBig5 = reinterpret_cast<BytesExport>(dlsym(handle, "GBToBig5"));
    big5ToGb = reinterpret_cast<BytesExport>(dlsym(handle, "Big5ToGB"));
  }
  ~Hanzove() {
    if (handle != nullptr) dlclose(handle);
  }
  bool Complete() const { return jianTiToFanTi && fanTiToJianTi && gbToBig5 && big5ToGb; }

  // Converts a copy in a buffer of exactly its size, so that a read or write past the terminator
  // is caught by the sanitizer build.
  std::u16string Wide(unsigned direction, const std::u16string& text, int* result = nullptr) const {
    auto buffer = std::make_unique<char16_t[]>(text.size() + 1);
    std::memcpy(buffer.get(), text.c_str(), (text.size() + 1) * sizeof(char16_t));
    int r = (direction == 0 ? jianTiToFanTi : fanTiToJianTi)(buffer.get());
    if (result) *result = r;
    return buffer.get();
  }
};

const Hanzove& Library() {
  static const Hanzove library(HANZOVE_LIBRARY);
  return library;
}

// iconv over a whole text; "" when it cannot convert it.
std::string Iconv(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return "";
  std::string out(text.size() * 4 + 8, '\0');
  char* in = const_cast<char*>(text.data());
  char* dst = out.data();
  std::size_t left = text.size(), room = out.size();
  const bool ok = iconv(cd, &in, &left, &dst, &room) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  return ok ? out.substr(0, out.size() - room) : "";
}

std::string Gb(const char* utf8) { return Iconv("CP936", "UTF-8", utf8); }
std::string Big5(const char* utf8) { return Iconv("CP950", "UTF-8", utf8); }

// Runs a code page export on a heap copy of exactly length + 1 bytes followed by nothing else.
std::string Bytes(BytesExport convert, const std::string& text, int* result = nullptr) {
  auto buffer = std::make_unique<char[]>(text.size() + 1);
  std::memcpy(buffer.get(), text.c_str(), text.size() + 1);
  int r = convert(buffer.get());
  if (result) *result = r;
  return buffer.get();
}

class HanzoveTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Library().Complete()) << dlerror(); }
};

struct Case {
  unsigned direction;
  std::u16string from, to;
};

TEST_F(HanzoveTest, ConvertsWithRulesPatternsAndKeywords) {
  const std::vector<Case> cases = {
      {0, u"衣服干了", u"衣服乾了"},          // keyword 衣 before 干
      {0, u"酒杯里的酒干了", u"酒杯裡的酒乾了"},
      {0, u"他干了很多工作", u"他幹了很多工作"},  // no keyword: the first candidate
      {0, u"划船", u"划船"},
      {0, u"在湖上划", u"在湖上划"},          // keyword 湖 before 划
      {0, u"计划", u"計劃"},
      {0, u"他三只狗", u"他三隻狗"},          // the numeral wildcard before 只
      {0, u"买5只鸡", u"買5隻雞"},
      {0, u"两只", u"兩隻"},
      {0, u"只有", u"只有"},
      {0, u"三天后", u"三天後"},
      {0, u"皇天后土", u"皇天后土"},
      {0, u"皇后", u"皇后"},
      {0, u"头发", u"頭髮"},
      {0, u"干你什么事", u"干你什麼事"},
      {0, u"干他甚么事", u"干他甚麼事"},
      {0, u"干我屁事", u"干我屁事"},
      {0, u"干你鸟事", u"干你鳥事"},
      {0, u"不干你的事", u"不干你的事"},
      {0, u"干你的事", u"幹你的事"},
      {0, u"愈来愈好", u"愈來愈好"},
      {0, u"病愈", u"病癒"},
      {0, u"比例∶一", u"比例：一"},
      {0, u"﹐﹒﹓", u"﹐﹒﹓"},
      {1, u"頭髮", u"头发"},
      {1, u"乾坤", u"乾坤"},
      {1, u"﹐﹑﹒﹓﹔﹕﹖﹗‧", u"，、。﹓；：？！·"},
      {1, u"比例∶一", u"比例∶一"},
      {0, u"Hello, world", u"Hello, world"},
      {1, u"Hello, world", u"Hello, world"},
      {0, u"", u""},
      {1, u"", u""},
  };
  for (const Case& c : cases) {
    int result = 0;
    const std::u16string out = Library().Wide(c.direction, c.from, &result);
    EXPECT_EQ(out, c.to) << "direction " << c.direction << ", case " << (&c - cases.data());
    EXPECT_EQ(result, 1);
  }
}

TEST_F(HanzoveTest, TraditionalVariantsConvertLikeTheirCommonForm) {
  EXPECT_EQ(Library().Wide(1, u"亁"), Library().Wide(1, u"乾"));
  EXPECT_EQ(Library().Wide(1, u"亁隆"), u"乾隆");
  const std::u16string zhi = Library().Wide(1, u"祗");
  EXPECT_EQ(Library().Wide(1, u"祇"), zhi);
  EXPECT_EQ(Library().Wide(1, u"衹"), zhi);
}

TEST_F(HanzoveTest, RulesNeverLookBeforeTheStartOfTheText) {
  // The previous call leaves 头 where a ring of eight would hold the character before position 0.
  EXPECT_EQ(Library().Wide(0, u"一二三四五六七头"), u"一二三四五六七頭");
  EXPECT_EQ(Library().Wide(0, u"发"), u"發");
  EXPECT_EQ(Library().Wide(0, u"头发"), u"頭髮");
}

TEST_F(HanzoveTest, CodePageExportsConvertBetweenGbAndBig5) {
  EXPECT_EQ(Bytes(Library().gbToBig5, "Hello, 123 ~\\"), "Hello, 123 ~\\");
  int result = 0;
  EXPECT_EQ(Bytes(Library().gbToBig5, Gb("我的头发"), &result), Big5("我的頭髮"));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Bytes(Library().big5ToGb, Big5("我的頭髮"), &result), Gb("我的头发"));
  EXPECT_EQ(result, 1);
  // ā is in GB2312 but not in Big5.
  EXPECT_EQ(Bytes(Library().gbToBig5, Gb("ā头")), "?" + Big5("頭"));
  EXPECT_EQ(Bytes(Library().gbToBig5, ""), "");
}

TEST_F(HanzoveTest, CodePageExportsStayInsideTheCallersText) {
  // GBK's one-byte euro is two bytes in Big5: only what fits in the starting length is written,
  // never half a character (the buffer holds exactly the text and its terminator).
  EXPECT_EQ(Bytes(Library().gbToBig5, "a\x80" "b"), Big5("a€"));
  EXPECT_EQ(Bytes(Library().gbToBig5, "\x80"), "");
  // A lead byte with nothing after it is not read past.
  EXPECT_EQ(Bytes(Library().gbToBig5, "a\xC8"), "a?");
  EXPECT_EQ(Bytes(Library().big5ToGb, "a\xA4"), "a?");
}

TEST(HanzoveWithoutTablesTest, LeavesEveryTextUnchanged) {
  const Hanzove incomplete(HANZOVE_MISSING_TABLE_LIBRARY);
  ASSERT_TRUE(incomplete.Complete()) << dlerror();
  for (unsigned direction : {0u, 1u}) {
    int result = 0;
    EXPECT_EQ(incomplete.Wide(direction, u"头发頭髮∶﹐", &result), u"头发頭髮∶﹐");
    EXPECT_EQ(result, 1);
  }
  for (BytesExport convert : {incomplete.gbToBig5, incomplete.big5ToGb}) {
    int result = 0;
    const std::string text = Gb("头发") + "a\xC8";
    EXPECT_EQ(Bytes(convert, text, &result), text);
    EXPECT_EQ(result, 1);
  }
}

}  // namespace
