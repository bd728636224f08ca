/*
 * Turns the scene's draw list into OpenGL calls. Init builds the programs and buffers and must
 * succeed before Draw is used with a camera. Draw clears, builds the list, uploads the copies of
 * all groups into one buffer and sets the frame's uniforms, then runs the opaque, shadow, sky and
 * transparent passes. The depth left by the opaque pass decides where the later ones show, and
 * each pass relies on the OpenGL state the previous one leaves, so neither their order nor their
 * closing state calls can be changed alone.
 */
#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/blob_patches.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/render_world.h"
#include "engine/render/scene_shaders.h"
#include "engine/render/view_math.h"

namespace cr {

namespace {

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Blob capacities that mesh programs are compiled for, in ascending order, which ProgramFor relies
// on.
constexpr int kBlobSlots[] = {0, 1, 2, 4, 8};

// The blobs a group's mask names, packed for the shader; unused slots stay clear.
struct BlobUniforms {
  std::vector<Vector4> centres;
  std::vector<Vector2> shapes;
  BlobUniforms(const std::vector<Blob>& blobs, uint32_t mask) {
    // Bit i of the mask stands for blobs[i], so a 32-bit mask can name at most 32 blobs. Mask 5
    // packs blobs 0 and 2 into the first two slots.
    for (size_t i = 0; i < blobs.size(); ++i)
      if (mask & (1u << i)) {
        centres.emplace_back(blobs[i].centre, blobs[i].radius);
        shapes.emplace_back(blobs[i].opacity, blobs[i].reach);
      }
  }
};

int Count(uint32_t mask) { return __builtin_popcount(mask); }

}  // namespace

// Names still zero, as after an Init that failed early, are skipped. The context must be current.
SceneRenderer::~SceneRenderer() {
  if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
  if (shadowIndexBuffer_) glDeleteBuffers(1, &shadowIndexBuffer_);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
}

bool SceneRenderer::Init(std::string& error) {
  constexpr size_t kSlotCounts = std::size(kBlobSlots);
  // Ties the array size in the header to the table above: one program per slot count, for each of
  // the two kinds of fog.
  static_assert(std::tuple_size<decltype(meshPrograms_)>::value == kSlotCounts * 2);
  for (size_t i = 0; i < meshPrograms_.size(); ++i) {
    MeshProgram& m = meshPrograms_[i];
    // The first half of the array fogs per vertex, the second per pixel. With five slot counts,
    // index 7 gives 7 % 5 = 2, so two slots with fog per pixel.
    m.slots = kBlobSlots[i % kSlotCounts];
    m.pixelFog = i >= kSlotCounts;
    const std::string name =
        "mesh (" + std::to_string(m.slots) + " blobs, fog per " + (m.pixelFog ? "pixel)" : "vertex)");
    if (!m.program.Build(name.c_str(), MeshVertexSource(m.slots, m.pixelFog).c_str(),
                         MeshFragmentSource(m.slots, m.pixelFog).c_str(), error))
      return false;
    // Kept because these are set per group while drawing; the frame-wide uniforms are looked up by
    // name in SetMeshUniforms.
    m.blobs = m.program.Uniform("uBlobs");
    m.blobShape = m.program.Uniform("uBlobShape");
  }
  for (size_t i = 0; i < ditherPrograms_.size(); ++i) {
    MeshProgram& m = ditherPrograms_[i];
    m.pixelFog = i == 1;
    const std::string name = std::string("mesh (dithered, fog per ") + (m.pixelFog ? "pixel)" : "vertex)");
    if (!m.program.Build(name.c_str(), MeshVertexSource(0, m.pixelFog).c_str(),
                         MeshFragmentSource(0, m.pixelFog, true).c_str(), error))
      return false;
    m.fade = m.program.Uniform("uFade");
  }
  shadeProgram_.slots = 1;
  if (!shadeProgram_.program.Build("shadow", ShadeVertexSource(1).c_str(), ShadeFragmentSource(1).c_str(), error))
    return false;
  shadeProgram_.blobs = shadeProgram_.program.Uniform("uBlobs");
  shadeProgram_.blobShape = shadeProgram_.program.Uniform("uBlobShape");
  if (!skyProgram_.Build("sky", SkyVertexSource(), SkyFragmentSource(), error)) return false;
  // Holds no attributes, but a core profile context refuses to draw without a vertex array bound.
  glGenVertexArrays(1, &skyVao_);
  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &shadowIndexBuffer_);
  return true;
}

