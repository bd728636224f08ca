// Every screen, with each panel it can open, at the three shapes players' windows come in (4:3, 16:9, 21:9),
// opened at that shape and resized to it while up: no two of its controls and texts overlap, and none leaves
// the screen or touches its edge. A control is what a tap reaches (a button, a slider, a pedal or a steering
// arrow); a text is any label, filled or waiting for the game to fill it. A label inside a button, or a
// button on a card, is part of it and may lie over it; what an open panel covers is out of play. The banner
// ad at the bottom counts as a control on every screen but the race (which hides it).
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_axis_button.h"
#include "engine/ui/ui_raycast.h"
#include "tests/game/frontend/frontend_world.h"

namespace crtest {
namespace {

struct Shape {
  const char* name;
  cr::Vector2 size;
};
const Shape kShapes[] = {{"4:3", {1024, 768}}, {"16:9", {1280, 720}}, {"21:9", {2560, 1080}}};

// A screen in one of its states: the scene, and the panels the game shows ("path") or hides ("-path") in it.
struct ScreenState {
  const char* scene;
  std::vector<const char*> panels;
};

struct Element {
  cr::GameObject* object;
  cr::Rect rect;  // screen pixels
  std::string what;
};

std::string PathOf(const cr::GameObject& o) {
  return o.parent() ? PathOf(*o.parent()) + "/" + o.name : o.name;
}

bool IsControl(const cr::GameObject& o) {
  for (const auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (dynamic_cast<const cr::Button*>(c.get()) || dynamic_cast<const cr::TouchAxisButton*>(c.get()) ||
        dynamic_cast<const cr::EventTrigger*>(c.get()))
      return true;
    // A slider the player cannot move is a progress bar, which may carry its own label.
    if (const auto* slider = dynamic_cast<const cr::Slider*>(c.get()); slider && slider->interactable) return true;
  }
  return false;
}

bool HasText(const cr::GameObject& o) {
  const cr::Text* t = o.GetComponent<cr::Text>();
  return t && t->isActiveAndEnabled();
}

bool IsAncestor(const cr::GameObject& a, const cr::GameObject& b) {
  for (const cr::GameObject* o = b.parent(); o; o = o->parent())
    if (o == &a) return true;
  return false;
}

// Whether what is on top at the element's centre belongs to it (itself, a part of it, or what it sits on):
// an element under an open panel's backdrop is covered.
bool InPlay(const cr::Scene& scene, const Element& e) {
  cr::GameObject* top = cr::RaycastTopmost(scene, e.rect.center());
  return !top || top == e.object || IsAncestor(*top, *e.object) || IsAncestor(*e.object, *top);
}

std::vector<Element> ElementsOf(cr::Scene& scene) {
  std::vector<Element> out;
  for (cr::Canvas* canvas : cr::CanvasesInDrawOrder(scene)) {
    const cr::CanvasFrame frame = canvas->Frame();
    cr::ForEachInDrawOrder(*canvas, [&](cr::GameObject& o, const cr::RectPlacement& placement) {
      if (!o.GetComponent<cr::RectTransform>()) return;
      const bool control = IsControl(o), text = HasText(o);
      if (!control && !text) return;
      Element e{&o, frame.ToScreenRect(placement.CanvasRect()), control ? "control" : "text"};
      if (InPlay(scene, e)) out.push_back(e);
    });
  }
  return out;
}

bool Overlap(const cr::Rect& a, const cr::Rect& b) {
  constexpr float kSlack = 0.5f;  // pixels: rects that only touch do not overlap
  return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
         b.y + kSlack < a.y + a.height;
}

std::string Describe(const Element& e) {
  std::ostringstream s;
  s << e.what << " " << (e.object ? PathOf(*e.object) : "") << " [" << e.rect.x << ", " << e.rect.y << " " << e.rect.width << "x"
    << e.rect.height << "]";
  return s.str();
}

// The faults of what is on screen now, one line each. `banner`: the banner ad's place at the bottom counts.
std::vector<std::string> Faults(cr::Scene& scene, cr::Vector2 screen, bool banner) {
  std::vector<std::string> faults;
  std::vector<Element> elements = ElementsOf(scene);
  const cr::CanvasFrame frame = cr::CanvasFrame::ForDevice(scene.context().Get<cr::DeviceServices>());
  if (banner) {
    const cr::Vector2 size{320, 50};  // the house banner, in canvas units, at the bottom centre
    cr::Rect canvasRect{(frame.size.x - size.x) / 2, 0, size.x, size.y};
    elements.push_back({nullptr, frame.ToScreenRect(canvasRect), "banner"});
  }
  // Clear of the edge by a margin (canvas units), as a finger or a bezel needs.
  const float edge = 8 * frame.scale;
  for (const Element& e : elements) {
    if (!e.object) continue;
    const cr::Rect& r = e.rect;
    if (r.x < edge || r.y < edge || r.x + r.width > screen.x - edge || r.y + r.height > screen.y - edge)
      faults.push_back(Describe(e) + " leaves the screen or touches its edge");
  }
  for (size_t i = 0; i < elements.size(); ++i)
    for (size_t j = i + 1; j < elements.size(); ++j) {
      const Element &a = elements[i], &b = elements[j];
      if (a.object && b.object && (IsAncestor(*a.object, *b.object) || IsAncestor(*b.object, *a.object))) continue;
      if (Overlap(a.rect, b.rect)) faults.push_back(Describe(a) + " overlaps " + Describe(b));
    }
  return faults;
}

void ShowPanels(FrontendWorld& world, const ScreenState& state) {
  for (const char* path : state.panels) {
    const bool hide = path[0] == '-';
    world.Object(hide ? path + 1 : path).SetActive(!hide);
  }
}

std::string Name(const ScreenState& state) {
  std::string name = state.scene;
  for (const char* path : state.panels) name += std::string(path[0] == '-' ? " without " : " with ") + path;
  return name;
}

const ScreenState kStates[] = {
    {"Inicio", {}},
    {"Inicio", {"Canvas/ExitDialog"}},
    {"Menu", {}},
    {"SelectMode", {}},
    {"LevelSelect", {}},
    {"Cars", {}},
    {"Cars", {"Canvas/Buy", "-Canvas/GO"}},
    {"Cars", {"Canvas/Achievement"}},
    {"Cars", {"Canvas/Popups", "Canvas/Popups/Unlock"}},
    {"Cars", {"Canvas/Popups", "Canvas/Popups/NoMoney"}},
    {"Cars", {"Canvas/Popups", "Canvas/Popups/Video"}},
    {"Cars", {"Canvas/Popups", "Canvas/Popups/Upgrade"}},
    {"Cars", {"Canvas/Popups", "Canvas/Popups/Reward"}},
    {"Loading", {}},
    {"Level1", {}},
    {"Level1", {"Canvas/Hud/Split", "Canvas/Logro"}},
    {"Level1", {"Canvas/Emegente", "Canvas/PauseMenu", "Canvas/Loading"}},
    {"Level1", {"Canvas/Emegente", "Canvas/SuccessMenu"}},
    {"Level1",
     {"Canvas/Emegente", "Canvas/SuccessMenu", "-Canvas/SuccessMenu/Panel/Tournament",
      "Canvas/SuccessMenu/Panel/TimeTrial"}},
    {"Level1", {"Canvas/Emegente", "Canvas/GameOverMenu"}},
    {"Resultados", {}},
    {"Resultados", {"Canvas/Logro"}},
    {"Resultados", {"Canvas/Emergente"}},
    {"Podium", {}},
    {"Settings", {}},
    {"Settings", {"Canvas/ControlsPage"}},
    {"Achievements", {}},
};

class ScreenLayout : public ::testing::TestWithParam<ScreenState> {
 protected:
  void Resize(FrontendWorld& world, const Shape& shape) {
    world.device().screen = shape.size;
    world.device().safeArea = {0, 0, shape.size.x, shape.size.y};
  }
  void Check(FrontendWorld& world, const Shape& shape) {
    const bool banner = std::string(GetParam().scene) != "Level1";
    for (const std::string& fault : Faults(world.scene(), shape.size, banner)) ADD_FAILURE() << fault;
  }
};

TEST_P(ScreenLayout, NothingOverlapsOrLeavesTheScreenAtAnyShape) {
  const ScreenState& state = GetParam();
  FrontendWorld world;
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::string("opened at ") + shape.name);
    Resize(world, shape);
    ASSERT_EQ(world.Open(state.scene), "");
    ShowPanels(world, state);
    world.Frames(2);
    Check(world, shape);
  }
  // The window resized while the screen is up: the last one, back through the other shapes.
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(std::string("resized to ") + shape.name);
    Resize(world, shape);
    world.Frames(2);
    Check(world, shape);
  }
}

