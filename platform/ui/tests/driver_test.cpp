#include "karavel/ui/driver.h"

#include <gtest/gtest.h>

namespace karavel::ui {
namespace {

std::unique_ptr<Driver> StartFixture(std::vector<std::string> env = {}) {
  Driver::Options options;
  options.program = KARAVEL_UI_FIXTURE;
  options.deviceRoot = std::filesystem::temp_directory_path();
  options.environment = std::move(env);
  options.timeout = std::chrono::seconds(10);
  std::string error;
  auto driver = Driver::Start(options, &error);
  EXPECT_TRUE(driver) << error;
  return driver;
}

TEST(Driver, WalksThroughDialogsLinksAndBoxes) {
  auto d = StartFixture();
  ASSERT_TRUE(d);
  Json top = d->Top();
  EXPECT_EQ(top["template"].AsInt(), 102);
  EXPECT_EQ(top["caption"].AsString(), "フィクスチャ");
  EXPECT_EQ(top["softkeys"]["right"]["popup"].AsArray()[0]["popup"].AsArray()[0]["checked"].AsBool(), true);

  EXPECT_TRUE(d->Press(1000)["ok"].AsBool());
  top = d->Top();
  EXPECT_EQ(top["template"].AsInt(), 130);
  EXPECT_EQ(d->Screen()["stack"].AsArray().size(), 2u);
  EXPECT_FALSE(d->Link("C_nowhere")["ok"].AsBool());

  EXPECT_TRUE(d->Link("C_駅")["ok"].AsBool());
  top = d->Top();
  EXPECT_EQ(top["kind"].AsString(), "messagebox");
  EXPECT_EQ(top["text"].AsString(), "リンク C_駅 ?");
  EXPECT_FALSE(d->Press(1018)["ok"].AsBool());  // the box holds the input
  EXPECT_FALSE(d->Answer(kIdOk)["ok"].AsBool());
  EXPECT_TRUE(d->Answer(kIdYes)["ok"].AsBool());
  EXPECT_EQ(d->Top()["controls"].AsArray()[1]["document"].AsString(), "<p>はい C_駅</p><a href=\"X_back\">x</a>");

  EXPECT_TRUE(d->Type(1018, "ホテル")["ok"].AsBool());
  EXPECT_TRUE(d->Choose(1018, 0)["ok"].AsBool());
  EXPECT_EQ(d->Top()["controls"].AsArray()[0]["text"].AsString(), "駅");
  EXPECT_TRUE(d->Menu(32776)["ok"].AsBool());
  EXPECT_EQ(d->Top()["template"].AsInt(), 102);

  EXPECT_FALSE(d->Request(Json("garbage"))["ok"].AsBool());
  EXPECT_FALSE(d->Menu(4711)["ok"].AsBool());
  d->Menu(32785);
  EXPECT_EQ(d->WaitExit(std::chrono::seconds(5)), 0);
  EXPECT_TRUE(d->Screen().IsNull());
}

TEST(Driver, SeesTheBoxOfAFailedStartAndTheExitCode) {
  auto d = StartFixture({"FIXTURE_FAIL_AT_START=1"});
  ASSERT_TRUE(d);
  Json top = d->Top();
  EXPECT_EQ(top["kind"].AsString(), "messagebox");
  EXPECT_EQ(top["text"].AsString(), "起動できません。");
  EXPECT_EQ(top["icon"].AsString(), "exclamation");
  d->Answer(kIdOk);
  EXPECT_EQ(d->WaitExit(std::chrono::seconds(5)), 1);
}

TEST(Driver, RefusesAProgramThatCannotStart) {
  Driver::Options options;
  options.program = "/nonexistent/program";
  options.timeout = std::chrono::milliseconds(200);
  std::string error;
  EXPECT_FALSE(Driver::Start(options, &error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace karavel::ui
