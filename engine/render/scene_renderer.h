#pragma once
// The 3D half of a frame: the drawing camera's view of the scene's meshes (vertex colours times the material,
// one directional light with hemisphere ambient, blob shadows, linear fog), then the sky gradient wherever no
// geometry was drawn, then see-through meshes back to front. Needs a current OpenGL 3.3 context.
#include <string>

#include "engine/core/math.h"
#include "engine/render/gl_program.h"
#include "engine/render/mesh_cache.h"

namespace cr {

class RenderWorld;

struct SceneDrawStats {
  int drawCalls = 0;
  size_t triangles = 0;
  int culled = 0;
};

class SceneRenderer {
 public:
  static constexpr int kMaxBlobShadows = 8;

  bool Init(std::string& error);
  // Clears the frame and draws `world` as its drawing camera sees it; without a camera only the clear colour.
  SceneDrawStats Draw(RenderWorld* world, int width, int height);
  MeshCache& meshes() { return meshes_; }

 private:
  GlProgram meshProgram_;
  GlProgram skyProgram_;
  GLuint skyVao_ = 0;
  MeshCache meshes_;
};

}  // namespace cr
