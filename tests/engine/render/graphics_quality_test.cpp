// The graphics setting: fixed levels for "high" and "low"; "auto" steps down while frames cost more than
// 60 fps allows, steps up once there is room, and backs off from a level that did not hold.
#include "engine/render/graphics_quality.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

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

// A machine scripted by what a window of frames costs at a level, `window` counting from 0.
using Machine = std::function<double(const cr::GraphicsLevel&, int window)>;

// Busy time mostly spent on pixels (the rasterizer): the render scale and the scenery cut it.
double PixelBound(const cr::GraphicsLevel& l, double load) {
  return kPeriod * (0.2 + load * l.renderScale * l.renderScale * (0.5 + 0.5 * l.sceneryReach));
}
// Busy time spent on the main thread: no level cuts more than a few per cent of it.
double MainBound(const cr::GraphicsLevel& l) { return kPeriod * (1.2 + 0.1 * l.renderScale * l.renderScale); }

struct LevelTrace {
  std::vector<int> levels;  // after each window
  int Changes() const {
    int n = 0;
    for (size_t i = 1; i < levels.size(); ++i) n += levels[i] != levels[i - 1];
    return n + (!levels.empty() && levels[0] != 0);
  }
  int Deepest() const { return levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end()); }
  double ShareAt(int level) const {
    return double(std::count(levels.begin(), levels.end(), level)) / double(levels.size());
  }
};

LevelTrace Drive(GraphicsQuality& q, const Machine& machine, int windows) {
  LevelTrace run;
  for (int w = 0; w < windows; ++w) {
    const double busy = machine(q.current(), w);
    for (int i = 0; i < GraphicsQuality::kWindow; ++i) q.OnFrame(std::max(busy, kPeriod), busy);
    run.levels.push_back(q.level());
  }
  return run;
}

TEST(GraphicsQuality, AutoGivesUpThePictureOnlyForFramesItGains) {
  struct Case {
    const char* name;
    Machine machine;
    int windows;
    int finalLevel;
    int deepest;
    int maxChanges;
  };
  const Case cases[] = {
      // Steps down until 60 fps holds (scale 0.7, scenery 0.7) and stays there.
      {"pixel-bound", [](const cr::GraphicsLevel& l, int) { return PixelBound(l, 1.3); }, 200, 3, 3, 3},
      // So slow that even the bottom level is too slow: down to half scale, and no further.
      {"pixel-bound, never enough", [](const cr::GraphicsLevel& l, int) { return PixelBound(l, 6); }, 100,
       6, 6, 6},
      // One step down, which gains almost nothing: back up, and the next tries come ever more rarely
      // (after 4 s, 8 s, 16 s ... up to about a minute).
      {"main-bound", [](const cr::GraphicsLevel& l, int) { return MainBound(l); }, 600, 0, 1, 16},
      // Fine, then the main thread gets busy a minute in: the same.
      {"main-bound from window 120",
       [](const cr::GraphicsLevel& l, int w) { return w < 120 ? PixelBound(l, 0.4) : MainBound(l); }, 600, 0,
       1, 16},
      // Heavy for a while, then the load goes: back up to the top.
      {"recovering load",
       [](const cr::GraphicsLevel& l, int w) { return PixelBound(l, w < 20 ? 1.3 : 0.25); }, 120, 0, 3, 6},
  };
  for (const Case& c : cases) {
    GraphicsQuality q;
    const LevelTrace run = Drive(q, c.machine, c.windows);
    EXPECT_EQ(q.level(), c.finalLevel) << c.name;
    EXPECT_EQ(run.Deepest(), c.deepest) << c.name;
    EXPECT_LE(run.Changes(), c.maxChanges) << c.name;
  }
}

TEST(GraphicsQuality, AutoOnAMainBoundMachineKeepsThePictureNearlyAllTheTime) {
  GraphicsQuality q;
  const LevelTrace run = Drive(q, [](const cr::GraphicsLevel& l, int) { return MainBound(l); }, 600);
  EXPECT_GT(run.ShareAt(0), 0.98);
  // The tries thin out: none in the last minute but one at most.
  int lateChanges = 0;
  for (size_t i = 480; i < run.levels.size(); ++i) lateChanges += run.levels[i] != run.levels[i - 1];
  EXPECT_LE(lateChanges, 2);
  // A level that gains once it is reached again is kept: the load turns pixel-bound.
  Drive(q, [](const cr::GraphicsLevel& l, int) { return PixelBound(l, 1.3); }, 200);
  EXPECT_EQ(q.level(), 3);
}

TEST(GraphicsQuality, AStepDownThatBringsTheFrameUnder60IsKeptHoweverLittleItCut) {
  GraphicsQuality q;
  // 0.95 of the period at the top, 0.9 one level down: a 5 % cut, but 60 fps holds there.
  Drive(q, [](const cr::GraphicsLevel& l, int) { return kPeriod * (l.renderScale == 1.f ? 0.95 : 0.9); }, 50);
  EXPECT_EQ(q.level(), 1);
}

TEST(GraphicsQuality, EveryLevelDownGivesUpScaleOrScenery) {
  const auto& levels = GraphicsQuality::Levels();
  EXPECT_EQ(levels.back().renderScale, 0.5f);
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
  const auto pixels = [](double load) {
    return [load](const cr::GraphicsLevel& l, int) { return PixelBound(l, load); };
  };
  Drive(q, pixels(1.3), 2);
  ASSERT_EQ(q.level(), 2);
  Feed(q, kPeriod * 0.75, 10);  // holding 60 fps without room: stays
  EXPECT_EQ(q.level(), 2);
  Feed(q, kPeriod * 0.3, 3);
  EXPECT_EQ(q.level(), 2);
  Feed(q, kPeriod * 0.3);  // the fourth roomy window in a row
  EXPECT_EQ(q.level(), 1);
  Drive(q, pixels(1.3), 1);  // the level up did not hold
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
