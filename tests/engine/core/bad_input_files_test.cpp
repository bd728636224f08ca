// Every reader of files from outside, fed the same kinds of bad input: a number a double cannot hold, a path
// that is not a regular file, nesting without end, a non-finite number. Each ends in one line naming the file
// (and the JSON path where there is one): never an exception, a crash, a hang or a silent success.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "engine/ads/ads_settings.h"
#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/core/project_settings.h"
#include "engine/driver/script.h"
#include "engine/road/circuit_data.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/scene_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using crtest::TempDir;
using crtest::WriteFile;

// A complete ads asset, so that a failure in the ads test comes from the settings file or the
// variable laid over it.
constexpr const char* kAdsAsset =
    R"({"APP_ID": "a", "BANNER_ID": "b", "INTERSTITIAL_ID": "i", "REWARDED_ID": "r", "REWARD_AMOUNT": 100})";

// One bad file and the pieces its error must contain. The pieces are searched for separately, so
// the wording between them is left open.
struct Case {
  std::string name;
  std::string text;                   // the file's bytes
  std::vector<std::string> mentions;  // what the one-line error must say
};

// A path that exists but is no regular file.
enum class Odd { Directory, Fifo };

// A FIFO is the harsher kind: opening one for reading blocks until somebody writes, so a reader
// that opens before checking the file type would hang the test. The ASSERT leaves only this
// function, not the test that called it.
void MakeOdd(const std::filesystem::path& path, Odd kind) {
  std::filesystem::create_directories(path.parent_path());
  if (kind == Odd::Directory)
    std::filesystem::create_directories(path);
  else
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
}

// An object with `levels` levels below it, each the only child of the one before.
std::string NestedObject(int levels) {
  // The opening and closing halves grow together, which keeps the text well-formed at any depth,
  // without recursion here.
  std::string open, close;
  for (int i = 0; i < levels; ++i) {
    open += R"({"name": "n", "children": [)";
    close += "]}";
  }
  // The leaf is one object more, so the result is levels + 1 objects deep: one level gives
  // {"name": "n", "children": [{"name": "leaf"}]}.
  return open + R"({"name": "leaf"})" + close;
}

// Each level costs two levels of JSON, an object and its array. With 101 levels that is 2 + 202 +
// 1 = 205, under the JSON limit of 256, so the limit on objects answers; with 100000 the JSON
// limit is reached first.
std::string NestedObjects(int levels) { return R"({"objects": [)" + NestedObject(levels) + "]}"; }

// Well-formed apart from its depth: two levels under "a" give {"a": [[]]}. A million of them would
// exhaust the stack of a parser that recurses without a limit.
std::string NestedArrays(const std::string& key, int levels) {
  return "{\"" + key + "\": " + std::string(static_cast<size_t>(levels), '[') +
         std::string(static_cast<size_t>(levels), ']') + "}";
}

void ExpectMentions(const std::string& error, const Case& c) {
  // The error is meant for a single log line, so text taken from the file must not bring a line
  // break into it.
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  // Bounds what the input can push into the message. A path through 127 nested objects, at 12
  // characters for each ".children[0]", would already be over 1500, so long paths and keys have to
  // be shortened.
  EXPECT_LT(error.size(), 1200u) << c.name;
  for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << c.name << ": " << error;
}

