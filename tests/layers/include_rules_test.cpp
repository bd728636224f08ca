// The layers by their includes: engine/ never reaches into game/ or app/; game/ talks to the world through
// the engine's public headers only, never a backend library (SDL, OpenGL, OpenAL, Bullet, SQLite) or a
// header the engine keeps to itself; inside the engine each layer names only those below it. Every finding
// names the file, the line and the rule it breaks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "cr_build_paths.h"

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = fs::path(CR_SOURCE_ASSETS).parent_path();

struct Include {
  std::string file;  // relative to the source root
  int line;
  std::string target;  // as written, without the quotes or angle brackets
  bool system;         // <...>
};

std::vector<Include> IncludesUnder(const std::string& dir) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<Include> out;
  for (const auto& entry : fs::recursive_directory_iterator(kRoot / dir)) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(entry.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (std::regex_search(text, m, kInclude))
        out.push_back({fs::relative(entry.path(), kRoot).string(), n, m[2].str(), m[1].str() == "<"});
    }
  }
  return out;
}

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// Backend libraries: only the engine's own implementation files may include them.
bool IsBackend(const std::string& target) {
  for (const char* prefix :
       {"SDL", "SDL2/", "epoxy/", "GL/", "GLES", "AL/", "bullet/", "btBullet", "Bullet", "LinearMath/", "sqlite3"})
    if (StartsWith(target, prefix)) return true;
  return false;
}

// Engine headers that are the engine's own business: the runtime, backends, the renderer's insides, the physics
// world, the script runner, and the registration lists. Game code goes through the components and the game's
// services (engine/game_services.h).
bool IsEngineInternal(const std::string& target) {
  static const char* const kInternal[] = {
      "engine/engine_registration.h",
      "engine/runtime.h",
      "engine/driver/",
      "engine/platform/",
      "engine/ads/ad_overlay.h",
      "engine/ads/ad_worker.h",
      "engine/ads/house_ad_units.h",
      "engine/ads/house_ads.h",
      "engine/audio/audio_registration.h",
      "engine/audio/openal_backend.h",
      "engine/audio/silent_backend.h",
      "engine/audio/wav_decoder.h",
      "engine/device/network_route.h",
      "engine/device/system_device.h",
      "engine/device/window_device.h",
      "engine/physics/body_builder.h",
      "engine/physics/broadphase_groups.h",
      "engine/physics/bullet_math.h",
      "engine/physics/collider_shape.h",
      "engine/physics/contact_tracker.h",
      "engine/physics/grid_mesh_shape.h",
      "engine/physics/hull_over_mesh.h",
      "engine/physics/physics_records.h",
      "engine/physics/physics_registration.h",
      "engine/physics/physics_world.h",
      "engine/physics/pose_watch.h",
      "engine/physics/ray_caster.h",
      "engine/physics/static_groups.h",
      "engine/physics/transform_sync.h",
      "engine/physics/triangle_grid.h",
      "engine/physics/wheel_solver.h",
      "engine/render/font_atlas.h",
      "engine/render/gl_program.h",
      "engine/render/mesh_cache.h",
      "engine/render/mesh_chunks.h",
      "engine/render/render_registration.h",
      "engine/render/render_world.h",
      "engine/render/renderer.h",
      "engine/render/scene_renderer.h",
      "engine/render/screenshot.h",
      "engine/render/texture_cache.h",
      "engine/render/ui_batch.h",
      "engine/render/ui_painter.h",
      "engine/render/ui_renderer.h",
      "engine/render/procedural/procedural_mesh_cache.h",
      "engine/render/procedural/procedural_registration.h",
      "engine/scene/object_desc.h",
      "engine/scene/scene_builder.h",
      "engine/ui/ui_raycast.h",
      "engine/ui/ui_registration.h",
  };
  for (const char* p : kInternal)
    if (target == p || (std::string(p).back() == '/' && StartsWith(target, p))) return true;
  return false;
}

// The engine's layers, lowest first: core (with the asset types) -> reflect -> scene -> services (every
// subsystem folder) -> runtime (the files at engine/'s top) -> driver (the driver and replays, which run the
// runtime from outside).
enum class Layer { Core, Reflect, Scene, Services, Runtime, Driver };

Layer LayerOf(const std::string& engineFile) {
  const std::string rest = engineFile.substr(std::string("engine/").size());
  const size_t slash = rest.find('/');
  if (slash == std::string::npos) return Layer::Runtime;
  const std::string folder = rest.substr(0, slash);
  if (folder == "core" || folder == "assets") return Layer::Core;
  if (folder == "reflect") return Layer::Reflect;
  if (folder == "scene") return Layer::Scene;
  if (folder == "driver" || folder == "replay") return Layer::Driver;
  return Layer::Services;
}

// "" when `file` (under engine/) may include `target`, else the rule it breaks.
std::string LayerFault(const std::string& file, const std::string& target) {
  if (!StartsWith(target, "engine/")) return "";
  const Layer from = LayerOf(file), to = LayerOf(target);
  if (to <= from) return "";
  static const char* const kNames[] = {"core", "reflect", "scene", "services", "runtime", "driver"};
  return std::string(kNames[static_cast<int>(from)]) + " includes " + kNames[static_cast<int>(to)];
}

// "" when `file` may include the runtime (engine/runtime.h): only the program, the driver layer and the
// runtime's own implementation assemble the engine; everything else is handed what it uses.
std::string RuntimeFault(const std::string& file, const std::string& target) {
  if (target != "engine/runtime.h") return "";
  if (StartsWith(file, "app/") || StartsWith(file, "engine/driver/") || StartsWith(file, "engine/replay/") ||
      file == "engine/runtime.cpp")
    return "";
  return "only the program and the driver include the runtime";
}

