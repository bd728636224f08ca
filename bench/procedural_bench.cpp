// What the procedural meshes cost when a race scene loads: one of every shape, a circuit-sized road loop and
// the hills around it. Scenes build each distinct shape once (identical ones share a mesh).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/render/procedural/shapes.h"
#include "game/models/game_models.h"

namespace {

namespace procedural = cr::procedural;

// The engine's primitives and the game's models, as a game runtime has them.
const procedural::ShapeCatalogue& Shapes() {
  static const procedural::ShapeCatalogue shapes = [] {
    procedural::ShapeCatalogue s;
    RegisterGameModels(s);
    return s;
  }();
  return shapes;
}

void BM_EveryShapeOnce(benchmark::State& state) {
  size_t triangles = 0;
  for (auto _ : state) {
    triangles = 0;
    for (const auto& shape : Shapes().shapes()) {
      procedural::ShapeParams p;
      if (shape.name == "ribbon") p.points = {{0, 0, 0}, {0, 0, 20}, {20, 0, 20}};
      std::string error;
      triangles += Shapes().Build(shape.name, p, error).TriangleCount();
    }
  }
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_EveryShapeOnce)->Unit(benchmark::kMillisecond);

// A 2 km closed circuit with a point every 5 m, banked in its bends.
void BM_CircuitRoad(benchmark::State& state) {
  procedural::ShapeParams p;
  const int points = 400;
  for (int i = 0; i < points; ++i) {
    const float a = 2 * cr::Mathf::PI * i / points;
    p.points.push_back({std::cos(a) * 300 + std::cos(3 * a) * 40, std::sin(2 * a) * 4, std::sin(a) * 300});
    p.bank.push_back(std::sin(3 * a) * 8);
  }
  p.closed = true;
  p.width = 12;
  size_t triangles = 0;
  for (auto _ : state) {
    std::string error;
    triangles = Shapes().Build("ribbon", p, error).TriangleCount();
  }
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_CircuitRoad)->Unit(benchmark::kMillisecond);

void BM_Terrain(benchmark::State& state) {
  procedural::ShapeParams p;
  p.size = {800, 30, 800};
  p.segments = int(state.range(0));
  p.flatRadius = 320;
  size_t triangles = 0;
  for (auto _ : state) {
    std::string error;
    triangles = Shapes().Build("terrain", p, error).TriangleCount();
  }
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_Terrain)->Arg(32)->Arg(64)->Arg(128)->Unit(benchmark::kMillisecond);

}  // namespace
