// A gamepad player moves the focus with the d-pad alone: from where the screen's default or the first press puts
// it, every button that Tab reaches on a screen (and in its open pop-up) is reachable with the four directions.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>

#include "engine/ui/ui_focus.h"
#include "tests/game/frontend/frontend_world.h"

namespace crtest {
namespace {

void Key(FrontendWorld& world, cr::Key key) {
  world.rt().input.KeyEvent(key, true);
  world.Steps(1);
  world.rt().input.KeyEvent(key, false);
  world.Steps(1);
}

std::string PathOf(const cr::GameObject* o) {
  std::string path;
  for (; o; o = o->parent()) path = "/" + o->name + path;
  return path;
}

std::string Focused(FrontendWorld& world) {
  const cr::Button* b = world.rt().activeScene()->Service<cr::UiFocus>().focused();
  return b ? PathOf(&b->gameObject()) : "";
}

std::set<std::string> TabReachable(FrontendWorld& world) {
  std::set<std::string> names;
  for (int i = 0; i < 30; ++i) {
    Key(world, cr::Key::Tab);
    names.insert(Focused(world));
  }
  names.erase("");
  return names;
}

bool FocusWithTab(FrontendWorld& world, const std::string& button) {
  for (int i = 0; i < 30 && Focused(world) != button; ++i) Key(world, cr::Key::Tab);
  return Focused(world) == button;
}

std::set<std::string> PadReachable(FrontendWorld& world) {
  if (Focused(world).empty()) Key(world, cr::Key::PadDown);  // no default: the first press shows the focus
  std::set<std::string> seen{Focused(world)};
  std::deque<std::string> todo{Focused(world)};
  while (!todo.empty()) {
    const std::string from = todo.front();
    todo.pop_front();
    for (cr::Key k : {cr::Key::PadUp, cr::Key::PadDown, cr::Key::PadLeft, cr::Key::PadRight}) {
      if (!FocusWithTab(world, from)) break;
      Key(world, k);
      if (seen.insert(Focused(world)).second) todo.push_back(Focused(world));
    }
  }
  seen.erase("");
  return seen;
}

struct Screen {
  const char* scene;
  const char* tap;  // a pop-up or page opened first, or nothing
};

TEST(PadFocus, TheDpadReachesEveryButtonTabDoes) {
  const Screen screens[] = {
      {"Inicio", nullptr},        {"Menu", nullptr},       {"SelectMode", nullptr}, {"LevelSelect", nullptr},
      {"Cars", nullptr},          {"Settings", nullptr},   {"Achievements", nullptr},
      {"Resultados", nullptr},    {"Podium", nullptr},
      {"Settings", "Canvas/Panel/Controls"},
      {"Cars", "Canvas/Stats/Accel/Upgrade"},
  };
  for (const Screen& s : screens) {
    SCOPED_TRACE(std::string(s.scene) + (s.tap ? std::string(" + ") + s.tap : ""));
    FrontendWorld world;
    ASSERT_EQ(world.Open(s.scene), "");
    if (s.tap) world.Tap(s.tap);
    const std::set<std::string> tab = TabReachable(world);
    EXPECT_FALSE(tab.empty());
    ASSERT_EQ(world.Open(s.scene), "");
    if (s.tap) world.Tap(s.tap);
    const std::set<std::string> pad = PadReachable(world);
    for (const std::string& b : tab) EXPECT_EQ(pad.count(b), 1u) << b << " is out of the d-pad's reach";
  }
}

}  // namespace
}  // namespace crtest
