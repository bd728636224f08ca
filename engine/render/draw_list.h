#pragma once
// What one frame of the 3D pass draws, worked out before any OpenGL call: the blob shadows, every visible
// chunk of every mesh grouped with the other copies of that chunk that take the same shadows, opaque groups
// near to far and see-through ones far to near.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/view_math.h"

namespace cr {

class RenderWorld;

inline constexpr int kMaxBlobShadows = 8;

struct Blob {
  Vector3 centre;
  float radius, opacity, reach;
};

// One copy of a mesh chunk as the shader reads it.
struct InstanceData {
  Vector4 v[9];
};

// Copies of one chunk that share their blob shadows: one or a few instanced draws.
struct DrawGroup {
  const MeshCache::Entry* mesh = nullptr;
  const MeshChunk* chunk = nullptr;
  uint32_t blobs = 0;  // bit i: blob i may fall on it
  float distance = 0;  // sort key
  std::vector<InstanceData> instances;
};

struct DrawView {
  Frustum frustum;
  Vector3 cameraPosition{0};
  float farPlane = 1000;
  // Meshes marked as detail (the scenery) are left out beyond this distance.
  float detailDistance = 1e30f;
};

struct DrawList {
  std::vector<Blob> blobs;
  std::vector<DrawGroup> opaque, transparent;
  int culled = 0;
};

// Uploads the meshes it has not seen yet into `meshes`.
DrawList BuildDrawList(const RenderWorld& world, MeshCache& meshes, const DrawView& view);

// Whether a blob can darken anything inside a sphere: its disc's reach sideways and below.
bool BlobTouches(const Blob& b, const Vector3& centre, float radius);

}  // namespace cr
