#pragma once
// Scenes of track pieces for the tests: the game's behaviours on a runtime of fixed 0.02 s frames, and a
// recorder of when a moving piece leaves and reaches its ends.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/scene_loader.h"
#include "tests/game/game_world.h"

namespace crtest {

inline std::filesystem::path TrackFixtures() { return FixtureRoot() / "track"; }

// Loads scene text as if it were the file `file`; "" or the load error.
inline std::string LoadSceneText(GameWorld& world, const std::string& text, const std::string& file) {
  cr::SceneLoader loader(world.rt().context);
  std::string error;
  if (!loader.ParseText(text, file, error)) return error;
  auto scene = loader.Build("test", error);
  if (scene) world.rt().scenes.SetActiveScene(std::move(scene));
  return error;
}

// Steps frames and notes the game clock at every change between moving and standing still of one value
// (a coordinate of a piece): the times it stopped and the times it started again.
struct MotionLog {
  std::vector<double> stops, starts;
  std::vector<float> stopValues;  // where it stood still each time
};

inline MotionLog RecordMotion(GameWorld& world, double seconds, const std::function<float()>& value) {
  MotionLog log;
  float last = value();
  bool moving = true;
  const int frames = static_cast<int>(seconds / 0.02 + 0.5);
  for (int i = 0; i < frames; ++i) {
    world.Steps(1);
    const float now = value();
    const bool movedNow = std::fabs(now - last) > 1e-6f;
    if (moving && !movedNow) {
      log.stops.push_back(world.rt().time.time);
      log.stopValues.push_back(now);
    }
    if (!moving && movedNow) log.starts.push_back(world.rt().time.time);
    moving = movedNow;
    last = now;
  }
  return log;
}

}  // namespace crtest
