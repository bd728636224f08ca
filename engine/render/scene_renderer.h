#pragma once
// The 3D half of a frame: the drawing camera's view of the scene's meshes (vertex colours times the material,
// one directional light with hemisphere ambient, fog), the blob shadows laid over them, then the sky gradient
// wherever no geometry was drawn, then see-through meshes back to front (their blobs in the same pass). Needs
// a current OpenGL 3.3 context.
#include <array>
#include <string>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"
#include "engine/render/gl_program.h"
#include "engine/render/mesh_cache.h"

namespace cr {

class Camera;
class Environment;

struct SceneDrawStats {
  int drawCalls = 0;
  size_t triangles = 0;
  int culled = 0;
};

class SceneRenderer {
 public:

  SceneRenderer() = default;
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  bool Init(std::string& error);
  // Clears the frame and draws `world` as its drawing camera sees it; without a camera only the clear colour.
  // Meshes marked as detail are drawn out to `sceneryReach` (0 to 1) of the fog's end distance, or of the
  // camera's range without fog.
  // Without `sky` the fog's colour fills what no mesh covers.
  SceneDrawStats Draw(RenderWorld* world, int width, int height, float sceneryReach = 1.f, bool sky = true);
  MeshCache& meshes() { return meshes_; }

 private:
  // The scene's light and air, as the shaders take them.
  struct Lighting {
    Vector3 direction, color, ambient;
  };
  // A mesh program compiled for up to `slots` blob shadows, fogged per pixel or per vertex.
  struct MeshProgram {
    int slots = 0;
    bool pixelFog = false;
    GlProgram program;
    GLint blobs = -1, blobShape = -1, fade = -1;
  };
  static Lighting LightingOf(RenderWorld& world);
  void SetMeshUniforms(const Matrix4& viewProjection, const Vector3& camera, const Lighting& light,
                       const Environment& env);
  // With `blobs` empty the groups draw without their shadows.
  void DrawGroups(const std::vector<DrawGroup>& groups, const std::vector<Blob>& blobs, SceneDrawStats& stats);
  // For each blob, the opaque receivers' triangles near it again, inside its patch of screen, darkened by it.
  void DrawShadows(const DrawList& list, const Matrix4& viewProjection, const Vector3& camera, int width,
                   int height, SceneDrawStats& stats);
  void BindInstances(const DrawGroup& g);
  void SetBlobs(GLint centres, GLint shapes, int slots, const std::vector<Blob>& blobs, uint32_t mask);
  void DrawSky(const Matrix4& viewProjection, const Vector3& camera, const Lighting& light, const Environment& env);
  MeshProgram& ProgramFor(int blobs, bool pixelFog, bool dither = false);
  // Every group's copies into one buffer for the frame; each group learns where its own start.
  void UploadInstances(DrawList& list);

  std::array<MeshProgram, 10> meshPrograms_;  // 0, 1, 2, 4 and 8 blob slots, fog per vertex then per pixel
  std::array<MeshProgram, 2> ditherPrograms_;  // no blobs, part of the pixels: fog per vertex, per pixel
  MeshProgram shadeProgram_;  // one blob's shadow alone
  GlProgram skyProgram_;
  GLuint skyVao_ = 0;
  GLuint instanceBuffer_ = 0;
  GLuint shadowIndexBuffer_ = 0;  // the frame's triangles near the blobs, for the shadow pass
  std::vector<uint32_t> shadowIndices_;
  std::vector<InstanceData> instanceScratch_;
  MeshCache meshes_;
};

}  // namespace cr
