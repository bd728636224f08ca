#include "engine/render/procedural/procedural_registration.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/procedural/procedural_mesh.h"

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
      .CR_FIELD(flatRadius);
}

}  // namespace cr
