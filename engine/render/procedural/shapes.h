#pragma once
// The shapes a scene may name in a ProceduralMesh (and a circuit in its scenery), by name. The engine's
// catalogue starts with the primitives, centred on the origin and built to `size`: box, cylinder, cone,
// wedge, sphere, tube, ribbon and terrain. The game adds its models (vehicles, trees, track pieces) when it
// registers; a model stands on the ground and is stretched to fit `size`. An axis of 0 keeps the shape's own
// size there.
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
  std::function<Mesh(const ShapeParams&, std::string& error)> build;
};

// `size` with every 0 axis replaced by the shape's own.
Vector3 SizeOr(const ShapeParams& params, const Vector3& natural);
// `segments`, or the shape's own detail when it is 0.
int SegmentsOr(const ShapeParams& params, int natural);

class ShapeCatalogue {
 public:
  // The engine's primitives.
  ShapeCatalogue();

  // A shape of its own making; a name already present is replaced.
  void Add(ShapeInfo shape);
  // A shape built straight to the size asked for (0 axes filled from `natural`).
  void AddSized(std::string name, std::string description, Vector3 natural,
                std::function<Mesh(const ShapeParams&, Vector3 size)> make);
  // A model built at its own size, then stretched about its pivot to the size asked for.
  void AddModel(std::string name, std::string description, std::function<Mesh(const ShapeParams&)> make);

  const std::vector<ShapeInfo>& shapes() const { return shapes_; }
  const ShapeInfo* Find(std::string_view name) const;
  // "box, cylinder, ..." for messages.
  std::string Names() const;
  // Empty with `error` for an unknown name or parameters the shape cannot use (a negative size, too many
  // segments, ...).
  Mesh Build(std::string_view name, const ShapeParams& params, std::string& error) const;

 private:
  std::vector<ShapeInfo> shapes_;
};

}  // namespace cr::procedural
