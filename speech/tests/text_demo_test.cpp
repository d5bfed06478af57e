#include <gtest/gtest.h>

#include "demo_resource.h"
#include "karavel/speech/text_input.h"
#include "text_engine.h"

namespace karavel::speech {
namespace {

using testing::DemoResourceImage;
using testing::TextEngine;

TEST(TextDemo, DefaultModulesOverTheDemoFile) {
  TextEngine engine({DemoResourceImage()}, DefaultEngineModules());
  ASSERT_EQ(engine.code(), kTtsOk);
  TtsInstance* in = engine.instance();
  // Created in order from the top of the arena down: mapping, the seven decoders, selector,
  // controller (TextEngine checks that destruction gives the arena back whole).
  std::vector<const void*> order = {in->mapping};
  for (const auto& d : in->decoders) order.push_back(d.decoder);
  order.push_back(in->selector);
  order.push_back(in->text_controller);
  for (std::size_t i = 1; i < order.size(); ++i) EXPECT_LT(order[i], order[i - 1]) << i;
  EXPECT_NE(engine.controller()->rules, nullptr);
  EXPECT_GT(engine.controller()->root_count, 0);
  engine.Set(kIdTextAddress, reinterpret_cast<ParamValue>("a"));
  engine.Set(kIdTextLength, 1);
  EXPECT_EQ(TtsRun(in), kTtsOk);
}

// A travel text with a date, times, a price, units, a telephone number, Latin words, a percentage,
// a range, a grouped number and a month name, read by the demo rule program.
TEST(TextDemo, GoldenTraceOfTheRuleProgram) {
  TextEngine engine({DemoResourceImage()});
  ASSERT_EQ(engine.code(), kTtsOk);
  const std::string trace = engine.Run(
      "2021年3月5日9:05出发，10:00到，票价￥100，5km，电话010-1234-5678，Hello World，50%，3-5人，"
      "1,000,000。Jan");
  EXPECT_EQ(trace,
            "begin | 6:2021 | 3:年 | 7:3 | 3:月 | 7:5 | 3:日 | 7:9 | 3:点 | 6:05 | 3:分 | 3:出发 | 2:， | "
            "7:10 | 3:点 | 3:到 | 2:， | 3:票价 | 7:100 | 3:元 | 2:， | 7:5 | 3:公里 | 2:， | 3:电话 | 5:010 | "
            "5:1234 | 5:5678 | 2:， | 4:Hello | 2:　 | 4:World | 2:， | 3:百分之 | 7:50 | 2:， | 7:3 | 3:到 | "
            "7:5 | 3:人 | 2:， | 7:1000000 | 2:。 | 3:一月 | end");
}

TEST(TextDemo, TraditionalTextReadsAsSimplified) {
  TextEngine engine({DemoResourceImage()});
  const char* simplified = "begin | 3:这是学校 | end";
  EXPECT_EQ(engine.Run("這是學校"), simplified);  // GBK holds the traditional characters
  engine.Set(kIdInputCodePage, 950);
  EXPECT_EQ(engine.RunBytes("\xB3\x6F\xAC\x4F\xBE\xC7\xAE\xD5"), simplified);
  engine.Set(kIdInputCodePage, 65001);
  EXPECT_EQ(engine.RunBytes("\xE9\x80\x99\xE6\x98\xAF\xE5\xAD\xB8\xE6\xA0\xA1"), simplified);
  engine.RunBytes("\xE2\x82\xAC\xEF\xBC\x8C");
  ASSERT_EQ(engine.trace().size(), 4u);
  EXPECT_EQ(engine.trace()[1].text, "\xA2\xE3");  // the engine's code for the euro sign
  EXPECT_EQ(engine.trace()[2].text, "\xA3\xAC");
}

TEST(TextDemo, CantoneseVoiceReadsItsOwnCharacters) {
  // A speaker whose data carries the Cantonese mark reads with mapping set B.
  speechres::ContainerBuilder voice;
  voice.Add(kCantoneseVoiceMark, {1});
  speechres::ContainerBuilder speaker;
  speaker.Add(kSpeakerTable[0].id, voice.Build());
  TextEngine engine({DemoResourceImage(), speaker.Build()});
  ASSERT_EQ(engine.code(), kTtsOk);
  engine.Set(kIdSpeaker, kSpeakerTable[0].number);
  engine.Set(kIdInputCodePage, 65001);
  // 乸 and 佢 are the first two Cantonese-only characters.
  const std::string trace = engine.RunBytes("\xE4\xB9\xB8\xE4\xBD\xA2");
  ASSERT_EQ(engine.trace().size(), 3u) << trace;
  EXPECT_EQ(engine.trace()[1].text, std::string("\xB0\xFF\xB1\xFF"));
}

}  // namespace
}  // namespace karavel::speech
