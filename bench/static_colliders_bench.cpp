// One physics step of a scene with many static colliders (a circuit's barriers, posts and kerbs) and a few
// bodies moving over them. The static pieces should cost the step next to nothing, however many there are.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime.h"

namespace {

struct StaticField {
  explicit StaticField(int pieces) {
    cr::RuntimeConfig config;
    config.echoLog = false;
    runtime = std::make_unique<cr::Runtime>(std::move(config));
    auto owned = std::make_unique<cr::Scene>(runtime->context, "Bench");
    scene = owned.get();
    runtime->scenes.SetActiveScene(std::move(owned));
    cr::GameObject& ground = scene->CreateObject("Ground");
    ground.transform().SetLocalPosition({0, -1, 0});
    ground.AddComponent<cr::BoxCollider>().SetSize({4000, 2, 4000});
    // Pieces on a square grid 4 m apart, grouped under a few parents as a circuit's are.
    const int side = static_cast<int>(std::ceil(std::sqrt(pieces)));
    cr::GameObject* group = nullptr;
    for (int i = 0; i < pieces; ++i) {
      if (i % 500 == 0) group = &scene->CreateObject("Group");
      cr::GameObject& piece = scene->CreateObject("Piece", &group->transform());
      piece.transform().SetLocalPosition({4.f * (i % side) - 2.f * side, 0.5f, 4.f * (i / side) - 2.f * side});
      piece.AddComponent<cr::BoxCollider>().SetSize({1, 1, 1});
    }
    for (int i = 0; i < 5; ++i) {
      cr::GameObject& ball = scene->CreateObject("Ball");
      ball.transform().SetLocalPosition({2.f + 4.f * i, 3.f, 2.f});
      ball.AddComponent<cr::SphereCollider>().SetRadius(0.5f);
      auto& body = ball.AddComponent<cr::Rigidbody>();
      body.SetVelocity({3, 0, 1});
      balls[i] = &body;
    }
    for (int i = 0; i < 3; ++i) Step();  // the world built
  }
  void Step() {
    for (cr::SceneService* s : scene->services()) s->FixedStep(0.02f);
  }
  std::unique_ptr<cr::Runtime> runtime;
  cr::Scene* scene = nullptr;
  cr::Rigidbody* balls[5] = {};
};

void BM_StepWithStaticColliders(benchmark::State& state) {
  StaticField field(static_cast<int>(state.range(0)));
  for (auto _ : state) field.Step();
  state.counters["pieces"] = static_cast<double>(state.range(0));
}

}  // namespace

BENCHMARK(BM_StepWithStaticColliders)->Arg(100)->Arg(2000)->Arg(12500)->Arg(100000)->Unit(benchmark::kMicrosecond);
