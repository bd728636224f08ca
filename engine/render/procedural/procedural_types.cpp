/*
 * Registers ProceduralMesh with the type registry and binds twelve field names to its members.
 */
#include "engine/render/procedural/procedural_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/render/procedural/procedural_mesh.h"

namespace cr {

// Each name is a string apart from its member pointer, so renaming a member leaves the registered
// name as it was.
void RegisterProceduralTypes(TypeRegistry& types) {
  types.Register<ProceduralMesh>("ProceduralMesh")
      .Field("shape", &ProceduralMesh::shape)
      .Field("size", &ProceduralMesh::size)
      .Field("color", &ProceduralMesh::color)
      .Field("color2", &ProceduralMesh::color2)
      .Field("segments", &ProceduralMesh::segments)
      .Field("seed", &ProceduralMesh::seed)
      .Field("points", &ProceduralMesh::points)
      .Field("closed", &ProceduralMesh::closed)
      .Field("width", &ProceduralMesh::width)
      .Field("bank", &ProceduralMesh::bank)
      .Field("thickness", &ProceduralMesh::thickness)
      .Field("flatRadius", &ProceduralMesh::flatRadius);
}

}  // namespace cr
