// Numbers in running text as the demo voice reads them: the text rules of the demo data file, the
// number readers and the front end together. The expected words are how Chinese speakers read the
// written forms aloud.
#include <gtest/gtest.h>

#include "spoken_engine.h"

namespace karavel::speech::testing {
namespace {

struct Written {
  const char* text;
  const char* said;
};

TEST(SpokenNumbers, WrittenFormsReadAsChineseSpeakersSayThem) {
  const Written rows[] = {
      // Signs and temperatures.
      {"-5℃", "零下五摄氏度"},
      {"气温-10℃", "气温零下十摄氏度"},
      {"-3", "负三"},
      {"-2.5", "负二点五"},
      {"3-5℃", "三到五摄氏度"},
      {"25℃", "二十五摄氏度"},
      // Fractions.
      {"3/4", "四分之三"},
      {"1/2", "二分之一"},
      {"2/3杯", "三分之二杯"},
      // Dates and years.
      {"2026-12-15", "二零二六年十二月十五日"},
      {"2026/12/15", "二零二六年十二月十五日"},
      {"2026.12.15", "二零二六年十二月十五日"},
      {"2026年12月15日", "二零二六年十二月十五日"},
      {"1998年", "一九九八年"},
      {"3月5日", "三月五日"},
      {"12月", "十二月"},
      // Ordinals.
      {"第1天", "第一天"},
      {"第2次", "第二次"},
      {"第10站", "第十站"},
      {"第21天", "第二十一天"},
      // Rooms, flights and trains, digit by digit.
      {"1208号", "一二零八号"},
      {"305房间", "三零五房间"},
      {"101室", "一零一室"},
      {"CA981航班", "CA九八一航班"},
      {"G123次", "G一二三次"},
      {"5号", "五号"},
      {"3号线", "三号线"},
      // Prices.
      {"¥100", "一百元"},
      {"￥100", "一百元"},
      {"¥12.5", "十二点五元"},
      {"100元", "一百元"},
      {"50块", "五十块"},
      {"¥1,000", "一千元"},
      {"100-200元", "一百到两百元"},
      // Times.
      {"9:05", "九点零五分"},
      {"12:00", "十二点"},
      {"9:05:30", "九点零五分三十秒"},
      {"14:30:05", "十四点三十分零五秒"},
      // Ranges, decimals, percentages, counts.
      {"3-5", "三到五"},
      {"3-5天", "三到五天"},
      {"3.14", "三点一四"},
      {"0.5", "零点五"},
      {"12.50", "十二点五零"},
      {"50%", "百分之五十"},
      {"3.5%", "百分之三点五"},
      {"1,000,000", "一百万"},
      {"2个人", "两个人"},
      {"2张票", "两张票"},
      {"13812345678", "幺三八幺二三四五六七八"},
  };
  SpokenEngine engine;
  ASSERT_EQ(engine.code(), kTtsOk);
  for (const Written& row : rows) EXPECT_EQ(engine.Text(row.text), row.said) << row.text;
}

// The tone of 一 in numbers as the listener hears it: 第一天 dì yī, 一百 yì bǎi, 十一 shí yī.
TEST(SpokenNumbers, OneKeepsItsNumberTone) {
  SpokenEngine engine;
  ASSERT_EQ(engine.code(), kTtsOk);
  EXPECT_EQ(engine.Readings("第1天"), "di4 yi1 tian1");
  EXPECT_EQ(engine.Readings("第一天"), "di4 yi1 tian1");
  EXPECT_EQ(engine.Readings("100元"), "yi4 bai3 yuan2");
  EXPECT_EQ(engine.Readings("11天"), "shi2 yi1 tian1");
}

}  // namespace
}  // namespace karavel::speech::testing