// Returns the first program of the right fog with enough slots, which is the smallest: three blobs
// get the one with four slots. Above eight it falls back to the largest, and SetBlobs then drops
// the blobs that do not fit.
SceneRenderer::MeshProgram& SceneRenderer::ProgramFor(int blobs, bool pixelFog, bool dither) {
  if (dither) return ditherPrograms_[pixelFog ? 1 : 0];
  MeshProgram* last = nullptr;
  for (MeshProgram& p : meshPrograms_)
    if (p.pixelFog == pixelFog) {
      if (p.slots >= blobs) return p;
      last = &p;
    }
  return *last;
}

SceneRenderer::Lighting SceneRenderer::LightingOf(RenderWorld& world) {
  // These values light a scene that has no enabled light.
  Lighting l{glm::normalize(Vector3(0.35f, -0.8f, 0.45f)), {1.f, 0.96f, 0.88f}, {0.42f, 0.46f, 0.55f}};
  if (Light* light = world.MainLight()) {
    l.direction = light->Direction();
    l.color = Rgb(light->color) * light->intensity;
    l.ambient = Rgb(light->ambientColor);
  }
  return l;
}

SceneDrawStats SceneRenderer::Draw(RenderWorld* world, int width, int height, float sceneryReach, bool sky) {
  SceneDrawStats stats;
  glViewport(0, 0, width, height);
  // glClear obeys the write masks, so both are opened before any clear below.
  glDepthMask(GL_TRUE);
  glStencilMask(0xff);
  Camera* camera = world ? world->DrawingCamera() : nullptr;
  if (!camera) {
    glClearColor(0.06f, 0.07f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return stats;
  }
  const Environment fallback;
  const Environment& env = world->environment() ? *world->environment() : fallback;
  if (sky) {
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);  // the sky paints every pixel no mesh covers
  } else {
    glClearColor(env.fogColor.r, env.fogColor.g, env.fogColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  const Lighting light = LightingOf(*world);
  // A zero height would divide by zero.
  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
  const Matrix4 viewProjection = camera->ProjectionMatrix(aspect) * camera->ViewMatrix();
  const Vector3 cameraPosition = camera->transform().position();

  DrawView view{Frustum::FromMatrix(viewProjection), cameraPosition, camera->farClipPlane};
  // At full reach the view keeps its default detail distance. Otherwise it is a share of the
  // range: a reach of 0.5 with fog ending at 200 gives 100.
  if (sceneryReach < 1.f)
    view.detailDistance = std::max(sceneryReach, 0.f) * (env.fog ? env.fogEndDistance : camera->farClipPlane);
  DrawList list = BuildDrawList(*world, meshes_, view);
  stats.culled = list.culled;
  // Sets each group's firstInstance, so it must come before any pass that binds instances.
  UploadInstances(list);

  glEnable(GL_DEPTH_TEST);
  // Less-or-equal also lets the sky, lying at the far plane, pass against the cleared depth.
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Triangles are oriented by their normals (cross(b - a, c - a) outward); the z mirror of the view makes
  // those clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  SetMeshUniforms(viewProjection, cameraPosition, light, env);
  // Passing no blobs makes these groups draw unshadowed; DrawShadows darkens them afterwards,
  // using the depth written here.
  DrawGroups(list.opaque, {}, stats);
  DrawShadows(list, viewProjection, cameraPosition, width, height, stats);

  // After the opaque groups, so that it fills only the pixels they left, and before the
  // transparent ones, which blend over it.
  if (sky) DrawSky(viewProjection, cameraPosition, light, env);

  if (!list.transparent.empty()) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawGroups(list.transparent, list.blobs, stats);
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return stats;
}

void SceneRenderer::UploadInstances(DrawList& list) {
  instanceScratch_.clear();
  for (std::vector<DrawGroup>* groups : {&list.opaque, &list.transparent})
    for (DrawGroup& g : *groups) {
      // A group's start is the number of copies already gathered: opaque groups of 3 and 2 copies
      // start at 0 and 3, and the first transparent group at 5.
      g.firstInstance = instanceScratch_.size();
      instanceScratch_.insert(instanceScratch_.end(), g.instances.begin(), g.instances.end());
    }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // A fresh store each frame, so the driver never waits on the last frame's draws.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch_.size() * sizeof(InstanceData)),
               instanceScratch_.data(), GL_STREAM_DRAW);
}

void SceneRenderer::SetMeshUniforms(const Matrix4& viewProjection, const Vector3& camera, const Lighting& light,
                                    const Environment& env) {
  // Uniform values belong to a program, so every mesh program gets the frame's values once and
  // DrawGroups can switch between them without sending these again.
  std::vector<MeshProgram*> all;
  for (MeshProgram& m : meshPrograms_) all.push_back(&m);
  for (MeshProgram& m : ditherPrograms_) all.push_back(&m);
  for (MeshProgram* m : all) {
    GlProgram& p = m->program;
    p.Use();
    glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(p.Uniform("uLightDirection"), 1, glm::value_ptr(light.direction));
    glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(light.color));
    glUniform3fv(p.Uniform("uAmbient"), 1, glm::value_ptr(light.ambient));
    glUniform3fv(p.Uniform("uSkyColor"), 1, glm::value_ptr(Rgb(env.skyColor)));
    glUniform3fv(p.Uniform("uGroundColor"), 1, glm::value_ptr(Rgb(env.groundColor)));
    glUniform3fv(p.Uniform("uCameraPosition"), 1, glm::value_ptr(camera));
    glUniform1i(p.Uniform("uFog"), env.fog ? 1 : 0);
    glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(Rgb(env.fogColor)));
    glUniform2f(p.Uniform("uFogRange"), env.fogStartDistance, env.fogEndDistance);
  }
}

