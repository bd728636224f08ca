#pragma once
// Big meshes (a whole terrain, a circuit's road) are cut into spatial chunks when uploaded, so the renderer
// can skip the parts the camera does not see and give blob shadows only to the parts near a vehicle.
#include <cstdint>
#include <vector>

#include "engine/core/mesh.h"

namespace cr {

struct MeshChunk {
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Vector3 centre{0};  // bounding sphere, mesh space
  float radius = 0;
  // The coarser stand-in drawn far away (see mesh_far_detail.h); empty when it merged away or was never made.
  uint32_t farFirstIndex = 0;
  uint32_t farIndexCount = 0;
};

// Meshes with more triangles than this are split, into cells no wider than kChunkSpan where they have the
// triangles for it (at least kChunkMinTriangles a cell): a chunk that holds the camera sorts as nearest, so
// big chunks draw in no useful order, and a blob shadow makes its whole chunk pay for the shadow.
inline constexpr size_t kChunkTriangles = 2048;
inline constexpr float kChunkSpan = 160;
inline constexpr size_t kChunkMinTriangles = 256;

// Reorders `indices` (three a triangle) so each chunk's triangles are contiguous, grouping them by where
// their centres fall on a grid over the mesh's widest two axes; returns the chunks (one for a small mesh).
std::vector<MeshChunk> SplitIntoChunks(const Mesh& mesh, std::vector<uint32_t>& indices);

}  // namespace cr
