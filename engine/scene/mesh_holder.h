#pragma once
// The mesh an object is made of, for the components on it that read one: a MeshRenderer draws it, a
// MeshCollider without triangles of its own collides with it. Whatever makes the mesh (a procedural shape, the
// road builder) sets it on the renderer, which is the holder.
#include "engine/core/mesh.h"
#include "engine/scene/component.h"

namespace cr {

class MeshHolder : public Component {
 public:
  MeshPtr mesh;

 protected:
  MeshHolder() = default;
};

}  // namespace cr