void SceneRenderer::SetBlobs(GLint centres, GLint shapes, int slots, const std::vector<Blob>& blobs,
                             uint32_t mask) {
  // Writes to the program in use, so the caller must have selected the one these locations belong
  // to, and slots must be at least one.
  BlobUniforms u(blobs, mask);
  // Resizing pads short lists with a blob far below the world that has zero opacity, and cuts
  // lists longer than the program's slots.
  u.centres.resize(size_t(slots), Vector4(0, -1e6f, 0, 0.01f));
  u.shapes.resize(size_t(slots), Vector2(0, 0.01f));
  glUniform4fv(centres, slots, glm::value_ptr(u.centres[0]));
  glUniform2fv(shapes, slots, glm::value_ptr(u.shapes[0]));
}

// OpenGL 3.3 has no draw call that starts at a given instance, so the attribute pointers are moved
// to the group's first copy instead. This counts in Vector4 units and needs InstanceData to be
// exactly kInstanceAttributes of them. The instance buffer is bound first because each pointer
// call records the buffer bound at that moment.
void SceneRenderer::BindInstances(const DrawGroup& g) {
  glBindVertexArray(g.mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  for (int a = 0; a < kInstanceAttributes; ++a)
    glVertexAttribPointer(GLuint(kInstanceAttribute + a), 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>((g.firstInstance * kInstanceAttributes + size_t(a)) *
                                                        sizeof(Vector4)));
}

namespace {

// Expects the group's program in use and BindInstances already called. The offset is in bytes,
// while firstIndex counts indices. A range of 300 indices with 4 copies adds 400 triangles and one
// draw call.
void DrawInstances(const DrawGroup& g, SceneDrawStats& stats) {
  const void* offset = reinterpret_cast<const void*>(size_t(g.firstIndex()) * sizeof(uint32_t));
  const GLsizei n = static_cast<GLsizei>(g.instances.size());
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(g.indexCount()), GL_UNSIGNED_INT, offset, n);
  ++stats.drawCalls;
  stats.triangles += size_t(g.indexCount() / 3) * size_t(n);
}

}  // namespace

