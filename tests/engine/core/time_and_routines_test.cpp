// Time scale, fixed steps, the game clock and routines.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/behaviour.h"
#include "engine/runtime.h"
#include "tests/support/test_world.h"

namespace {

struct Counter : cr::Behaviour {
  int fixedSteps = 0;
  int updates = 0;
  float lastDelta = -1;
  float fixedDelta = -1;
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDelta = services().time.deltaTime;
  }
  void Update() override {
    ++updates;
    lastDelta = services().time.deltaTime;
  }
};

struct Countdown : cr::Behaviour {
  std::vector<std::string> log;
  cr::RoutineId id = 0;
  void Start() override { id = StartRoutine(Run()); }
  cr::Routine Run() {
    log.push_back("begin@" + Now());
    co_await cr::WaitForSeconds(1);
    log.push_back("one@" + Now());
    co_await cr::NextFrame();
    log.push_back("frame@" + Now());
    co_await cr::WaitForSeconds(1);
    log.push_back("two@" + Now());
  }
  std::string Now() { return std::to_string(static_cast<int>(services().time.time * 100 + 0.5)); }
};

// Frames of 10 ms unless a test says otherwise.
struct World : crtest::TestWorld {
  void Frames(int n, double dt = 0.01) { TestWorld::Frames(n, dt); }
};

TEST(Time, FixedStepsFollowScaledTime) {
  World w;
  auto& c = w.scene().CreateObject("c").AddComponent<Counter>();
  w.Frames(100);  // 1 s of 10 ms frames = 50 fixed steps
  EXPECT_EQ(c.fixedSteps, 50);
  EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);
  EXPECT_NEAR(w.rt().time.time, 1.0, 1e-4);

  w.rt().time.timeScale = 0.5f;
  w.Frames(100);
  EXPECT_EQ(c.fixedSteps, 75);
  EXPECT_NEAR(w.rt().time.time, 1.5, 1e-4);
  EXPECT_NEAR(w.rt().time.unscaledTime, 2.0, 1e-4);
}

TEST(Time, ScaleZeroFreezesGameTimeButUpdateRuns) {
  World w;
  auto& c = w.scene().CreateObject("c").AddComponent<Counter>();
  auto& cd = w.scene().CreateObject("d").AddComponent<Countdown>();
  w.Frames(50);  // 0.5 s
  int steps = c.fixedSteps;
  double clock = w.rt().time.time;

  w.rt().time.timeScale = 0;
  int updates = c.updates;
  w.Frames(300);  // 3 s of real time while paused
  EXPECT_EQ(c.fixedSteps, steps);
  EXPECT_EQ(w.rt().time.time, clock);
  EXPECT_EQ(c.updates, updates + 300);
  EXPECT_EQ(c.lastDelta, 0.f);
  EXPECT_EQ(cd.log.size(), 1u) << "a routine waiting in game time must stand still";

  // Resumes without a jump: the next half second of game time finishes the first wait, no more.
  w.rt().time.timeScale = 1;
  w.Frames(1);
  EXPECT_LE(c.fixedSteps - steps, 1) << "one frame after the pause is at most one fixed step";
  w.Frames(49);
  EXPECT_EQ(cd.log.size(), 1u);
  w.Frames(1);
  ASSERT_EQ(cd.log.size(), 2u);
  EXPECT_EQ(cd.log[1], "one@101");  // a second of game time after it began, the pause not counted
}

TEST(Time, FrameTimeIsCapped) {
  World w;
  auto& c = w.scene().CreateObject("c").AddComponent<Counter>();
  w.rt().Frame(0.001);
  w.rt().Frame(5.0);  // a stall
  EXPECT_NEAR(c.lastDelta, 1.0f / 3.0f, 1e-6);
  EXPECT_NEAR(w.rt().time.unscaledDeltaTime, 5.0, 1e-6);
  EXPECT_EQ(c.fixedSteps, 16);  // 0.334 s of steps, no spiral
}

TEST(Routines, FirstStepRunsAtOnceThenWaitsInGameTime) {
  World w;
  auto& cd = w.scene().CreateObject("d").AddComponent<Countdown>();
  w.rt().Frame(0.01);  // Start runs here and the first step with it
  ASSERT_EQ(cd.log.size(), 1u);
  EXPECT_EQ(cd.log[0], "begin@1");
  w.Frames(99);
  EXPECT_EQ(cd.log.size(), 1u);
  w.Frames(1);
  ASSERT_EQ(cd.log.size(), 2u);
  EXPECT_EQ(cd.log[1], "one@101");
  w.Frames(1);
  ASSERT_EQ(cd.log.size(), 3u);
  EXPECT_EQ(cd.log[2], "frame@102");
  w.Frames(100);
  ASSERT_EQ(cd.log.size(), 4u);
  EXPECT_EQ(cd.log[3], "two@202");
  EXPECT_EQ(w.scene().RunningRoutineCount(), 0u);
}

TEST(Routines, StopOneStopAllAndEndWithTheObject) {
  World w;
  auto& obj = w.scene().CreateObject("d");
  auto& cd = obj.AddComponent<Countdown>();
  w.Frames(1);
  EXPECT_EQ(w.scene().RunningRoutineCount(), 1u);
  cd.StopRoutine(cd.id);
  w.Frames(200);
  EXPECT_EQ(cd.log.size(), 1u);

  cd.id = cd.StartRoutine(cd.Run());
  cd.StartRoutine(cd.Run());
  EXPECT_EQ(w.scene().RunningRoutineCount(), 2u);
  cd.StopAllRoutines();
  w.Frames(200);
  EXPECT_EQ(cd.log.size(), 3u);  // only the two first steps

  cd.StartRoutine(cd.Run());
  obj.SetActive(false);  // deactivating the object ends its routines
  obj.SetActive(true);
  w.Frames(200);
  EXPECT_EQ(cd.log.size(), 4u);

  // Destroyed mid-wait: the routine frame goes with it and nothing dangles.
  cd.StartRoutine(cd.Run());
  w.scene().Destroy(obj);
  w.Frames(200);
  EXPECT_EQ(w.scene().RunningRoutineCount(), 0u);
}

TEST(Routines, EndWithTheScene) {
  World w;
  w.scene().CreateObject("d").AddComponent<Countdown>();
  w.Frames(1);
  EXPECT_EQ(w.scene().RunningRoutineCount(), 1u);
  w.rt().scenes.SetActiveScene(std::make_unique<cr::Scene>(w.rt(), "Next"));
  w.Frames(300);  // the old routine's frame was destroyed with its scene (ASan would catch a resume)
  EXPECT_EQ(w.rt().activeScene()->RunningRoutineCount(), 0u);
}

TEST(Routines, MainThreadQueueRunsAtFrameStart) {
  World w;
  int ran = 0;
  std::thread worker([&] { w.rt().mainThread.Post([&] { ++ran; }); });
  worker.join();
  EXPECT_EQ(ran, 0);
  w.rt().Frame(0.01);
  EXPECT_EQ(ran, 1);
}

}  // namespace
