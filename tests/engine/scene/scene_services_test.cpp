// A scene's services: one per type, made on first use and then the same one, none for a type never asked for,
// every scene its own, the frame loop's list in the order they were made, and at the end the last made goes
// first, so one may lean on a service made before it until it is gone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime.h"
#include "tests/support/scene_test_support.h"

namespace crtest {
namespace {

std::vector<std::string>* gone = nullptr;  // where the services below note their end

struct Counter : cr::SceneService {
  explicit Counter(cr::Scene&) {}
  ~Counter() override {
    if (gone) gone->push_back("Counter");
  }
  int count = 0;
};

// Made after the counter, and still counting on it while it ends.
struct Leaning : cr::SceneService {
  explicit Leaning(cr::Scene& scene) : scene_(scene), counter_(scene.Service<Counter>()) {}
  ~Leaning() override {
    if (!gone) return;
    gone->push_back(scene_.FindService<Counter>() == &counter_ ? "Leaning, its counter still there"
                                                               : "Leaning, its counter gone");
    ++counter_.count;
  }
  cr::Scene& scene_;
  Counter& counter_;
};

struct Unused : cr::SceneService {
  explicit Unused(cr::Scene&) {}
};

TEST(SceneServices, OnePerTypeMadeOnFirstUseAndEachSceneItsOwn) {
  auto runtime = MakeRuntime({});
  cr::Scene a(runtime->context, "A"), b(runtime->context, "B");
  EXPECT_EQ(a.FindService<Counter>(), nullptr);
  Counter& counter = a.Service<Counter>();
  EXPECT_EQ(&a.Service<Counter>(), &counter);
  EXPECT_EQ(a.FindService<Counter>(), &counter);
  EXPECT_EQ(a.FindService<Unused>(), nullptr) << "a type nobody asked for has none";
  EXPECT_EQ(b.FindService<Counter>(), nullptr) << "another scene has its own";
  EXPECT_NE(&b.Service<Counter>(), &counter);

  // Asked for while it is made, a service's own dependency comes first in the frame loop's list.
  cr::Scene c(runtime->context, "C");
  Leaning& leaning = c.Service<Leaning>();
  ASSERT_EQ(c.services().size(), 2u);
  EXPECT_EQ(c.services()[0], c.FindService<Counter>());
  EXPECT_EQ(c.services()[1], &leaning);
}

TEST(SceneServices, TheLastMadeEndsFirst) {
  auto runtime = MakeRuntime({});
  std::vector<std::string> ends;
  gone = &ends;
  {
    cr::Scene scene(runtime->context, "S");
    scene.Service<Leaning>();
  }
  gone = nullptr;
  EXPECT_EQ(ends, (std::vector<std::string>{"Leaning, its counter still there", "Counter"}));
}

}  // namespace
}  // namespace crtest
