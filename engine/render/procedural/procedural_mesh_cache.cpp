/*
 * Finds a stored mesh by its exact key; a miss gives null.
 */
#include "engine/render/procedural/procedural_mesh_cache.h"

namespace cr {

MeshPtr ProceduralMeshCache::Find(const std::string& key) const {
  auto it = meshes_.find(key);
  return it == meshes_.end() ? nullptr : it->second;
}

}  // namespace cr
