#pragma once
// Every shape a scene may name in a ProceduralMesh, with what it honours of the parameters. Primitives
// (centred on the origin) and track pieces (standing on the ground) are built to `size`; vehicles, trees and
// rocks stand on the ground and are stretched to fit it. An axis of 0 keeps the shape's own size there.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/mesh.h"

namespace cr::procedural {

struct ShapeParams {
  Vector3 size{0, 0, 0};        // 0 on an axis: the shape's own size there
  std::optional<Color> color;   // the main colour (paint, leaves, the first stripe)
  std::optional<Color> color2;  // the second colour (accent, bark, the other stripe)
  int segments = 0;             // 0: the shape's own detail
  int seed = 0;                 // variation of trees, rocks and terrain
  // ribbon
  std::vector<Vector3> points;
  bool closed = false;
  float width = 10.f;
  std::vector<float> bank;
  float thickness = 0.5f;
  // terrain: hills rise only beyond this distance from the centre
  float flatRadius = 0.f;
};

struct ShapeInfo {
  std::string name;
  std::string description;
  Vector3 naturalSize;
  std::function<Mesh(const ShapeParams&, std::string& error)> build;
};

const std::vector<ShapeInfo>& Shapes();
const ShapeInfo* FindShape(std::string_view name);
// "box, cylinder, ..." for messages.
std::string ShapeNames();
// Empty with `error` for parameters the shape cannot use (a negative size, too many segments, ...).
Mesh BuildShape(std::string_view name, const ShapeParams& params, std::string& error);

}  // namespace cr::procedural
