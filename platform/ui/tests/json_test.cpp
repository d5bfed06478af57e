/*
 * Checks that JSON text survives writing and reading, and that malformed input gives no value.
 */
#include "karavel/ui/json.h"

#include <gtest/gtest.h>

namespace karavel::ui {
namespace {

TEST(Json, RoundTripsNestedValuesAndUnicode) {
  Json j;
  j.Set("text", "ウェンドリック \"中国\"\n");
  j.Set("list", Json(Json::Array{1, -2, true, nullptr}));
  auto back = Json::Parse(j.Dump());
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)["text"].AsString(), "ウェンドリック \"中国\"\n");
  EXPECT_EQ((*back)["list"].AsArray().size(), 4u);
  EXPECT_EQ((*back)["list"].AsArray()[1].AsInt(), -2);
  EXPECT_EQ(Json::Parse(R"({"a":"\u4e2d\ud83d\ude00"})")->operator[]("a").AsString(), "中😀");
}

TEST(Json, ReadingATemporaryStaysValid) {
  auto make = [] { return Json::Parse(R"({"list":[{"text":"駅"},{"text":"ホテル"}]})").value(); };
  std::string joined;
  // Before C++23 the temporary from make() is destroyed before the first pass, so the array must
  // not refer into it.
  for (const auto& item : make()["list"].AsArray()) joined += item["text"].AsString();
  EXPECT_EQ(joined, "駅ホテル");
}

TEST(Json, RejectsMalformedAndTooDeepInput) {
  for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "\"abc", "{\"a\" 1}", "tru", "[1] x"}) {
    EXPECT_FALSE(Json::Parse(bad)) << bad;
  }
  // The brackets balance, so only the nesting depth can cause the refusal.
  EXPECT_FALSE(Json::Parse(std::string(1000, '[') + std::string(1000, ']')));
}

}  // namespace
}  // namespace karavel::ui