TEST(BadInputFiles, Scenes) {
  // The two large numbers fail at different stages. 1e999 does not fit a double, so the parser
  // refuses it and the path ends at position[0]; 1e300 parses but does not fit a float, so the
  // vector is refused as a whole and the path ends at position. NaN is not JSON at all, which
  // leaves only a byte offset to report.
  const Case cases[] = {
      {"a number past a double",
       R"({"objects": [{"name": "A", "position": [1e999, 0, 0]}]})",
       {"scenes/t.json: objects[0].position[0]: number overflow parsing '1e999'"}},
      {"a number past a float",
       R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
       {"scenes/t.json: objects[0].position: expected [x, y, z]"}},
      {"a non-finite literal",
       R"({"objects": [{"name": "A", "position": [NaN, 0, 0]}]})",
       {"scenes/t.json: malformed JSON at byte"}},
      {"objects one level too deep",
       NestedObjects(101),
       {"scenes/t.json: objects[0].children[0]", "objects nested deeper than 100 levels"}},
      {"objects 100000 deep", NestedObjects(100000), {"scenes/t.json: objects[0]", "nested deeper than 256 levels"}},
      {"arrays a million deep", NestedArrays("objects", 1000000), {"scenes/t.json: objects", "nested deeper"}},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder and runtime, so nothing loaded or cached for one can answer
    // for the next.
    TempDir dir;
    auto rt = crtest::MakeRuntime({dir.Path()});
    WriteFile(dir / "scenes/t.json", c.text);
    std::string error;
    EXPECT_FALSE(cr::SceneLoader::Load(rt->context, "T", "scenes/t.json", error)) << c.name;
    ExpectMentions(error, c);
  }
  // The last object level allowed still loads.
  TempDir dir;
  auto rt = crtest::MakeRuntime({dir.Path()});
  // 99 levels and the leaf make 100 nested objects, which the limit of 100 still lets through.
  WriteFile(dir / "scenes/t.json", NestedObjects(99));
  std::string error;
  EXPECT_TRUE(cr::SceneLoader::Load(rt->context, "T", "scenes/t.json", error)) << error;
  for (Odd odd : {Odd::Directory, Odd::Fifo}) {
    MakeOdd(dir / "scenes/odd.json", odd);
    EXPECT_FALSE(cr::SceneLoader::Load(rt->context, "T", "scenes/odd.json", error));
    EXPECT_NE(error.find("scenes/odd.json"), std::string::npos) << error;
    // Both kinds use the same path, and mkfifo fails on a path that already exists.
    std::filesystem::remove_all(dir / "scenes/odd.json");
  }
}

TEST(BadInputFiles, Prefabs) {
  // The file itself is the outermost object, so the paths start at its own keys, without
  // objects[0]. 120 levels are 241 levels of JSON, still under 256, so the limit on objects is the
  // one reported.
  const Case cases[] = {
      {"a number past a double",
       R"({"name": "B", "scale": [1, -1e999, 1]})",
       {"prefabs/Bad.json: scale[1]: number overflow parsing '-1e999'"}},
      {"objects too deep",
       NestedObject(120),
       {"prefabs/Bad.json: children[0]", "objects nested deeper than 100 levels"}},
      {"arrays a million deep", NestedArrays("children", 1000000), {"prefabs/Bad.json: children", "nested deeper"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    auto rt = crtest::MakeRuntime({dir.Path()});
    // The scene is valid and only names the prefab. The load must still fail, and the error must
    // point at the prefab's file, not at the scene that asked for it.
    WriteFile(dir / "scenes/t.json", R"({"objects": [{"prefab": "Bad"}]})");
    WriteFile(dir / "prefabs/Bad.json", c.text);
    std::string error;
    EXPECT_FALSE(cr::SceneLoader::Load(rt->context, "T", "scenes/t.json", error)) << c.name;
    ExpectMentions(error, c);
  }
  for (Odd odd : {Odd::Directory, Odd::Fifo}) {
    // A new folder for each kind, so nothing has to be removed between them.
    TempDir dir;
    auto rt = crtest::MakeRuntime({dir.Path()});
    WriteFile(dir / "scenes/t.json", R"({"objects": [{"prefab": "Odd"}]})");
    MakeOdd(dir / "prefabs/Odd.json", odd);
    std::string error;
    EXPECT_FALSE(cr::SceneLoader::Load(rt->context, "T", "scenes/t.json", error));
    EXPECT_NE(error.find("prefabs/Odd.json"), std::string::npos) << error;
  }
}

TEST(BadInputFiles, ProjectSettings) {
  const Case cases[] = {
      {"a number past a double",
       R"({"startScene": "A", "scenes": {"A": "a.json"}, "raysHitTriggers": 1e400})",
       {"project.json: raysHitTriggers: number overflow parsing '1e400'"}},
      {"a non-finite literal", R"({"raysHitTriggers": Infinity})", {"project.json: malformed JSON at byte"}},
      {"arrays a million deep", NestedArrays("layers", 1000000), {"project.json: layers", "nested deeper"}},
  };
  // The settings are loaded straight from a path, so no runtime is needed here.
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "project.json", c.text);
    cr::ProjectSettings settings;
    std::string error;
    EXPECT_FALSE(settings.Load(dir / "project.json", error)) << c.name;
    ExpectMentions(error, c);
  }
  for (Odd odd : {Odd::Directory, Odd::Fifo}) {
    TempDir dir;
    MakeOdd(dir / "project.json", odd);
    cr::ProjectSettings settings;
    std::string error;
    EXPECT_FALSE(settings.Load(dir / "project.json", error));
    // The error must go on to say what the path is instead of a file; the text stops at "is a" so
    // that one check fits both kinds.
    EXPECT_NE(error.find((dir / "project.json").string() + ": cannot read the project settings: is a"),
              std::string::npos)
        << error;
  }
}

