/*
 * Steps scene loads one frame at a time and checks when the running scene is swapped, what a load
 * reports, and that a failed or held-back one leaves the old scene running. The fixture loads
 * Small at once and keeps a pointer to its Keeper probe, whose update count shows whether that
 * scene still runs. LoadAsync hands back an operation, whose progress, isDone and error are read
 * between calls to Frame. The first frame reads the file, the second builds the scene, and the
 * swap comes in that same frame unless allowSceneActivation is false.
 */
#include "engine/scene/scene_manager.h"

#include <gtest/gtest.h>

#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

constexpr double kFrame = 1.0 / 60;

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() : runtime(MakeRuntime({temp.Path(), FixtureRoot()})) {
    WriteFixtureArt(temp.Path());
    // Valid JSON with an unknown component type, so the load gets past reading and fails while
    // building. Gone, in the table below, has no file and fails earlier, at the read.
    WriteFile(temp / "scenes/broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    runtime->scenes.SetSceneTable({{"Good", "scenes/good.json"},
                                   {"Small", "scenes/small.json"},
                                   {"Broken", "scenes/broken.json"},
                                   {"Gone", "scenes/gone.json"}});
    runtime->scenes.onLoadError = [this](const std::string& message) { errors.push_back(message); };
    std::string error;
    EXPECT_TRUE(runtime->scenes.LoadNow("Small", &error)) << error;
    keeper = runtime->activeScene()->FindPath("Keeper")->GetComponent<Probe>();
  }

  // The old scene is still the one that runs.
  void ExpectSmallStillRunning() {
    // The name is checked first, and ASSERT leaves the helper on a mismatch, because keeper points
    // into the Small loaded by the fixture. Don't call this after Small is reloaded: the name
    // would match, but the old Keeper is destroyed.
    ASSERT_EQ(runtime->activeScene()->name(), "Small");
    int before = keeper->updates;
    runtime->Frame(kFrame);
    EXPECT_EQ(keeper->updates, before + 1);
  }

  // Declared before runtime, since members are built in this order and MakeRuntime takes
  // temp.Path().
  TempDir temp;
  std::unique_ptr<cr::Runtime> runtime;
  std::vector<std::string> errors;
  Probe* keeper = nullptr;
};

TEST_F(SceneManagerTest, ProgressStepsAndTheActivationGate) {
  auto op = runtime->scenes.LoadAsync("Good");
  op->allowSceneActivation = false;
  EXPECT_EQ(op->progress, 0.f);
  EXPECT_EQ(runtime->scenes.pendingLoad(), op);

  runtime->Frame(kFrame);
  EXPECT_FLOAT_EQ(op->progress, 0.3f);
  EXPECT_FALSE(op->isDone);
  runtime->Frame(kFrame);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);

  // Held back: the progress stays, the old scene keeps running and nothing new woke.
  for (int i = 0; i < 3; ++i) {
    ExpectSmallStillRunning();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
  }
  EXPECT_FALSE(runtime->log.Contains("awake Canvas"));

  op->allowSceneActivation = true;
  runtime->Frame(kFrame);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(op->progress, 1.f);
  EXPECT_TRUE(op->error.empty());
  ASSERT_EQ(runtime->activeScene()->name(), "Good");
  EXPECT_TRUE(runtime->activeScene()->live());
  EXPECT_TRUE(runtime->log.Contains("destroyed Keeper"));
  EXPECT_TRUE(runtime->log.Contains("awake Canvas"));
  EXPECT_EQ(runtime->scenes.pendingLoad(), nullptr);
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneManagerTest, WithoutTheGateTheSwapComesWithTheBuild) {
  auto op = runtime->scenes.LoadAsync("Good");
  runtime->Frame(kFrame);
  EXPECT_EQ(runtime->activeScene()->name(), "Small");
  runtime->Frame(kFrame);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(runtime->activeScene()->name(), "Good");
  // Started on the frame it arrived: Update already ran once.
  EXPECT_EQ(runtime->activeScene()->FindPath("Canvas")->GetComponent<Probe>()->updates, 1);
}

TEST_F(SceneManagerTest, UnknownSceneFailsAtOnceAndListsTheKnownOnes) {
  auto op = runtime->scenes.LoadAsync("Nowhere");
  EXPECT_TRUE(op->isDone);
  // The known names come sorted, not in the order the fixture's table gives them.
  const std::string message = "unknown scene 'Nowhere'; known scenes: Broken, Gone, Good, Small";
  EXPECT_EQ(op->error, message);
  EXPECT_TRUE(runtime->log.Contains(cr::LogLevel::Error, message));
  EXPECT_EQ(errors, std::vector<std::string>{message});
  ExpectSmallStillRunning();

  std::string error;
  EXPECT_FALSE(runtime->scenes.LoadNow("Nowhere", &error));
  EXPECT_EQ(error, message);
}

TEST_F(SceneManagerTest, FailedLoadsLeaveTheOldSceneRunning) {
  struct Case {
    const char* scene;
    int failingFrame;  // 1: reading, 2: building
    const char* message;
  };
  const Case cases[] = {
      {"Gone", 1, "missing asset 'scenes/gone.json'"},
      {"Broken", 2, "scenes/broken.json: objects[0].components[0]: unknown component type 'Nope'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    errors.clear();
    auto op = runtime->scenes.LoadAsync(c.scene);
    // Stops one frame short of the failure: no frame for Gone, one for Broken. The operation must
    // still be open here and fail in the very next frame.
    for (int frame = 1; frame < c.failingFrame; ++frame) runtime->Frame(kFrame);
    EXPECT_FALSE(op->isDone);
    runtime->Frame(kFrame);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(op->error, c.message);
    EXPECT_EQ(errors, std::vector<std::string>{c.message});
    EXPECT_TRUE(runtime->log.Contains(cr::LogLevel::Error, c.message));
    EXPECT_EQ(runtime->scenes.pendingLoad(), nullptr);
    ExpectSmallStillRunning();
    EXPECT_FALSE(runtime->log.Contains("destroyed Keeper"));
  }
}

TEST_F(SceneManagerTest, ASecondLoadReplacesThePendingOne) {
  auto first = runtime->scenes.LoadAsync("Good");
  runtime->Frame(kFrame);
  // Good has been read but not built when it is replaced. Small starts over with its own read,
  // hence two more frames below.
  auto second = runtime->scenes.LoadAsync("Small");
  EXPECT_TRUE(first->isDone);
  EXPECT_EQ(first->error, "replaced by a load of 'Small'");
  runtime->Frame(kFrame);
  runtime->Frame(kFrame);
  EXPECT_TRUE(second->isDone);
  EXPECT_TRUE(second->error.empty());
  EXPECT_EQ(runtime->activeScene()->name(), "Small");
  EXPECT_TRUE(runtime->log.Contains("destroyed Keeper"));  // a fresh copy of the same scene
  EXPECT_FALSE(runtime->log.Contains("awake Canvas"));
  // Being replaced sets the first operation's error but isn't reported through onLoadError.
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneManagerTest, AnUnknownNameDoesNotCancelTheLoadUnderWay) {
  auto op = runtime->scenes.LoadAsync("Good");
  // Unlike a known name, this one is turned down without replacing the pending load, so Good still
  // finishes on its second frame.
  runtime->scenes.LoadAsync("Nowhere");
  EXPECT_FALSE(op->isDone);
  runtime->Frame(kFrame);
  runtime->Frame(kFrame);
  EXPECT_TRUE(op->isDone);
  EXPECT_EQ(runtime->activeScene()->name(), "Good");
}

}  // namespace
}  // namespace crtest
