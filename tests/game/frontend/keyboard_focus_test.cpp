// Keyboard and gamepad focus on the front-end screens, driven by keys as a player presses them: Tab (or the
// d-pad) reaches every button of a screen, and only the buttons of an open pop-up.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/ui/ui_focus.h"
#include "game/state/global_vars.h"
#include "tests/game/frontend/frontend_world.h"

namespace crtest {
namespace {

// A key down for one frame and up the next, as the driver's `key` does.
void Key(FrontendWorld& world, cr::Key key) {
  world.rt().input.KeyEvent(key, true);
  world.Steps(1);
  world.rt().input.KeyEvent(key, false);
  world.Steps(1);
}

std::string Focused(FrontendWorld& world) {
  const cr::Button* b = world.rt().activeScene()->Service<cr::UiFocus>().focused();
  return b ? b->gameObject().name : "";
}

// The objects of every button `step` reaches, going round.
std::set<std::string> Reachable(FrontendWorld& world, cr::Key step = cr::Key::Tab) {
  std::set<std::string> names;
  for (int i = 0; i < 12; ++i) {
    Key(world, step);
    if (std::string name = Focused(world); !name.empty()) names.insert(name);
  }
  return names;
}

TEST(KeyboardFocus, EnterOnTheFocusedButtonFollowsTheTransitions) {
  FrontendWorld world;
  ASSERT_EQ(world.Open("Inicio"), "");
  EXPECT_EQ(Reachable(world), (std::set<std::string>{"Start"}));
  Key(world, cr::Key::Return);
  ASSERT_TRUE(world.UntilScene("Menu"));
  EXPECT_EQ(Reachable(world), (std::set<std::string>{"NewGame", "Settings", "Achievements", "Back"}));
  while (Focused(world) != "NewGame") Key(world, cr::Key::Tab);
  Key(world, cr::Key::PadA);
  EXPECT_TRUE(world.UntilScene("SelectMode"));
}

// A screen that opens with its default button focused acts on the first Enter or pad A: the ring is on it, and
// that press is the one the player means. The settings have no default: there the first press only shows
// the focus (on the first button) and changes nothing.
TEST(KeyboardFocus, TheFirstPressActsOnTheScreensDefault) {
  struct Case {
    const char* scene;
    const char* focused;  // as the screen opens
    cr::Key key;
    const char* next;  // the scene that press leads to
  } cases[] = {
      {"Inicio", "Start", cr::Key::Return, "Menu"},
      {"Menu", "NewGame", cr::Key::PadA, "SelectMode"},
      {"SelectMode", "Single", cr::Key::Return, "LevelSelect"},
      {"LevelSelect", "Choose", cr::Key::PadA, "Cars"},
      {"Cars", "GO", cr::Key::Return, "Level1"},
      {"Achievements", "Back", cr::Key::PadA, "Menu"},
      {"Resultados", "Next", cr::Key::Return, "Podium"},
      {"Podium", "Home", cr::Key::PadA, "Inicio"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    FrontendWorld world;
    ASSERT_EQ(world.Open(c.scene), "");
    EXPECT_EQ(Focused(world), c.focused);
    Key(world, c.key);
    EXPECT_TRUE(world.UntilScene(c.next, 120)) << "now " << world.sceneName();
  }

  FrontendWorld world;
  ASSERT_EQ(world.Open("Settings"), "");
  EXPECT_EQ(Focused(world), "");
  const bool sound = GlobalVars::sound;
  Key(world, cr::Key::Return);
  EXPECT_EQ(Focused(world), "Switch");
  EXPECT_EQ(GlobalVars::sound, sound) << "the first press toggled the sound";
  EXPECT_EQ(world.sceneName(), "Settings");
}

// The menus' arrows: along the three mode cards (each a button) with Right and Left, up to the back button with Up.
TEST(KeyboardFocus, TheArrowsWalkTheModeCards) {
  FrontendWorld world;
  ASSERT_EQ(world.Open("SelectMode"), "");
  auto card = [&] {
    const cr::Button* b = world.rt().activeScene()->Service<cr::UiFocus>().focused();
    return b && b->gameObject().parent() ? b->gameObject().parent()->name + "/" + b->gameObject().name : "";
  };
  std::vector<std::string> walk{card()};  // the default, as the screen opens
  for (cr::Key k : {cr::Key::Right, cr::Key::Right, cr::Key::Right, cr::Key::Left}) {
    Key(world, k);
    walk.push_back(card());
  }
  EXPECT_EQ(walk, (std::vector<std::string>{"Canvas/Single", "Canvas/TimeTrial", "Canvas/Tournament",
                                            "Canvas/Tournament", "Canvas/TimeTrial"}));
  Key(world, cr::Key::Up);
  EXPECT_EQ(Focused(world), "Back");
}

TEST(KeyboardFocus, StaysInsideAnOpenPopUp) {
  FrontendWorld world;
  ASSERT_EQ(world.Open("Inicio"), "");
  world.Back();  // the exit dialog, counting down
  EXPECT_EQ(Reachable(world), (std::set<std::string>{"No"})) << "the covered confirm takes no focus";
  world.Seconds(3.1);
  EXPECT_EQ(Reachable(world), (std::set<std::string>{"Yes", "No"}));

  ASSERT_EQ(world.Open("Cars"), "");
  EXPECT_EQ(Reachable(world).count("GO"), 1u);
  world.Tap("Canvas/Stats/Accel/Upgrade");
  EXPECT_EQ(Reachable(world), (std::set<std::string>{"Yes", "No"}));
  EXPECT_EQ(Reachable(world, cr::Key::PadDown), Reachable(world, cr::Key::Down));
}

}  // namespace
}  // namespace crtest
