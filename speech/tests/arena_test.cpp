/*
 * Checks the arena's two-ended layout: blocks come down from top, temporaries go up from bottom,
 * and the space between is free. The fixture builds a fresh context in a 4096-byte work area for
 * each of its tests, which compare the raw top and bottom pointers before and after, so a free
 * that restores an end only roughly is caught. The last test does without the fixture, since there
 * the init itself must fail.
 */
#include <gtest/gtest.h>

#include "karavel/speech/arena.h"
#include "test_resource.h"

namespace karavel::speech {
namespace {

class ArenaTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(ArenaInit(&context_, work_.data(), work_.size)); }
  TtsArena* arena() { return context_->arena; }

  testing::WorkArea work_{4096};
  TtsContext* context_ = nullptr;
};

TEST_F(ArenaTest, BlocksComeFromTheTopTemporariesFromTheBottom) {
  std::byte* top = arena()->top;
  void* a = ArenaAlloc(arena(), 1);
  EXPECT_EQ(static_cast<std::byte*>(a), top - kArenaAlign);  // one byte takes one aligned unit
  std::byte* bottom = arena()->bottom;
  void* t = ArenaAllocTemp(arena(), 3);
  EXPECT_EQ(t, bottom);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(t) % kArenaAlign, 0u);
  // Frees are given the requested sizes, 3 and 1, not the rounded ones.
  ArenaFreeTemp(arena(), t, 3);
  ArenaFree(arena(), a, 1);
  EXPECT_EQ(arena()->top, top);
  EXPECT_EQ(arena()->bottom, bottom);
}

TEST_F(ArenaTest, ExhaustionGivesNullAndMovesNothing) {
  std::byte* top = arena()->top;
  EXPECT_EQ(ArenaAlloc(arena(), ArenaFreeSpace(arena()) + 1), nullptr);
  EXPECT_EQ(arena()->top, top);
  EXPECT_EQ(ArenaAllocTemp(arena(), ArenaFreeSpace(arena()) + 1), nullptr);
  // Has to follow the failing requests, since it takes all the space left: one byte more was
  // refused, exactly this much fits.
  EXPECT_NE(ArenaAlloc(arena(), ArenaFreeSpace(arena())), nullptr);
  EXPECT_EQ(ArenaFreeSpace(arena()), 0u);
  EXPECT_EQ(arena()->peak_used(), arena()->capacity());
}

TEST_F(ArenaTest, SubArenaServesBlocksButNotTemporaries) {
  SubArena* sub = SubArenaCreate(arena(), 256);
  ASSERT_NE(sub, nullptr);
  std::byte* main_top = arena()->top;
  SubArenaPush(arena(), sub);
  EXPECT_EQ(ArenaFreeSpace(arena()), 256u);
  void* inside = ArenaAlloc(arena(), 100);
  EXPECT_GT(static_cast<std::byte*>(inside), reinterpret_cast<std::byte*>(sub));
  // At most 256 - 100 = 156 bytes are left here.
  EXPECT_EQ(ArenaAlloc(arena(), 200), nullptr);  // beyond the sub-arena's floor
  std::byte* bottom = arena()->bottom;
  EXPECT_EQ(ArenaAllocTemp(arena(), 16), bottom);  // temporaries always from the main bottom
  ArenaFreeTemp(arena(), bottom, 16);
  ArenaFree(arena(), inside, 100);
  SubArenaPop(arena());
  EXPECT_EQ(arena()->top, main_top);
  SubArenaRelease(arena(), sub);
  ArenaRelease(context_);
  EXPECT_TRUE(arena()->empty());
}

TEST(Arena, TooSmallAreaIsRefused) {
  testing::WorkArea work(16);
  TtsContext* context = nullptr;
  EXPECT_FALSE(ArenaInit(&context, work.data(), work.size));
  EXPECT_EQ(context, nullptr);
}

}  // namespace
}  // namespace karavel::speech