// Each group with the program that has room for its blobs; a program's blobs are set again only when the
// group's differ from the last ones it drew with.
void SceneRenderer::DrawGroups(const std::vector<DrawGroup>& groups, const std::vector<Blob>& blobs,
                               SceneDrawStats& stats) {
  const MeshProgram* current = nullptr;
  std::array<uint32_t, std::tuple_size<decltype(meshPrograms_)>::value> blobsSet;
  // No program has its blobs set yet, so its first use in this call sends them, whatever an
  // earlier frame left there.
  blobsSet.fill(~0u);
  for (const DrawGroup& g : groups) {
    const uint32_t mask = blobs.empty() ? 0u : g.blobs;
    // The dithered programs have no blob slots, so a group that is fading and also has blobs here
    // is drawn by an ordinary program, without the fade.
    const bool dither = g.fade != 0 && mask == 0;
    MeshProgram& m = ProgramFor(Count(mask), g.pixelFog, dither);
    if (&m != current) {
      m.program.Use();
      current = &m;
    }
    if (dither) glUniform1f(m.fade, g.fade);
    // The position in meshPrograms_ means nothing for a dithered program, which lives in another
    // array and never reads the slot.
    const size_t slot = dither ? 0 : static_cast<size_t>(&m - meshPrograms_.data());
    if (!dither && m.slots > 0 && blobsSet[slot] != mask) {
      SetBlobs(m.blobs, m.blobShape, m.slots, blobs, mask);
      blobsSet[slot] = mask;
    }
    BindInstances(g);
    DrawInstances(g, stats);
  }
}

