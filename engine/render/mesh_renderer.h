#pragma once
// Draws a mesh with a material at its object's transform.
#include "engine/core/mesh.h"
#include "engine/reflect/field_codec.h"
#include "engine/scene/mesh_holder.h"

namespace cr {

struct Material {
  Color baseColor{1, 1, 1, 1};  // multiplies the vertex colours; alpha below 1 draws it see-through
  Color emissive{0, 0, 0, 1};   // added after lighting, so lamps and signs glow at night and in fog
  bool unlit = false;           // colour as given, no light or shade (sky props, markings)
};

// A see-through copy's material (a ghost car): the tint's alpha below 1 puts it in the see-through pass, and a
// faint glow of the tint keeps it readable in shade and fog.
inline Material SeeThroughMaterial(const Color& tint) {
  Material m;
  m.baseColor = tint;
  m.emissive = {tint.r * 0.25f, tint.g * 0.25f, tint.b * 0.25f, 1};
  return m;
}

// Its mesh is the holder's `mesh`.
class MeshRenderer : public MeshHolder {
 public:
  Material material;
  // Scenery that a lower graphics setting may leave out in the distance (never the road or a vehicle).
  bool detail = false;
  // Big meshes (land, merged scenery) drawn coarser beyond kFarDistance: vertices merged on a grid of this many
  // metres (0: always in full); farLand for a surface that must stay under the road and keep its rim (see
  // FarDetail). Vehicles stay at 0.
  float farCell = 0;
  bool farLand = false;

  void OnEnable() override;
  void OnDisable() override;
};

// "material": {"baseColor": [r, g, b, a], "emissive": "#rrggbb", "unlit": false}; absent keys keep their
// defaults.
template <>
struct FieldCodec<Material> {
  static const char* Describe() { return "material {\"baseColor\", \"emissive\", \"unlit\"}"; }
  static std::string Read(const Json& j, LoadContext& ctx, Material& out);
  static void Copy(const Material& src, Material& dst, CopyContext&) { dst = src; }
};

}  // namespace cr
