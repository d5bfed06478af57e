/*
 * Starts the fixture program, or attaches to one already running, and drives its dialogs and
 * message boxes through Driver. Results are judged by the JSON reported for the top window and by
 * the exit code. Ids, captions and texts expected here repeat literals of the fixture, so both
 * must change together. Steps within a test build on each other, since a press or an answer
 * changes which window is on top.
 */
#include "karavel/ui/driver.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

namespace karavel::ui {
namespace {

// A function that returns a value cannot use ASSERT_TRUE, so a failed start is only recorded here
// and a null driver comes back; callers assert on it before the first use.
std::unique_ptr<Driver> StartFixture(std::vector<std::string> env = {},
                                     std::filesystem::path deviceRoot = std::filesystem::temp_directory_path()) {
  Driver::Options options;
  options.program = KARAVEL_UI_FIXTURE;
  options.deviceRoot = std::move(deviceRoot);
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
  // The page runs modally inside the menu's button command, so both dialogs are on the stack.
  EXPECT_EQ(d->Screen()["stack"].AsArray().size(), 2u);
  EXPECT_FALSE(d->Link("C_nowhere")["ok"].AsBool());

  EXPECT_TRUE(d->Link("C_駅")["ok"].AsBool());
  top = d->Top();
  EXPECT_EQ(top["kind"].AsString(), "messagebox");
  EXPECT_EQ(top["text"].AsString(), "リンク C_駅 ?");
  EXPECT_FALSE(d->Press(1018)["ok"].AsBool());  // the box holds the input
  // The box offers only Yes and No, so OK is refused and the box stays open for the next answer.
  EXPECT_FALSE(d->Answer(kIdOk)["ok"].AsBool());
  EXPECT_TRUE(d->Answer(kIdYes)["ok"].AsBool());
  EXPECT_EQ(d->Top()["controls"].AsArray()[1]["document"].AsString(), "<p>はい C_駅</p><a href=\"X_back\">x</a>");

  EXPECT_TRUE(d->Type(1018, "ホテル")["ok"].AsBool());
  EXPECT_TRUE(d->Choose(1018, 0)["ok"].AsBool());
  // Choosing entry 0 replaces the typed text with the first item.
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
  // The fixture returns 1 from main once this box is answered.
  d->Answer(kIdOk);
  EXPECT_EQ(d->WaitExit(std::chrono::seconds(5)), 1);
}

// A program the driven one started under its front end ends with the driver (a test that stops
// half-way leaves nothing running); one that was only attached to stays.
TEST(Driver, EndsWhatItsProgramStartedWhenItGoes) {
  // mkdtemp replaces the X characters in place, so root holds the real folder name afterwards.
  std::string root = (std::filesystem::temp_directory_path() / "karavel-ui-started-XXXXXX").string();
  ASSERT_TRUE(::mkdtemp(root.data()));
  auto starter = StartFixture({}, root);
  ASSERT_TRUE(starter);
  ASSERT_TRUE(starter->Press(1001)["ok"].AsBool());
  std::string error;
  // The pids in the last argument are passed over, so this attaches to the new copy and not to the
  // starter.
  auto started = Driver::Attach(root, "", std::chrono::seconds(10), &error, {starter->pid()});
  ASSERT_TRUE(started) << error;
  EXPECT_EQ(started->Top()["caption"].AsString(), "フィクスチャ");
  ASSERT_TRUE(started->Press(1001)["ok"].AsBool());
  auto third = Driver::Attach(root, "", std::chrono::seconds(10), &error, {starter->pid(), started->pid()});
  ASSERT_TRUE(third) << error;

  const int pid = started->pid();
  started.reset();
  auto again = Driver::Attach(root, "", std::chrono::seconds(10), &error, {starter->pid(), third->pid()});
  ASSERT_TRUE(again) << "ending an attached driver leaves its program running: " << error;
  EXPECT_EQ(again->pid(), pid);
  // This driver launched its program itself, so its end also takes down the copy that program
  // started and the copy started by that one.
  starter.reset();
  EXPECT_TRUE(again->WaitExit(std::chrono::seconds(5)).has_value()) << "started by the driven program";
  EXPECT_TRUE(third->WaitExit(std::chrono::seconds(5)).has_value()) << "started by a started program";
  // Reached with live programs only when an expectation above failed; they are killed before their
  // folder goes.
  for (Driver* left : {again.get(), third.get()}) {
    if (left->running()) ::kill(left->pid(), SIGKILL);
  }
  std::filesystem::remove_all(root);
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
