#pragma once
// A coarser stand-in for each chunk of a big mesh, drawn once the chunk is far enough that fog softens it:
// the chunk's vertices are merged on a grid (one vertex per cell and facing), so the vertex work llvmpipe
// does on the calling thread falls with the square of the cell. Things smaller than a cell disappear.
#include <cstdint>
#include <vector>

#include "engine/core/mesh.h"
#include "engine/render/mesh_chunks.h"

namespace cr {

struct FarDetail {
  float cell = 0;      // metres of the merging grid, mesh space; 0 or less: no stand-in
  // Land: a merged vertex takes the lowest height among its own (land beside a road stays under it), and the
  // mesh's rim stays where it is.
  bool land = false;
};

// For each chunk of `indices` (chunk-contiguous, as SplitIntoChunks leaves them) appends its stand-in's
// triangles to `indices` and sets the chunk's far range; the merged vertices go to `merged`, numbered after
// the mesh's own. A vertex that chunks share is kept as it is, so a near chunk meets a far one without a crack.
void AddFarDetail(const Mesh& mesh, std::vector<uint32_t>& indices, std::vector<MeshChunk>& chunks,
                  const FarDetail& far, Mesh& merged);

}  // namespace cr
