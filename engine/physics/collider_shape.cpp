/*
 * Builds the Bullet shape for a collider at its object's world scale, with the volume used to
 * share out mass and the scaled centre offset. The collider's type picks the branch. The shape is
 * a raw pointer that the caller takes over, and it stays null when a mesh has no triangle.
 */
#include "engine/physics/collider_shape.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/grid_mesh_shape.h"
#include "engine/physics/mesh_collider.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

float MaxComponent(const Vector3& v) { return std::max(v.x, std::max(v.y, v.z)); }

}  // namespace

ColliderShape MakeShape(const Collider& c) {
  ColliderShape out;
  // Mirrored objects have negative scale; sizes need the magnitude.
  const Vector3 s = glm::abs(c.transform().lossyScale());
  out.offset = c.center() * s;
  constexpr float kMin = 1e-3f;
  if (auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    // Bullet takes half sizes: size 2 at scale 3 gives 3. The floor keeps flat boxes from having
    // zero thickness.
    Vector3 half = glm::max(glm::abs(box->size()) * s * 0.5f, Vector3(kMin));
    out.volume = 8.f * half.x * half.y * half.z;
    out.shape = new btBoxShape(Bt(half));
  } else if (auto* sphere = dynamic_cast<const SphereCollider*>(&c)) {
    float r = std::max(std::fabs(sphere->radius()) * MaxComponent(s), kMin);
    out.volume = 4.f / 3.f * Mathf::PI * r * r * r;
    out.shape = new btSphereShape(r);
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    const int axis = std::clamp(capsule->direction(), 0, 2);
    const float radial = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
    const float r = std::max(std::fabs(capsule->radius()) * radial, kMin);
    // Bullet's capsule height leaves out the ends: radius 0.5 and height 2 give a cylinder of 1,
    // and a height below 1 gives 0, a plain sphere.
    const float cylinder = std::max(0.f, std::fabs(capsule->height()) * s[axis] - 2.f * r);
    out.volume = Mathf::PI * r * r * cylinder + 4.f / 3.f * Mathf::PI * r * r * r;
    if (axis == 0)
      out.shape = new btCapsuleShapeX(r, cylinder);
    else if (axis == 1)
      out.shape = new btCapsuleShape(r, cylinder);
    else
      out.shape = new btCapsuleShapeZ(r, cylinder);
  } else if (auto* meshCollider = dynamic_cast<const MeshCollider*>(&c)) {
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
    meshCollider->Triangles(positions, indices);
    if (indices.size() < 3) return out;
    auto mesh = std::make_unique<MeshData>();
    mesh->positions.reserve(positions.size() * 3);
    for (const Vector3& p : positions) {
      const Vector3 q = p * s;
      mesh->positions.insert(mesh->positions.end(), {q.x, q.y, q.z});
    }
    mesh->indices.assign(indices.begin(), indices.end());
    // The view points into the mesh's arrays without copying, so they must not be resized and must
    // outlive the shape; hence the mesh is returned with it.
    auto* view = new btTriangleIndexVertexArray(static_cast<int>(mesh->indices.size() / 3), mesh->indices.data(),
                                                3 * sizeof(int), static_cast<int>(positions.size()),
                                                mesh->positions.data(), 3 * sizeof(float));
    mesh->view = view;
    out.shape = new GridMeshShape(view);
    out.mesh = std::move(mesh);
  }
  return out;
}

}  // namespace cr