// Multiplies each blob's shadow into the pixels where a receiver's surface is the one on screen. A receiver
// drawn once is cut down to its triangles near the blob, so the vertices far from every vehicle are not
// shaded twice and the patch is only as tall as the surfaces under the blob.
void SceneRenderer::DrawShadows(const DrawList& list, const Matrix4& viewProjection, const Vector3& camera,
                                int width, int height, SceneDrawStats& stats) {
  struct Draw {
    const DrawGroup* group;
    bool picked;  // from the frame's own triangles, not the chunk's
    uint32_t first, count;
  };
  struct Shadow {
    uint32_t blob;
    BlobPatch patch;
    std::vector<Draw> draws;
  };
  std::vector<Shadow> shadows;
  shadowIndices_.clear();
  // Every blob is gathered before anything is drawn, so the picked triangles of the whole frame go
  // up in a single upload.
  for (uint32_t i = 0; i < list.blobs.size(); ++i) {
    const BlobBox box = BoxOf(list.blobs[i]);
    BlobBox reached;
    Shadow shadow{i, {}, {}};
    for (const DrawGroup& g : list.opaque) {
      if (!(g.blobs & (1u << i))) continue;
      // Picking tests triangles under one model matrix, so a group with several copies is drawn
      // whole and the patch has to allow for the blob's full box.
      if (g.instances.size() != 1) {
        shadow.draws.push_back({&g, false, g.firstIndex(), g.indexCount()});
        reached = box;
        continue;
      }
      const Vector4* rows = g.instances.front().v;
      // The instance holds the top three rows of the model matrix, but glm builds from columns;
      // transposing puts them right.
      const Matrix4 model = glm::transpose(Matrix4(rows[0], rows[1], rows[2], Vector4(0, 0, 0, 1)));
      // Picks of all groups share one array, so the start is noted before this group's are
      // appended.
      const uint32_t first = static_cast<uint32_t>(shadowIndices_.size());
      const size_t n = TrianglesNearBlob(g.mesh->positions, g.mesh->indices, g.firstIndex(), g.indexCount(), model,
                                         box, shadowIndices_, reached);
      if (n > 0) shadow.draws.push_back({&g, true, first, static_cast<uint32_t>(n)});
    }
    // The overlap of the blob's box and the surfaces found in it: heights 0 to 4 against surfaces
    // at 1 to 1.5 leave 1 to 1.5, and so a smaller patch.
    const BlobBox under{glm::max(box.min, reached.min), glm::min(box.max, reached.max)};
    if (!shadow.draws.empty() && PatchOf(under, viewProjection, width, height, shadow.patch))
      shadows.push_back(std::move(shadow));
  }
  if (shadows.empty()) return;
  // Filled through the array target: the element target belongs to whichever mesh's array is bound.
  glBindBuffer(GL_ARRAY_BUFFER, shadowIndexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadowIndices_.size() * sizeof(uint32_t)),
               shadowIndices_.data(), GL_STREAM_DRAW);

  MeshProgram& m = shadeProgram_;
  m.program.Use();
  glUniformMatrix4fv(m.program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(m.program.Uniform("uCameraPosition"), 1, glm::value_ptr(camera));
  glEnable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // The result is the pixel already there times the shader's colour: an output of 0.6 turns 0.5
  // into 0.3, and white changes nothing.
  glBlendFunc(GL_ZERO, GL_SRC_COLOR);
  glDepthMask(GL_FALSE);
  // Passes only where the depth equals the one the opaque pass wrote, so the shadow shader must
  // compute positions exactly as the mesh shaders do.
  glDepthFunc(GL_EQUAL);
  // Each blob darkens a pixel once, though two surfaces meet its depth there (a line painted on the road):
  // the first marks it with the blob's number.
  glEnable(GL_STENCIL_TEST);
  glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
  for (const Shadow& shadow : shadows) {
    // The number starts at one because the stencil is cleared to zero. A different blob may still
    // darken the same pixel, but one blob's draws must stay together: with another in between, the
    // mark would be replaced and the first could darken it twice.
    glStencilFunc(GL_NOTEQUAL, GLint(shadow.blob + 1), 0xff);
    glScissor(shadow.patch.x, shadow.patch.y, shadow.patch.width, shadow.patch.height);
    SetBlobs(m.blobs, m.blobShape, 1, list.blobs, 1u << shadow.blob);
    for (const Draw& d : shadow.draws) {
      BindInstances(*d.group);
      // The picked triangles come from the frame's buffer, bound to the mesh's array for this draw only.
      if (d.picked) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shadowIndexBuffer_);
      const void* offset = reinterpret_cast<const void*>(size_t(d.first) * sizeof(uint32_t));
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(d.count), GL_UNSIGNED_INT, offset,
                              static_cast<GLsizei>(d.group->instances.size()));
      // The element buffer binding is stored in the mesh's vertex array, so without this later
      // draws of the mesh would read the shadow indices.
      if (d.picked) glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, d.group->mesh->ibo);
      ++stats.drawCalls;
      stats.triangles += size_t(d.count / 3) * d.group->instances.size();
    }
  }
  glDisable(GL_STENCIL_TEST);
  // The sky and transparent passes need the usual depth test back; few of their pixels would match
  // under GL_EQUAL.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The scissor also clips clears and blits, so left on it would confine the scaled target's
  // Present and the next clear to the last patch.
  glDisable(GL_SCISSOR_TEST);
}

// The sky fills what the meshes left, at the far plane.
void SceneRenderer::DrawSky(const Matrix4& viewProjection, const Vector3& camera, const Lighting& light,
                            const Environment& env) {
  GlProgram& s = skyProgram_;
  s.Use();
  const Matrix4 inverse = glm::inverse(viewProjection);
  glUniformMatrix4fv(s.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(s.Uniform("uCameraPosition"), 1, glm::value_ptr(camera));
  glUniform3fv(s.Uniform("uSkyColor"), 1, glm::value_ptr(Rgb(env.skyColor)));
  glUniform3fv(s.Uniform("uHorizonColor"), 1, glm::value_ptr(Rgb(env.horizonColor)));
  glUniform3fv(s.Uniform("uGroundColor"), 1, glm::value_ptr(Rgb(env.groundColor)));
  glUniform3fv(s.Uniform("uLightDirection"), 1, glm::value_ptr(light.direction));
  glUniform3fv(s.Uniform("uLightColor"), 1, glm::value_ptr(light.color));
  // Stays off on return, so transparent groups drawn after the sky test depth without writing it;
  // Draw turns it on again at its end.
  glDepthMask(GL_FALSE);
  // With culling off, the winding of the sky's triangle does not matter.
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  // No buffer feeds these three vertices; the vertex shader has to place them from the vertex
  // number.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);
}

}  // namespace cr
