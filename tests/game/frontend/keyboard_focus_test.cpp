// Keyboard and gamepad focus on the front-end screens: Tab (or the d-pad) reaches every button of a screen, and
// only the buttons of an open pop-up.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/ui_focus.h"
#include "tests/game/frontend/frontend_world.h"

namespace crtest {
namespace {

// The objects of every button Tab reaches, going round once.
std::set<std::string> Reachable(cr::UiFocus& focus) {
  std::set<std::string> names;
  for (int i = 0; i < 40; ++i) {
    focus.Next();
    if (cr::Button* b = focus.focused()) names.insert(b->gameObject().name);
  }
  return names;
}

TEST(KeyboardFocus, EnterOnTheFocusedButtonFollowsTheTransitions) {
  FrontendWorld world;
  cr::UiFocus focus(world.rt());
  ASSERT_EQ(world.Open("Inicio"), "");
  EXPECT_EQ(Reachable(focus), (std::set<std::string>{"Start"}));
  focus.Press();
  focus.Release();
  ASSERT_TRUE(world.UntilScene("Menu"));
  EXPECT_EQ(Reachable(focus), (std::set<std::string>{"NewGame", "Settings", "Achievements", "Back"}));
  while (!focus.focused() || focus.focused()->gameObject().name != "NewGame") focus.Next();
  focus.Press();
  focus.Release();
  EXPECT_TRUE(world.UntilScene("SelectMode"));
}

TEST(KeyboardFocus, StaysInsideAnOpenPopUp) {
  FrontendWorld world;
  cr::UiFocus focus(world.rt());
  ASSERT_EQ(world.Open("Inicio"), "");
  world.Back();  // the exit dialog, counting down
  EXPECT_EQ(Reachable(focus), (std::set<std::string>{"No"})) << "the covered confirm takes no focus";
  world.Seconds(3.1);
  EXPECT_EQ(Reachable(focus), (std::set<std::string>{"Yes", "No"}));

  ASSERT_EQ(world.Open("Cars"), "");
  EXPECT_EQ(Reachable(focus).count("GO"), 1u);
  world.Tap("Canvas/Stats/Accel/Upgrade");
  EXPECT_EQ(Reachable(focus), (std::set<std::string>{"Yes", "No"}));
}

}  // namespace
}  // namespace crtest