// A badge that shows over a screen for a while (the standings' CHAMPION, five seconds) is a picture, not a
// control or a text, but it must not hide one either: the player reads the points while it shows.
TEST(ScreenLayoutBadges, TheChampionBadgeCoversNoTextOrControlAtAnyShape) {
  FrontendWorld world;
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    world.device().screen = shape.size;
    world.device().safeArea = {0, 0, shape.size.x, shape.size.y};
    ASSERT_EQ(world.Open("Resultados"), "");
    cr::GameObject& badge = world.Object("Canvas/Logro");
    badge.SetActive(false);
    world.Frames(2);
    const std::vector<Element> shown = ElementsOf(world.scene());  // what the badge must leave alone
    badge.SetActive(true);
    world.Frames(2);
    std::vector<Element> withBadge = ElementsOf(world.scene());
    cr::Rect rect{};
    bool found = false;
    for (cr::Canvas* canvas : cr::CanvasesInDrawOrder(world.scene())) {
      const cr::CanvasFrame frame = canvas->Frame();
      cr::ForEachInDrawOrder(*canvas, [&](cr::GameObject& o, const cr::RectPlacement& placement) {
        if (&o == &badge) rect = frame.ToScreenRect(placement.CanvasRect()), found = true;
      });
    }
    ASSERT_TRUE(found);
    const float edge = 8 * cr::CanvasFrame::ForDevice(world.scene().context().Get<cr::DeviceServices>()).scale;
    EXPECT_TRUE(rect.x >= edge && rect.y >= edge && rect.x + rect.width <= shape.size.x - edge &&
                rect.y + rect.height <= shape.size.y - edge)
        << "the badge leaves the screen: " << Describe({&badge, rect, "badge"});
    for (const Element& e : shown)
      EXPECT_FALSE(Overlap(rect, e.rect)) << "the badge covers " << Describe(e);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout, ::testing::ValuesIn(kStates), [](const auto& screen) {
  std::string name;
  for (char c : Name(screen.param))
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  return name;
});

}  // namespace
}  // namespace crtest
