// One physics step of a race-sized load: 5 vehicles (3 bikes, 2 hover cars, from the game's prefabs) driving
// in circles on a 20,000-triangle road mesh, with 20 kinematic boxes shuttling over it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "cr_build_paths.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/prefab.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/global_vars.h"
#include "game/state/shared_globals.h"
#include "tests/game/source_facts.h"
#include "tests/support/scene_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The prefabs name sounds; short silent ones do, whether or not the sound generator has run.
void WriteSilentSounds(const fs::path& root) {
  for (const SoundFacts& sound : crtest::LoadSourceFacts().sounds)
    if (sound.vehicle) crtest::WriteFile(root / "sounds" / (sound.name + ".wav"), crtest::Wav({1, 8000, 16, 800}));
}

// A 400 m square of gentle hills: 100 x 100 quads, two triangles each.
cr::MeshPtr Road() {
  auto mesh = std::make_shared<cr::Mesh>();
  constexpr int kQuads = 100;
  constexpr float kSize = 400, kStep = kSize / kQuads;
  for (int z = 0; z <= kQuads; ++z)
    for (int x = 0; x <= kQuads; ++x) {
      const float px = x * kStep - kSize / 2, pz = z * kStep - kSize / 2;
      mesh->positions.push_back({px, 0.4f * std::sin(px * 0.05f) * std::cos(pz * 0.04f), pz});
    }
  for (int z = 0; z < kQuads; ++z)
    for (int x = 0; x < kQuads; ++x) {
      const uint32_t a = z * (kQuads + 1) + x, b = a + 1, c = a + kQuads + 1, d = c + 1;
      mesh->indices.insert(mesh->indices.end(), {a, c, b, b, c, d});
    }
  return mesh;
}

struct RaceLoad {
  RaceLoad() {
    GlobalVars::sound = false;
    cr::RuntimeConfig config;
    WriteSilentSounds(sounds.Path());
    config.assetRoots = {sounds.Path(), CR_SOURCE_ASSETS};
    config.echoLog = false;
    runtime = std::make_unique<cr::Runtime>(std::move(config));
    RegisterGameBehaviours(runtime->types);
    RegisterGameModels(runtime->shapes);
    std::string error;
    runtime->project.Load(fs::path(CR_SOURCE_ASSETS) / "project.json", error);
    auto owned = std::make_unique<cr::Scene>(runtime->context, "Bench");
    scene = owned.get();
    runtime->scenes.SetActiveScene(std::move(owned));

    scene->CreateObject("road").AddComponent<cr::MeshCollider>().SetMesh(Road());
    auto bike = cr::LoadPrefab(runtime->context, "Bike", error);
    auto car = cr::LoadPrefab(runtime->context, "HoverCar", error);
    if (!bike || !car) throw std::runtime_error(error);
    for (int i = 0; i < 5; ++i) {
      const cr::Vector3 at(-60.f + 30.f * i, i < 3 ? 0.5f : 1.5f, 0);
      cr::Instantiate(i < 3 ? *bike : *car, *scene, at, cr::Quaternion(1, 0, 0, 0));
    }
    for (int i = 0; i < 20; ++i) {
      cr::GameObject& box = scene->CreateObject("Shuttle");
      box.transform().SetLocalPosition({-100.f + 10.f * i, 1.f, 60});
      box.AddComponent<cr::BoxCollider>().SetSize({2, 2, 2});
      box.AddComponent<cr::Rigidbody>().SetKinematic(true);
      shuttles[i] = &box.transform();
    }
    runtime->input.SetAxisOverride("Vertical", 1);
    runtime->input.SetAxisOverride("Horizontal", 0.4f);
    for (int i = 0; i < 150; ++i) Frame();  // everyone up to speed and turning
  }
  ~RaceLoad() {
    runtime.reset();
    ResetSharedGlobals();
  }

  // Vehicles still on the road and moving: the load stayed what it claims to be.
  double Driving() const {
    int n = 0;
    for (const auto& root : scene->roots()) {
      const auto* body = root->GetComponent<cr::Rigidbody>();
      if (!body || body->isKinematic()) continue;
      const cr::Vector3 p = root->transform().position();
      n += std::fabs(p.x) < 200 && std::fabs(p.z) < 200 && p.y > -2 && glm::length(body->velocity()) > 3;
    }
    return n;
  }

  // The track's pieces move in the frame, before the fixed step sees them.
  void MoveShuttles() {
    clock += 0.02f;
    for (int i = 0; i < 20; ++i) {
      const cr::Vector3 at = shuttles[i]->localPosition();
      shuttles[i]->SetLocalPosition({at.x, 1.f + 3.f * std::sin(clock + i), at.z});
    }
  }
  void Frame() {
    MoveShuttles();
    runtime->Frame(0.02);
  }
  // What the runtime does for one fixed step: FixedUpdate of every behaviour, then the physics. The clock and
  // the routines move on too, or the bikes' gear changes would never end.
  void FixedStep() {
    MoveShuttles();
    cr::Time& time = runtime->time;
    time.time += 0.02;
    time.fixedTime = time.time;
    time.frameCount++;
    time.inFixedStep = true;
    time.deltaTime = 0.02f;
    scene->RunFixedUpdate();
    for (cr::SceneService* s : scene->services()) s->FixedStep(0.02f);
    time.inFixedStep = false;
    scene->RunRoutines();
  }

  crtest::TempDir sounds{"cr-physics-bench"};  // outlives the runtime, which reads from it
  std::unique_ptr<cr::Runtime> runtime;
  cr::Scene* scene = nullptr;
  cr::Transform* shuttles[20] = {};
  float clock = 0;
};

void BM_PhysicsFixedStep(benchmark::State& state) {
  RaceLoad load;
  for (auto _ : state) load.FixedStep();
  state.counters["vehicles_driving"] = load.Driving();
}

void BM_PhysicsWholeFrame(benchmark::State& state) {
  RaceLoad load;
  for (auto _ : state) load.Frame();
  state.counters["vehicles_driving"] = load.Driving();
}

}  // namespace

BENCHMARK(BM_PhysicsFixedStep)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_PhysicsWholeFrame)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