std::string Where(const Include& inc) { return inc.file + ":" + std::to_string(inc.line) + ": " + inc.target; }

TEST(IncludeRules, TheEngineNeverIncludesTheGameTheProgramOrTheTests) {
  std::vector<std::string> wrong;
  for (const Include& inc : IncludesUnder("engine"))
    if (!inc.system &&
        (StartsWith(inc.target, "game/") || StartsWith(inc.target, "app/") || StartsWith(inc.target, "tests/")))
      wrong.push_back(Where(inc));
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(IncludeRules, EachEngineLayerIncludesOnlyTheLayersBelowIt) {
  std::vector<std::string> wrong;
  for (const Include& inc : IncludesUnder("engine"))
    if (!inc.system)
      if (const std::string fault = LayerFault(inc.file, inc.target); !fault.empty())
        wrong.push_back(Where(inc) + " (" + fault + ")");
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(IncludeRules, OnlyTheProgramAndTheDriverIncludeTheRuntime) {
  std::vector<std::string> wrong;
  for (const char* dir : {"engine", "game"})
    for (const Include& inc : IncludesUnder(dir))
      if (const std::string fault = RuntimeFault(inc.file, inc.target); !inc.system && !fault.empty())
        wrong.push_back(Where(inc) + " (" + fault + ")");
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(IncludeRules, GameCodeNeverIncludesABackendLibraryTheProgramOrAnEngineInternalHeader) {
  std::vector<std::string> wrong;
  for (const Include& inc : IncludesUnder("game")) {
    if (IsBackend(inc.target)) wrong.push_back(Where(inc) + " (a backend library)");
    if (!inc.system && StartsWith(inc.target, "app/")) wrong.push_back(Where(inc) + " (the program)");
    if (!inc.system && StartsWith(inc.target, "tests/")) wrong.push_back(Where(inc) + " (the tests)");
    if (!inc.system && IsEngineInternal(inc.target)) wrong.push_back(Where(inc) + " (engine-internal)");
  }
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

TEST(IncludeRules, EngineHeadersNamedAsInternalExist) {
  // A renamed header would silently drop out of the rule above.
  std::vector<std::string> missing;
  for (const char* p : {"engine/engine_registration.h", "engine/physics/physics_world.h", "engine/render/renderer.h",
                        "engine/audio/openal_backend.h"})
    if (!fs::exists(kRoot / p)) missing.push_back(p);
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
}

TEST(IncludeRules, TheCheckSeesTheFaultsItLooksFor) {
  EXPECT_TRUE(IsBackend("SDL2/SDL.h"));
  EXPECT_TRUE(IsBackend("AL/al.h"));
  EXPECT_TRUE(IsBackend("btBulletDynamicsCommon.h"));
  EXPECT_TRUE(IsBackend("sqlite3.h"));
  EXPECT_TRUE(IsBackend("epoxy/gl.h"));
  EXPECT_FALSE(IsBackend("string"));
  EXPECT_TRUE(IsEngineInternal("engine/physics/physics_world.h"));
  EXPECT_TRUE(IsEngineInternal("engine/driver/script_runner.h"));
  EXPECT_FALSE(IsEngineInternal("engine/physics/rigidbody.h"));
  EXPECT_TRUE(IsEngineInternal("engine/runtime.h"));
  EXPECT_FALSE(IsEngineInternal("engine/game_services.h"));

  const struct {
    const char* file;
    const char* target;
    const char* fault;
  } layerCases[] = {
      {"engine/reflect/field_codec.h", "engine/scene/game_object.h", "reflect includes scene"},
      {"engine/core/log.cpp", "engine/runtime.h", "core includes runtime"},
      {"engine/scene/scene.h", "engine/render/camera.h", "scene includes services"},
      {"engine/render/renderer.cpp", "engine/driver/args.h", "services includes driver"},
      {"engine/runtime.cpp", "engine/driver/script_runner.h", "runtime includes driver"},
      {"engine/scene/scene.cpp", "engine/runtime.h", "scene includes runtime"},
      {"engine/physics/rigidbody.cpp", "engine/runtime.h", "services includes runtime"},
      {"engine/driver/ui_commands.cpp", "engine/ui/button.h", ""},
      {"engine/replay/replay_player.cpp", "engine/runtime.h", ""},
      {"engine/ui/button.cpp", "engine/replay/replay_player.h", "services includes driver"},
      {"engine/ui/button.h", "engine/render/camera.h", ""},
      {"engine/reflect/load_context.h", "engine/assets/sprite.h", ""},
  };
  for (const auto& c : layerCases) EXPECT_EQ(LayerFault(c.file, c.target), c.fault) << c.file << " -> " << c.target;

  const struct {
    const char* file;
    bool allowed;
  } runtimeCases[] = {
      {"app/application.cpp", true},
      {"engine/driver/builtin_commands.cpp", true},
      {"engine/runtime.cpp", true},
      {"engine/behaviour.cpp", false},
      {"engine/scene/component.cpp", false},
      {"game/race/car.cpp", false},
      {"engine/replay/replay_recorder.cpp", true},
  };
  for (const auto& c : runtimeCases) EXPECT_EQ(RuntimeFault(c.file, "engine/runtime.h").empty(), c.allowed) << c.file;
  EXPECT_EQ(RuntimeFault("engine/scene/component.cpp", "engine/game_services.h"), "");
}

}  // namespace
