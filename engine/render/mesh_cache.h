#pragma once
// Meshes on the GPU: uploaded the first time they are drawn, freed once no renderer holds them. A mesh is
// treated as fixed once drawn; to change one, give the renderer a new MeshPtr.
#include <epoxy/gl.h>

#include <memory>
#include <unordered_map>

#include "engine/core/mesh.h"
#include "engine/render/mesh_chunks.h"
#include "engine/render/mesh_far_detail.h"

namespace cr {

class MeshCache {
 public:
  struct Entry {
    std::weak_ptr<Mesh> mesh;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    std::vector<MeshChunk> chunks;  // one for a small mesh
    bool hasFar = false;            // its chunks' far ranges are their stand-ins
    float longestEdge = 0;          // of its triangles, mesh space
    // What the buffers hold, kept on this side: the shadow pass picks the triangles near a blob from them.
    std::vector<Vector3> positions;
    std::vector<uint32_t> indices;
  };

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // Null for an empty mesh. `far` is taken the first time a mesh is seen: its chunks get their stand-ins then.
  const Entry* Get(const MeshPtr& mesh, const FarDetail& far = {});
  // Frees the meshes that nothing holds any more.
  void Sweep();
  size_t size() const { return entries_.size(); }

 private:
  static void Free(Entry& e);
  std::unordered_map<const Mesh*, Entry> entries_;
};

}  // namespace cr