// LoadAdsSettings has no error result: a bad input must leave the settings disabled, with the
// reason in problem.
TEST(BadInputFiles, AdsSettings) {
  const Case cases[] = {
      {"a number past a double", R"({"LATENCY": 1e999})", {"config/ads.json: LATENCY: number overflow"}},
      {"a non-finite literal", R"({"LATENCY": NaN})", {"config/ads.json: malformed JSON at byte"}},
      {"arrays a million deep", NestedArrays("BANNER_ID", 1000000), {"config/ads.json: BANNER_ID", "nested deeper"}},
  };
  // Writes the good asset under assets, then loads it together with config/ads.json and the given
  // variables. A test must put its config file in place before calling this. The variables come in
  // as a map, so the environment of the test process is not touched.
  auto load = [](TempDir& dir, const std::map<std::string, std::string>& env = {}) {
    cr::Logger log;
    cr::AssetStore assets(log);
    assets.SetRoots({dir / "assets"});
    WriteFile(dir / "assets/ads.json", kAdsAsset);
    return cr::LoadAdsSettings(assets, dir / "config/ads.json", env, "CIRCUITRUSH_ADS_");
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFile(dir / "config/ads.json", c.text);
    cr::AdsSettings s = load(dir);
    EXPECT_FALSE(s.enabled) << c.name;
    ExpectMentions(s.problem, c);
  }
  for (Odd odd : {Odd::Directory, Odd::Fifo}) {
    TempDir dir;
    MakeOdd(dir / "config/ads.json", odd);
    cr::AdsSettings s = load(dir);
    EXPECT_FALSE(s.enabled);
    EXPECT_NE(s.problem.find("config/ads.json: cannot read the ads settings: is a"), std::string::npos) << s.problem;
  }
  // Conversion functions such as strtod accept all four: they read inf and nan as numbers and turn
  // 1e999 into infinity. A successful conversion is therefore not enough, and the value itself
  // must be checked for being finite.
  for (const char* value : {"inf", "nan", "1e999", "-inf"}) {
    TempDir dir;
    cr::AdsSettings s = load(dir, {{"CIRCUITRUSH_ADS_REWARD_AMOUNT", value}});
    EXPECT_FALSE(s.enabled) << value;
    EXPECT_NE(s.problem.find("CIRCUITRUSH_ADS_REWARD_AMOUNT"), std::string::npos) << s.problem;
  }
}

