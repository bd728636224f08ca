#pragma once
// What one frame of the 3D pass draws, worked out before any OpenGL call: the blob shadows, every visible
// chunk of every mesh grouped with the other copies of that chunk that take the same shadows, opaque groups
// near to far and see-through ones far to near.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/scene_shaders.h"
#include "engine/render/view_math.h"

namespace cr {

class RenderWorld;

inline constexpr int kMaxBlobShadows = 8;
// Chunks whose nearest point is farther than this draw their coarser stand-in, where they have one: fog has
// begun to soften them by then on every circuit.
inline constexpr float kFarDistance = 150;
// Over this many metres before kFarDistance a chunk and its stand-in are both drawn, each on its share of the
// pixels, so the one gives way to the other without a pop.
inline constexpr float kFadeDistance = 20;

struct Blob {
  Vector3 centre;
  float radius, opacity, reach;
};

// One copy of a mesh chunk as the shader reads it, from per-instance attributes: the model matrix's three
// rows, the normal matrix's columns (w of the first: unlit), the base colour and the emissive colour.
struct InstanceData {
  Vector4 v[8];
};

// Copies of one chunk that share their blob shadows: one or a few instanced draws.
struct DrawGroup {
  const MeshCache::Entry* mesh = nullptr;
  const MeshChunk* chunk = nullptr;
  bool far = false;    // the chunk's stand-in rather than the chunk
  bool pixelFog = false;  // triangles too long for fog worked out at their corners
  uint32_t blobs = 0;  // bit i: blob i may fall on it
  // 0: every pixel. Crossing over to the stand-in, the share t of the pixels the stand-in takes: the chunk has
  // +t (it keeps the rest), the stand-in -t.
  float fade = 0;
  float distance = 0;  // sort key
  std::vector<InstanceData> instances;
  size_t firstInstance = 0;  // where its copies start in the frame's instance buffer
  uint32_t firstIndex() const { return far ? chunk->farFirstIndex : chunk->firstIndex; }
  uint32_t indexCount() const { return far ? chunk->farIndexCount : chunk->indexCount; }
};

struct DrawView {
  Frustum frustum;
  Vector3 cameraPosition{0};
  float farPlane = 1000;
  // Meshes marked as detail (the scenery) are left out beyond this distance.
  float detailDistance = 1e30f;
  float farDistance = kFarDistance;
  float fadeDistance = kFadeDistance;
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
