// The graphics setting: fixed levels for "high" and "low"; "auto" steps down while frames cost more than
// 60 fps allows, steps up once there is room, and backs off from a level that did not hold.
#include "engine/render/graphics_quality.h"

#include <gtest/gtest.h>

namespace {

using cr::GraphicsMode;
using cr::GraphicsQuality;

constexpr double kPeriod = GraphicsQuality::kTargetPeriod;

// Feeds `windows` full windows of frames that each took `busy` seconds of work.
void Feed(GraphicsQuality& q, double busy, int windows = 1) {
  for (int i = 0; i < windows * GraphicsQuality::kWindow; ++i) q.OnFrame(std::max(busy, kPeriod), busy);
}

TEST(GraphicsQuality, NamesReadBackAndOthersAreRefused) {
  for (GraphicsMode m : {GraphicsMode::Auto, GraphicsMode::High, GraphicsMode::Low})
    EXPECT_EQ(cr::ParseGraphicsMode(cr::GraphicsModeName(m)), m);
  for (const char* bad : {"", "Auto", "medium", "high "}) EXPECT_FALSE(cr::ParseGraphicsMode(bad)) << bad;
}

TEST(GraphicsQuality, HighAndLowHoldTheirLevelWhateverFramesCost) {
  GraphicsQuality high(GraphicsMode::High), low(GraphicsMode::Low);
  Feed(high, 0.05, 10);
  Feed(low, 0.001, 40);
  EXPECT_EQ(high.current().renderScale, 1.f);
  EXPECT_EQ(high.current().sceneryReach, 1.f);
  EXPECT_EQ(low.current().renderScale, 0.5f);
  EXPECT_EQ(low.current().sceneryReach, 0.5f);
}

TEST(GraphicsQuality, AutoStepsDownToHalfScaleWhileFramesAreSlowAndNoFurther) {
  GraphicsQuality q;
  EXPECT_EQ(q.current().renderScale, 1.f);
  Feed(q, kPeriod * 1.5);
  EXPECT_EQ(q.level(), 1);
  EXPECT_LT(q.current().renderScale, 1.f);
  Feed(q, kPeriod * 1.5, 20);
  EXPECT_EQ(q.current().renderScale, 0.5f);
  EXPECT_EQ(q.current().sceneryReach, 0.5f);
  // Every level down gives up something: scale or scenery, never neither.
  const auto& levels = GraphicsQuality::Levels();
  for (size_t i = 1; i < levels.size(); ++i)
    EXPECT_TRUE(levels[i].renderScale < levels[i - 1].renderScale ||
                levels[i].sceneryReach < levels[i - 1].sceneryReach)
        << i;
}

TEST(GraphicsQuality, OneSlowFrameInAWindowMovesNothing) {
  GraphicsQuality q;
  for (int i = 0; i < GraphicsQuality::kWindow; ++i) q.OnFrame(kPeriod, i == 3 ? 0.5 : kPeriod * 0.7);
  EXPECT_EQ(q.level(), 0);
}

TEST(GraphicsQuality, AutoStepsBackUpWithRoomAndWaitsLongerAfterAStepThatDidNotHold) {
  GraphicsQuality q;
  Feed(q, kPeriod * 1.5, 2);
  ASSERT_EQ(q.level(), 2);
  Feed(q, kPeriod * 0.75, 10);  // holding 60 fps without room: stays
  EXPECT_EQ(q.level(), 2);
  Feed(q, kPeriod * 0.3, 3);
  EXPECT_EQ(q.level(), 2);
  Feed(q, kPeriod * 0.3);  // the fourth roomy window in a row
  EXPECT_EQ(q.level(), 1);
  Feed(q, kPeriod * 1.5);  // the level up did not hold
  EXPECT_EQ(q.level(), 2);
  Feed(q, kPeriod * 0.3, 7);
  EXPECT_EQ(q.level(), 2);  // now it takes eight roomy windows
  Feed(q, kPeriod * 0.3);
  EXPECT_EQ(q.level(), 1);
  // Switching the mode starts afresh.
  q.SetMode(GraphicsMode::Auto);
  EXPECT_EQ(q.level(), 0);
}

TEST(GraphicsQuality, FramesPerSecondFollowTheIntervals) {
  GraphicsQuality q(GraphicsMode::High);
  for (int i = 0; i < 200; ++i) q.OnFrame(1.0 / 30, 0.01);
  EXPECT_NEAR(q.fps(), 30, 0.5);
}

}  // namespace
