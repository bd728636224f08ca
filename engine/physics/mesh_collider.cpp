/*
 * Picks the triangles a mesh collider uses and checks that they can be used. Problem() and
 * Triangles() try the same sources in the same order, and Triangles() hands out data only when
 * Problem() finds nothing wrong. The two must change together, or one source would be checked and
 * another used.
 */
#include "engine/physics/mesh_collider.h"

#include <functional>

#include "engine/scene/game_object.h"
#include "engine/scene/mesh_holder.h"

namespace cr {

void MeshCollider::SetMesh(MeshPtr value) {
  mesh_ = std::move(value);
  ShapeChanged();
}

namespace {

// Null both when the object has no holder and when its holder has no mesh yet.
const Mesh* HeldMesh(const Component& c) {
  const auto* holder = c.gameObject().GetComponent<MeshHolder>();
  return holder && holder->mesh ? holder->mesh.get() : nullptr;
}

// Indices come through a function returning int64_t, so signed scene data and unsigned mesh data
// share one check and a negative index is still seen as negative.
std::string MeshProblem(size_t vertexCount, size_t indexCount, const std::function<int64_t(size_t)>& index,
                        const char* indicesName) {
  if (indexCount == 0) return std::string("'") + indicesName + "' is empty";
  if (indexCount % 3 != 0)
    return std::string("'") + indicesName + "' holds " + std::to_string(indexCount) +
           " indices; it needs three per triangle";
  for (size_t i = 0; i < indexCount; ++i) {
    const int64_t v = index(i);
    // With 4 vertices the valid indices are 0 to 3, so 4 is refused.
    if (v < 0 || static_cast<size_t>(v) >= vertexCount)
      return std::string("'") + indicesName + "'[" + std::to_string(i) + "] is " + std::to_string(v) +
             " but there are " + std::to_string(vertexCount) + " vertices";
  }
  return "";
}

}  // namespace

std::string MeshCollider::Problem() const {
  if (mesh_)
    return MeshProblem(
        mesh_->positions.size(), mesh_->indices.size(),
        [this](size_t i) { return static_cast<int64_t>(mesh_->indices[i]); }, "mesh");
  // Either list alone selects this source: vertices without triangles are reported as an error,
  // not passed over for the holder's mesh.
  if (!vertices_.empty() || !triangles_.empty())
    return MeshProblem(
        vertices_.size(), triangles_.size(), [this](size_t i) { return int64_t{triangles_[i]}; }, "triangles");
  if (const Mesh* m = HeldMesh(*this))
    return MeshProblem(
        m->positions.size(), m->indices.size(), [m](size_t i) { return static_cast<int64_t>(m->indices[i]); },
        "MeshRenderer mesh");
  return "no triangles: give it 'vertices' and 'triangles', or a MeshRenderer with a mesh on the same object";
}

void MeshCollider::Triangles(std::vector<Vector3>& positions, std::vector<uint32_t>& indices) const {
  positions.clear();
  indices.clear();
  if (!Problem().empty()) return;
  if (mesh_) {
    positions = mesh_->positions;
    indices = mesh_->indices;
  } else if (!vertices_.empty()) {
    positions = vertices_;
    // Problem() has refused negative indices, so the change to unsigned keeps each value.
    indices.assign(triangles_.begin(), triangles_.end());
  } else if (const Mesh* m = HeldMesh(*this)) {
    positions = m->positions;
    indices = m->indices;
  }
}

}  // namespace cr
