#pragma once
// A mesh built from code at load time: the component builds its shape in Awake and hands it to the
// MeshRenderer on the same object (adding one when the object has none). Identical shapes in a scene share
// one mesh.
//
//   {"type": "ProceduralMesh", "shape": "pine_tree", "seed": 3, "color": "#1f7a4a"}
//   {"type": "ProceduralMesh", "shape": "ribbon", "points": [[0,0,0], [0,0,50], [30,0,80]], "width": 12}
//
// Fields (all optional except shape): shape (a name in the runtime's catalogue, see shapes.h), size [x, y, z] (0 keeps
// the shape's own on that axis), color, color2, segments, seed; ribbon: points, closed, width, bank (degrees, one or
// per point), thickness; terrain: flatRadius. An unknown shape stops the scene load; parameters the shape cannot use
// are logged with the object's name and leave the renderer without a mesh.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/reflect/field_codec.h"
#include "engine/render/procedural/shapes.h"
#include "engine/scene/component.h"

namespace cr {

// A shape name; the load checks it against the runtime's catalogue once the scene is built.
struct ProceduralShapeName {
  std::string value = "box";
};

// A colour that may be left out (the shape then uses its own).
struct OptionalColor {
  std::optional<Color> value;
};

class ProceduralMesh : public Component {
 public:
  ProceduralShapeName shape;
  Vector3 size{0, 0, 0};
  OptionalColor color;
  OptionalColor color2;
  int segments = 0;
  int seed = 0;
  std::vector<Vector3> points;
  bool closed = false;
  float width = 10.f;
  std::vector<float> bank;
  float thickness = 0.5f;
  float flatRadius = 0.f;

  void Awake() override;

  // The built mesh (null before Awake, or when the parameters were refused).
  const MeshPtr& mesh() const { return mesh_; }
  procedural::ShapeParams Params() const;
  // Builds (or reuses from the scene's cache) the mesh for the current fields; null with `error`.
  MeshPtr Build(std::string& error);

 private:
  MeshPtr mesh_;
};

template <>
struct FieldCodec<ProceduralShapeName> {
  static const char* Describe() { return "shape name"; }
  static std::string Read(const Json& j, LoadContext&, ProceduralShapeName& out) {
    if (!j.is_string()) return "expected a shape name";
    out.value = j.get<std::string>();
    return "";
  }
  static void Copy(const ProceduralShapeName& src, ProceduralShapeName& dst, CopyContext&) { dst = src; }
};

template <>
struct FieldCodec<OptionalColor> {
  static const char* Describe() { return "colour [r, g, b, a] or \"#rrggbb\", or null"; }
  static std::string Read(const Json& j, LoadContext&, OptionalColor& out) {
    if (j.is_null()) return out.value.reset(), "";
    Color c;
    if (auto e = ReadColor(j, c); !e.empty()) return e;
    out.value = c;
    return "";
  }
  static void Copy(const OptionalColor& src, OptionalColor& dst, CopyContext&) { dst = src; }
};

}  // namespace cr
