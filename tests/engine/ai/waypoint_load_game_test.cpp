// An opponent without a usable path is a load error that names the file, the object and the field, never a
// car that stands on the grid.
#include <gtest/gtest.h>

#include "engine/scene/scene_loader.h"
#include "tests/game/game_world.h"

namespace crtest {
namespace {

// Loads a scene with one track and one opponent, and returns "" or the error of the stage that
// failed. Both arguments are pasted into the JSON as they are: lineChildren is a comma-separated
// list of objects or nothing, and waypoints must bring its own quotes unless it is null.
std::string Build(GameWorld& world, const std::string& lineChildren, const std::string& waypoints) {
  const std::string text = R"({"objects": [
    {"name": "Track", "children": [{"name": "Line", "children": [)" +
                           lineChildren + R"(]}]},
    {"prefab": "OpponentCar2", "name": "Opponent",
     "overrides": {"": {"components": {"WaypointDriver": {"waypoints": )" +
                           waypoints + R"(}}}}}]})";
  cr::SceneLoader loader(world.rt().context);
  std::string error;
  if (!loader.ParseText(text, "scenes/race.json", error)) return error;
  auto scene = loader.Build("Race", error);
  // Only the outcome matters: the built scene is dropped on return.
  return scene ? "" : error;
}

TEST(WaypointLoad, AnOpponentNeedsAPathOfThreeOrMorePoints) {
  const std::string three =
      R"({"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [30, 0, 0]}, {"name": "C", "position": [0, 0, 30]})";
  // Each case holds one piece of the expected message, so "no path" appears twice: once for the
  // place, once for the reason. In "two points" B and C share a position, so three children make 2
  // distinct waypoints.
  const struct {
    const char* what;
    std::string children, waypoints, error;
  } cases[] = {
      {"no path", three, "null", "scenes/race.json: objects[1]"},
      {"no path", three, "null", "WaypointDriver of 'Opponent' field 'waypoints': an opponent needs a path"},
      {"empty list", "", R"("Track/Line")",
       "scenes/race.json: objects[1].overrides[\"\"].components.WaypointDriver.waypoints: WaypointDriver of "
       "'Opponent' field 'waypoints': 'Line' has no children: the waypoint list is empty"},
      {"two points", R"({"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [30, 0, 0]},
                        {"name": "C", "position": [30, 0, 0]})",
       R"("Track/Line")", "'Line' has 2 distinct waypoints; a closed path needs at least 3"},
      {"a path that is not there", three, R"("Track/Nowhere")", "Track/Nowhere"},
      {"a good path", three, R"("Track/Line")", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new world for each case, so no earlier load can affect this one.
    GameWorld world;
    const std::string error = Build(world, c.children, c.waypoints);
    // Success needs its own check: searching for an empty string matches at position 0 of any
    // text, so the find below would pass on every error.
    if (c.error.empty())
      EXPECT_EQ(error, "");
    else
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace crtest
