/*
 * Registers ProceduralMesh and its fields with the type registry, and attaches a check that looks
 * the shape name up in the scene context's ShapeCatalogue.
 */
#include "engine/render/procedural/procedural_registration.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/procedural/procedural_mesh.h"
#include "engine/render/procedural/shapes.h"
#include "engine/scene/scene_context.h"

namespace cr {

void RegisterProceduralTypes(TypeRegistry& types) {
  types.Register<ProceduralMesh>("ProceduralMesh")
      .CR_FIELD(shape)
      .CR_FIELD(size)
      .CR_FIELD(color)
      .CR_FIELD(color2)
      .CR_FIELD(segments)
      .CR_FIELD(seed)
      .CR_FIELD(points)
      .CR_FIELD(closed)
      .CR_FIELD(width)
      .CR_FIELD(bank)
      .CR_FIELD(thickness)
      .CR_FIELD(flatRadius)
      .Check([](const ProceduralMesh& m, std::string& field) -> std::string {
        // Asking the catalogue rather than a fixed list also accepts shapes added through Add. An
        // empty return means valid; otherwise field names the one at fault.
        const procedural::ShapeCatalogue& shapes = m.context().Get<procedural::ShapeCatalogue>();
        if (shapes.Find(m.shape.value)) return "";
        field = "shape";
        return "unknown shape '" + m.shape.value + "' (shapes: " + shapes.Names() + ")";
      });
}

}  // namespace cr
