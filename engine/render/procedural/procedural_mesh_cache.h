#pragma once
// The scene's procedural meshes by their parameters, so that a forest of identical trees uploads one mesh.
#include <map>
#include <string>

#include "engine/core/mesh.h"
#include "engine/scene/scene.h"

namespace cr {

class ProceduralMeshCache : public SceneService {
 public:
  explicit ProceduralMeshCache(Scene&) {}
  MeshPtr Find(const std::string& key) const;
  void Store(const std::string& key, MeshPtr mesh) { meshes_[key] = std::move(mesh); }
  size_t size() const { return meshes_.size(); }

 private:
  std::map<std::string, MeshPtr> meshes_;
};

}  // namespace cr