TEST(BadInputFiles, CircuitData) {
  // Left without its closing brace on purpose: each case appends one more key and then closes the
  // object, so the points are good and only the added part can be at fault.
  const std::string ring = R"({"points": [[0, 0, 0], [0, 0, 100], [40, 0, 140], [80, 0, 100]])";
  // The seed is 2 to the 40th, whose low 32 bits are zero, so plain truncation would quietly turn
  // it into seed 0. The long lap keeps each point within 10000 of the origin, so only the check of
  // the length can refuse it. The ground spans 9000 between its points, which is 4500 cells of
  // size 2; the other 120 of the 4620 lie beyond them. The megabyte key must appear cut short,
  // since the message is held under 1200 characters.
  const Case cases[] = {
      {"a number past a double",
       R"({"points": [[0, 0, 0], [0, 1e999, 100]]})",
       {"circuits/t.json: points[1][1]: number overflow parsing '1e999'"}},
      {"a number past a float",
       ring + R"(, "scenery": [{"shape": "tree", "at": 10, "across": -1e300}]})",
       {"circuits/t.json: scenery[0].across: expected a number between -3.4e38 and 3.4e38"}},
      {"a seed past 32 bits",
       ring + R"(, "ground": {"seed": 1099511627776}})",
       {"circuits/t.json: ground.seed: expected a whole number that fits in 32 bits"}},
      {"a non-finite literal", R"({"points": [[0, Infinity, 0]]})", {"circuits/t.json: malformed JSON at byte"}},
      {"arrays a million deep", NestedArrays("points", 1000000), {"circuits/t.json: points", "nested deeper"}},
      {"a point far beyond any circuit",
       R"({"points": [[1e30, 0, 0], [0, 0, 1e30], [-1e30, 0, 0], [0, 0, -1e30]]})",
       {"circuits/t.json: points[0][0]: must be between -10000 and 10000 (it is 1e+30)"}},
      {"a lap of thousands of kilometres",
       R"({"points": [[0, 0, 0], [9000, 0, 0], [9000, 0, 9000], [0, 0, 9000],
                      [-9000, 0, 0], [0, 0, -9000], [5000, 0, -9000], [9000, 0, -5000], [-9000, 0, 9000],
                      [9000, 0, -9000], [-9000, 0, -9000], [9000, 0, 9000], [-5000, 0, 5000]]})",
       {"circuits/t.json: points: a lap of about", "at most 100 km"}},
      {"a ground grid of hundreds of millions of cells",
       R"({"points": [[0, 0, 0], [9000, 0, 0], [9000, 0, 9000], [0, 0, 9000]], "ground": {"cell": 2}})",
       {"circuits/t.json: ground.cell: the ground would be 4620 by 4620 cells"}},
      {"a tilt steeper than a wall", ring + R"(, "ground": {"tilt": [0, 1e30]}})", {"circuits/t.json: ground.tilt:"}},
      {"a megabyte key", ring + ", \"" + std::string(1 << 20, 'k') + "\": 1}", {"circuits/t.json: kkk", "bytes)"}},
  };
  for (const auto& c : cases) {
    // ParseCircuit takes the text and a name to use in errors, and reads no file. Paths that are
    // not regular files are therefore tested below through a scene whose Circuit component names
    // one.
    cr::road::CircuitData data;
    std::string error;
    EXPECT_FALSE(cr::road::ParseCircuit(c.text, "circuits/t.json", data, error)) << c.name;
    ExpectMentions(error, c);
  }
  for (Odd odd : {Odd::Directory, Odd::Fifo}) {
    TempDir dir;
    auto rt = crtest::MakeRuntime({dir.Path()});
    WriteFile(dir / "scenes/t.json",
              R"({"objects": [{"name": "C", "components": [{"type": "Circuit", "circuit": "circuits/odd.json"}]}]})");
    MakeOdd(dir / "circuits/odd.json", odd);
    std::string error;
    EXPECT_FALSE(cr::SceneLoader::Load(rt->context, "T", "scenes/t.json", error));
    // As with prefabs, the error must name the circuit's file and not just the scene.
    EXPECT_NE(error.find("circuits/odd.json"), std::string::npos) << error;
  }
}

// Only the path is bad here; the contents of a script are not looked at. The kinds that exist must
// be told apart from a missing file, which is reported with "No such file".
TEST(BadInputFiles, Scripts) {
  for (Odd odd : {Odd::Directory, Odd::Fifo}) {
    TempDir dir;
    MakeOdd(dir / "run.script", odd);
    cr::Script script;
    std::string error;
    EXPECT_FALSE(cr::LoadScript((dir / "run.script").string(), script, error));
    EXPECT_NE(error.find("run.script': is a"), std::string::npos) << error;
  }
  TempDir dir;
  cr::Script script;
  std::string error;
  EXPECT_FALSE(cr::LoadScript((dir / "missing.script").string(), script, error));
  EXPECT_NE(error.find("missing.script': No such file"), std::string::npos) << error;
}

}  // namespace
