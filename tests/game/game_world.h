#pragma once
// The behaviour harness with the game in it: the game's behaviours and models, the game's project settings (layers and
// scene table) and a temporary folder of tiny sounds in front of the source assets, so game scenes load
// whether or not the sound generator has run. The shared globals start at their process-start values and are
// put back when the world ends.
//
//   crtest::GameWorld world;                       // or GameWorld({FixtureRoot() / "physics"})
//   ASSERT_EQ(world.Load("DriveTest"), "");
//   world.SetAxis("Vertical", 1);
//   world.Seconds(2);
#include <filesystem>
#include <string>
#include <vector>

#include "cr_build_paths.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/game_facts.h"
#include "tests/game/source_facts.h"
#include "game/state/global_vars.h"
#include "game/state/shared_globals.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace crtest {

// A short silent stand-in for every sound a vehicle prefab names.
inline void WriteVehicleSounds(const std::filesystem::path& root) {
  LoadSourceFacts();
  for (const SoundFacts& sound : Facts().sounds)
    if (sound.vehicle) WriteFile(root / "sounds" / (sound.name + ".wav"), Wav({1, 8000, 16, 4000}));
}

// Resets the shared globals before anything else is built, and again once the runtime is gone.
struct SharedGlobalsReset {
  SharedGlobalsReset() { ResetSharedGlobals(); }
  ~SharedGlobalsReset() { ResetSharedGlobals(); }
};

class GameWorld : private SharedGlobalsReset, private TempDir, public TestWorld {
 public:
  // `roots` come after the sounds and before the game's own assets.
  explicit GameWorld(std::vector<std::filesystem::path> roots = {})
      : TestWorld(Options(TempDir::Path(), std::move(roots))) {}

 private:
  static WorldOptions Options(const std::filesystem::path& sounds, std::vector<std::filesystem::path> roots) {
    WriteVehicleSounds(sounds);
    WorldOptions o;
    o.assetRoots.push_back(sounds);
    for (auto& r : roots) o.assetRoots.push_back(std::move(r));
    o.assetRoots.emplace_back(CR_SOURCE_ASSETS);
    o.registerTypes = RegisterGameBehaviours;
    o.registerShapes = RegisterGameModels;
    o.project = std::filesystem::path(CR_SOURCE_ASSETS) / "project.json";
    return o;
  }
};

}  // namespace crtest
