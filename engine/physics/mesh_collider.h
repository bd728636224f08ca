#pragma once
// A triangle-mesh collider for roads and other fixed geometry: static, or on a kinematic body (a dynamic body
// cannot carry one). The triangles come from `mesh` when code sets one (the road builder), else from the scene
// data's `vertices` and `triangles`, else from the object's mesh holder (its MeshRenderer). Triangles are indices into
// the vertices, three per triangle, in the object's local space.
#include <vector>

#include "engine/core/mesh.h"
#include "engine/physics/collider.h"

namespace cr {

class MeshCollider final : public Collider {
 public:
  const MeshPtr& mesh() const { return mesh_; }
  void SetMesh(MeshPtr value);

  // The triangles in use right now (empty when there are none yet), and why there are none.
  void Triangles(std::vector<Vector3>& positions, std::vector<uint32_t>& indices) const;
  // "" when the collider has triangles to collide with, else what is missing or wrong.
  std::string Problem() const;

 private:
  friend void RegisterPhysicsTypes(TypeRegistry& types);
  MeshPtr mesh_;
  std::vector<Vector3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace cr
