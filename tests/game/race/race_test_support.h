#pragma once
// The race fixture scene (tests/fixtures/race/scenes/race.json: two circuits' triggers, the four opponent cars,
// a player's car without a body, the race controller and traffic light) on a runtime with the game's behaviours
// and the generated art, and helpers to play it frame by frame.
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "cr_build_paths.h"
#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ads/admob.h"
#include "game/race/car_status.h"
#include "game/race/movimiento_coche_ia.h"
#include "game/race/ui_controller.h"
#include "tests/vehicle/vehicle_test_support.h"

namespace crtest {

class RaceWorld : public GameWorld {
 public:
  explicit RaceWorld(const std::string& scene = "scenes/race.json")
      : GameWorld({CR_BUILD_ASSETS, FixtureRoot() / "race"}) {
    Admob::ResetForNewProcess();
    UIController::terminado = false;
    if (!scene.empty()) {
      std::string error = Load(scene);
      if (!error.empty()) throw std::runtime_error(error);
    }
  }
  ~RaceWorld() {
    UIController::terminado = false;
    Admob::ResetForNewProcess();
  }

  UIController& ui() { return *Object("Canvas").GetComponent<UIController>(); }
  cr::SaveStore& prefs() { return rt().prefs(); }
  cr::Collider& Trigger(const std::string& path) { return *Object(path).GetComponent<cr::Collider>(); }
  // The player's car enters the trigger at `path`.
  void PlayerEnters(const std::string& path) {
    Object("Player").GetComponent<CarStatus>()->OnTriggerEnter(Trigger(path));
  }
  // Opponent k enters the trigger at `path`.
  void OpponentEnters(int k, const std::string& path) {
    Object("OpponentCar" + std::to_string(k)).GetComponent<movimientoCocheIA>()->OnTriggerEnter(Trigger(path));
  }
  // Holds the race clock at `seconds` (the clock stands still while the pause flag is set), so that the time
  // at the line is exact.
  void ClockAt(float seconds) {
    ui().guiTime = seconds;
    ui().minutes = std::floor(seconds / 60);  // as the clock last showed it
    ui().seconds = std::floor(std::fmod(seconds, 60.f));
    ui().pausa = true;
  }
  // From the scene's creation to the race being on (the clock starts at 3 s).
  void ToTheStart() { Seconds(3.1); }
  // The player's car through the checkpoints and over the line, then one frame for the race end.
  void PlayerFinishes(const std::string& circuit = "Circuit0") {
    for (const char* t : {"Primero", "Segundo", "Tercero", "Cuarto", "Meta"})
      PlayerEnters(circuit + "/Checkpoints/" + t);
    Steps(1);
  }
  std::string TextAt(const std::string& path) { return Object(path).GetComponent<cr::Text>()->text; }
  std::string SpriteAt(const std::string& path) {
    auto* image = Object(path).GetComponent<cr::Image>();
    return image && image->sprite ? image->sprite->path : "";
  }
};

}  // namespace crtest
