#pragma once
// The one harness for behaviour tests: a quiet runtime, a scene (empty, from the project's table or from a
// fixture file), frames and physics steps, axes, clicks and presses through the real pointer path, and the
// save store and log to read back.
//
//   crtest::TestWorld world({.assetRoots = {crtest::FixtureRoot() / "physics"}, .registerTypes = MyTypes});
//   ASSERT_EQ(world.Load("scenes/hover_point.json"), "");
//   world.SetAxis("Vertical", 1);
//   world.Steps(10);                      // ten frames of 0.02 s: one physics step each
//   world.Click("SetPause");              // the topmost button whose onClick calls SetPause
//   EXPECT_EQ(world.save().GetInt("coins", 0), 100);
//   EXPECT_TRUE(world.LogHas("finished"));
//
// Game tests use crtest::GameWorld (tests/game/game_world.h), which adds the game's behaviours, project and
// sounds. The world never touches the real save file: the store lives in memory.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/scene_test_support.h"

namespace crtest {

// The game's layer names, for worlds that load no project file.
inline std::vector<std::string> GameLayers() {
  return {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Characters", "Bike"};
}

struct WorldOptions {
  // Folders searched in order for assets.
  std::vector<std::filesystem::path> assetRoots{};
  // Registers the component types scenes may name (for example RegisterTestTypes); none when empty.
  std::function<void(cr::TypeRegistry&)> registerTypes{};
  // Adds models to the shape catalogue (for example RegisterGameModels); the engine's primitives when empty.
  std::function<void(cr::procedural::ShapeCatalogue&)> registerShapes{};
  // A project.json for layers and the scene table; without one the world has the game's layers.
  std::filesystem::path project{};
  uint64_t seed = 1;
};

class TestWorld {
 public:
  explicit TestWorld(WorldOptions options = {}) {
    cr::RuntimeConfig config;
    config.assetRoots = std::move(options.assetRoots);
    config.seed = options.seed;
    config.echoLog = false;
    runtime_ = std::make_unique<cr::Runtime>(std::move(config));
    if (options.registerTypes) options.registerTypes(runtime_->types);
    if (options.registerShapes) options.registerShapes(runtime_->shapes);
    if (options.project.empty()) {
      runtime_->project.layers = GameLayers();
    } else {
      std::string error;
      if (!runtime_->project.Load(options.project, error)) throw std::runtime_error(error);
      runtime_->scenes.SetSceneTable(runtime_->project.scenes);
    }
    // An empty live scene until a test loads one, so objects can be made from code at once.
    auto scene = std::make_unique<cr::Scene>(runtime_->context, "Test");
    runtime_->scenes.SetActiveScene(std::move(scene));
  }
  virtual ~TestWorld() = default;
  TestWorld(const TestWorld&) = delete;
  TestWorld& operator=(const TestWorld&) = delete;

  cr::Runtime& rt() { return *runtime_; }
  cr::Scene& scene() { return *runtime_->activeScene(); }
  // The runtime's own device, which records vibrations and toasts.
  cr::RecordingDevice& device() { return dynamic_cast<cr::RecordingDevice&>(runtime_->device()); }
  cr::SaveStore& save() { return runtime_->prefs(); }
  template <class S>
  S& service() {
    return scene().Service<S>();
  }

  // --- Scenes -------------------------------------------------------------------------------------------
  // Loads a scene of the project's table by name, or a scene file by asset path ("scenes/x.json"), and makes
  // it the active one. "" on success, else the loader's error.
  std::string Load(const std::string& nameOrPath) {
    std::string error;
    if (nameOrPath.find('/') == std::string::npos) {
      runtime_->scenes.LoadNow(nameOrPath, &error);
      return error;
    }
    auto loaded = cr::SceneLoader::Load(runtime_->context, "test", nameOrPath, error);
    if (loaded) runtime_->scenes.SetActiveScene(std::move(loaded));
    return error;
  }

  // An object made from code in the active scene.
  cr::GameObject& Create(const std::string& name, cr::Vector3 position = {}, cr::Transform* parent = nullptr) {
    cr::GameObject& o = scene().CreateObject(name, parent);
    o.transform().SetLocalPosition(position);
    return o;
  }

  // The object at `path` ("Canvas/Pause"); fails the test with the path when there is none.
  cr::GameObject& Object(const std::string& path) {
    cr::GameObject* o = scene().FindPath(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
  }
  template <class T>
  T& Get(const std::string& path) {
    T* c = Object(path).GetComponent<T>();
    if (!c) throw std::runtime_error("no such component on " + path);
    return *c;
  }

  // --- Time -----------------------------------------------------------------------------------------------
  void Frame(double dt = 1.0 / 60) { runtime_->Frame(dt); }
  void Frames(int n, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) runtime_->Frame(dt);
  }
  // Whole frames of 0.02 s: exactly one physics step each.
  void Steps(int n) { Frames(n, 0.02); }
  void Seconds(double s) { Steps(static_cast<int>(s / 0.02 + 0.5)); }

  // --- Input ----------------------------------------------------------------------------------------------
  void SetAxis(const std::string& axis, float value) { runtime_->input.SetAxisOverride(axis, value); }
  void ClearAxis(const std::string& axis) { runtime_->input.ClearAxisOverride(axis); }

  // A pointer down and up at a screen point (pixels, origin top left).
  void Tap(cr::Vector2 screen, int pointer = 7) {
    runtime_->PointerDown(pointer, screen);
    runtime_->PointerUp(pointer, screen);
  }
  // The centre of an object's rect on screen.
  cr::Vector2 CentreOf(const std::string& path) { return Get<cr::RectTransform>(path).ScreenPixelRect().center(); }
  // Taps the centre of the element at `path`, so whatever covers it takes the tap instead.
  void TapObject(const std::string& path) { Tap(CentreOf(path)); }

  // Taps the topmost button whose onClick calls `handler` ("SetPause" or "UIController.SetPause"). False,
  // with the reason as a test failure, when no such button is there or something covers it.
  bool Click(const std::string& handler) {
    cr::EventSystem& events = service<cr::EventSystem>();
    auto targets = events.ClickTargets();
    for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
      cr::Button* b = it->button.Get();
      if (!b || !Calls(b->onClick, handler)) continue;
      if (events.HitTest(it->screenCentre) != &b->gameObject()) {
        ADD_FAILURE() << "the button '" << b->gameObject().name << "' calling " << handler << " is covered";
        return false;
      }
      Tap(it->screenCentre, kClickPointer);
      return true;
    }
    ADD_FAILURE() << "no clickable button calls " << handler;
    return false;
  }
  // Holds or lets go of the first element whose press (or release) binding calls `handler`.
  bool Press(const std::string& handler) { return PointerOn(handler, true); }
  bool Release(const std::string& handler) { return PointerOn(handler, false); }

  // --- Log ------------------------------------------------------------------------------------------------
  bool LogHas(const std::string& fragment) const { return runtime_->log.Contains(fragment); }
  bool LogHas(cr::LogLevel level, const std::string& fragment) const { return runtime_->log.Contains(level, fragment); }
  std::vector<cr::LogLine> Log() const { return runtime_->log.Lines(); }

 protected:
  static constexpr int kClickPointer = 900;
  static constexpr int kPressPointer = 901;

  static bool Calls(const cr::HandlerList& list, const std::string& handler) {
    for (const auto& b : list.bindings)
      if (b.handler == handler || b.component + "." + b.handler == handler) return true;
    return false;
  }
  bool PointerOn(const std::string& handler, bool down) {
    for (const auto& t : service<cr::EventSystem>().PressTargets()) {
      cr::EventTrigger* trigger = t.trigger.Get();
      if (!trigger || !Calls(down ? trigger->onPointerDown : trigger->onPointerUp, handler)) continue;
      if (down)
        runtime_->PointerDown(kPressPointer, t.screenCentre);
      else
        runtime_->PointerUp(kPressPointer, t.screenCentre);
      return true;
    }
    ADD_FAILURE() << "no element has a " << (down ? "press" : "release") << " binding calling " << handler;
    return false;
  }

  std::unique_ptr<cr::Runtime> runtime_;
};

}  // namespace crtest
