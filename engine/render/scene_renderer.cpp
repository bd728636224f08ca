#include "engine/render/scene_renderer.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <optional>
#include <tuple>

#include "engine/render/blob_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/render/view_math.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

// Up to kBatch copies of a mesh per draw; each copy's transform and material sit in uInstances.
const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uInstances[16 * 9];  // model (4), normal matrix (3; w: receives blobs, unlit), base, emissive
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;      // vertex colour times the material's base colour
flat out vec4 vExtra;  // emissive, and flags: 1 receives blobs, 2 unlit
void main() {
  int i = gl_InstanceID * 9;
  mat4 model = mat4(uInstances[i], uInstances[i + 1], uInstances[i + 2], uInstances[i + 3]);
  mat3 normalMatrix = mat3(uInstances[i + 4].xyz, uInstances[i + 5].xyz, uInstances[i + 6].xyz);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = normalMatrix * aNormal;
  vColor = aColor * uInstances[i + 7];
  vExtra = vec4(uInstances[i + 8].rgb, uInstances[i + 4].w + 2.0 * uInstances[i + 5].w);
  gl_Position = uViewProjection * world;
}
)";

const char* kMeshFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vExtra;
uniform vec3 uLightDirection;  // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
uniform vec3 uCameraPosition;
uniform bool uFog;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform int uBlobCount;
uniform vec4 uBlobs[8];       // centre, radius
uniform vec2 uBlobShape[8];   // opacity, reach below the centre
out vec4 fragColor;

float BlobShade() {
  float light = 1.0;
  for (int i = 0; i < uBlobCount; ++i) {
    vec3 d = vWorld - uBlobs[i].xyz;
    float below = -d.y;
    float reach = uBlobShape[i].y;
    if (below < -0.25 || below > reach) continue;
    float r = uBlobs[i].w * (1.0 + 0.25 * max(below, 0.0) / reach);
    float disc = 1.0 - smoothstep(0.35 * r, r, length(d.xz));
    float fade = 1.0 - clamp(below / reach, 0.0, 1.0);
    light *= 1.0 - uBlobShape[i].x * disc * fade;
  }
  return light;
}

void main() {
  vec4 base = vColor;
  vec3 color = base.rgb;
  bool unlit = vExtra.w >= 1.5;
  bool receivesBlobs = mod(vExtra.w, 2.0) >= 0.5;
  if (!unlit) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float sun = max(dot(n, -uLightDirection), 0.0);
    // Hemisphere ambient: faces turned to the sky take its tint, faces turned down the ground's.
    float up = n.y * 0.5 + 0.5;
    vec3 ambient = uAmbient * mix(mix(uGroundColor, vec3(1.0), 0.55), mix(uSkyColor, vec3(1.0), 0.6), up);
    color = base.rgb * (ambient + uLightColor * sun);
  }
  if (receivesBlobs && uBlobCount > 0) color *= BlobShade();
  color += vExtra.rgb;
  if (uFog) {
    float f = clamp((distance(vWorld, uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
  }
  fragColor = vec4(color, base.a);
}
)";

// One triangle over the whole screen at the far plane; the depth test keeps it behind every mesh.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.99999, 1.0);
}
)";

const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
out vec4 fragColor;
void main() {
  vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - uCameraPosition);
  vec3 color = dir.y >= 0.0 ? mix(uHorizonColor, uSkyColor, pow(dir.y, 0.55))
                            : mix(uHorizonColor, uGroundColor, pow(-dir.y, 0.35));
  float sun = max(dot(dir, -uLightDirection), 0.0);
  color += uLightColor * (0.9 * pow(sun, 900.0) + 0.18 * pow(sun, 10.0));
  fragColor = vec4(color, 1.0);
}
)";

Vector3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

constexpr int kBatch = 16;  // copies per draw, as the vertex shader's uniform array holds
constexpr int kInstanceVec4s = 9;

struct Blob {
  Vector3 centre;
  float radius, opacity, reach;
};

// Whether a blob can darken anything inside a sphere: its disc's reach sideways and below.
bool BlobTouches(const Blob& b, const Vector3& centre, float radius) {
  Vector2 d(centre.x - b.centre.x, centre.z - b.centre.z);
  if (glm::length(d) > radius + b.radius * 1.25f) return false;
  return centre.y - radius <= b.centre.y + 0.25f && centre.y + radius >= b.centre.y - b.reach;
}

// One copy of a mesh chunk as the shader reads it.
struct InstanceData {
  Vector4 v[kInstanceVec4s];
};

InstanceData MakeInstance(const Matrix4& model, const Material& m, bool receiveBlobs) {
  InstanceData d;
  for (int c = 0; c < 4; ++c) d.v[c] = model[c];
  glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  d.v[4] = Vector4(normal[0], receiveBlobs ? 1.f : 0.f);
  d.v[5] = Vector4(normal[1], m.unlit ? 1.f : 0.f);
  d.v[6] = Vector4(normal[2], 0.f);
  d.v[7] = Vector4(m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a);
  d.v[8] = Vector4(m.emissive.r, m.emissive.g, m.emissive.b, 0.f);
  return d;
}

// Copies of one chunk that share their blob shadows: one or a few instanced draws.
struct DrawGroup {
  const MeshCache::Entry* mesh = nullptr;
  const MeshChunk* chunk = nullptr;
  uint32_t blobs = 0;  // bit i: blob i may fall on it
  float distance = 0;  // of the nearest copy
  std::vector<InstanceData> instances;
};

// Meshes of a vehicle never take its own blob.
bool UnderAny(const GameObject* object, const std::vector<const GameObject*>& owners) {
  for (const GameObject* o = object; o; o = o->parent())
    if (std::find(owners.begin(), owners.end(), o) != owners.end()) return true;
  return false;
}

}  // namespace

bool SceneRenderer::Init(std::string& error) {
  if (!meshProgram_.Build("mesh", kMeshVertex, kMeshFragment, error)) return false;
  if (!skyProgram_.Build("sky", kSkyVertex, kSkyFragment, error)) return false;
  glGenVertexArrays(1, &skyVao_);
  return true;
}

SceneDrawStats SceneRenderer::Draw(RenderWorld* world, int width, int height) {
  SceneDrawStats stats;
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  Camera* camera = world ? world->DrawingCamera() : nullptr;
  if (!camera) {
    glClearColor(0.06f, 0.07f, 0.09f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return stats;
  }
  glClear(GL_DEPTH_BUFFER_BIT);  // the sky paints every pixel no mesh covers

  const Environment fallback;
  const Environment& env = world->environment() ? *world->environment() : fallback;
  Vector3 lightDirection = glm::normalize(Vector3(0.35f, -0.8f, 0.45f));
  Vector3 lightColor(1.f, 0.96f, 0.88f), ambient(0.42f, 0.46f, 0.55f);
  if (Light* light = world->MainLight()) {
    lightDirection = light->Direction();
    lightColor = Rgb(light->color) * light->intensity;
    ambient = Rgb(light->ambientColor);
  }

  const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.f;
  const Matrix4 view = camera->ViewMatrix();
  const Matrix4 viewProjection = camera->ProjectionMatrix(aspect) * view;
  const Frustum frustum = Frustum::FromMatrix(viewProjection);
  const Vector3 cameraPosition = camera->transform().position();

  std::vector<const GameObject*> blobOwners;
  std::vector<Blob> blobs;
  for (BlobShadow* b : world->blobShadows.items) {
    if (static_cast<int>(blobs.size()) >= kMaxBlobShadows) break;
    blobOwners.push_back(&b->gameObject());
    blobs.push_back(
        {b->Centre(), std::max(b->radius, 0.01f), Mathf::Clamp01(b->opacity), std::max(b->maxDistance, 0.01f)});
  }

  // Every visible chunk of every mesh; copies of the same chunk with the same shadows share a group.
  std::map<std::tuple<const MeshCache::Entry*, const MeshChunk*, uint32_t>, size_t> opaqueIndex;
  std::vector<DrawGroup> opaque, transparent;
  for (MeshRenderer* r : world->renderers.items) {
    const MeshCache::Entry* mesh = meshes_.Get(r->mesh);
    if (!mesh) continue;
    const Matrix4 model = r->transform().localToWorldMatrix();
    const float scale =
        std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    const bool seeThrough = r->material.baseColor.a < 1.f;
    const bool receives = !blobs.empty() && !UnderAny(&r->gameObject(), blobOwners);
    std::optional<InstanceData> instance;
    for (const MeshChunk& chunk : mesh->chunks) {
      Vector3 centre(model * Vector4(chunk.centre, 1.f));
      float radius = chunk.radius * scale;
      if (!frustum.IntersectsSphere(centre, radius)) {
        ++stats.culled;
        continue;
      }
      uint32_t mask = 0;
      if (receives)
        for (size_t i = 0; i < blobs.size(); ++i)
          if (BlobTouches(blobs[i], centre, radius)) mask |= 1u << i;
      if (!instance) instance = MakeInstance(model, r->material, receives);
      const float distance = std::max(glm::distance(centre, cameraPosition) - radius, 0.f);
      if (seeThrough) {
        transparent.push_back({mesh, &chunk, mask, glm::distance(centre, cameraPosition), {*instance}});
        continue;
      }
      auto [it, added] = opaqueIndex.try_emplace({mesh, &chunk, mask}, opaque.size());
      if (added) opaque.push_back({mesh, &chunk, mask, distance, {}});
      DrawGroup& g = opaque[it->second];
      g.distance = std::min(g.distance, distance);
      g.instances.push_back(*instance);
    }
  }
  // Near to far lets the depth test skip hidden pixels; see-through meshes go far to near.
  std::sort(opaque.begin(), opaque.end(),
            [](const DrawGroup& a, const DrawGroup& b) { return a.distance < b.distance; });
  std::sort(transparent.begin(), transparent.end(),
            [](const DrawGroup& a, const DrawGroup& b) { return a.distance > b.distance; });

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Triangles are oriented by their normals (cross(b - a, c - a) outward); the z mirror of the view makes
  // those clockwise on screen.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);

  GlProgram& p = meshProgram_;
  p.Use();
  glUniformMatrix4fv(p.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(p.Uniform("uLightDirection"), 1, glm::value_ptr(lightDirection));
  glUniform3fv(p.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  glUniform3fv(p.Uniform("uAmbient"), 1, glm::value_ptr(ambient));
  glUniform3fv(p.Uniform("uSkyColor"), 1, glm::value_ptr(Rgb(env.skyColor)));
  glUniform3fv(p.Uniform("uGroundColor"), 1, glm::value_ptr(Rgb(env.groundColor)));
  glUniform3fv(p.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
  glUniform1i(p.Uniform("uFog"), env.fog ? 1 : 0);
  glUniform3fv(p.Uniform("uFogColor"), 1, glm::value_ptr(Rgb(env.fogColor)));
  glUniform2f(p.Uniform("uFogRange"), env.fogStartDistance, env.fogEndDistance);
  const GLint uInstances = p.Uniform("uInstances"), uBlobCount = p.Uniform("uBlobCount"), uBlobs = p.Uniform("uBlobs"),
              uBlobShape = p.Uniform("uBlobShape");

  uint32_t blobsSet = ~0u;
  auto drawGroup = [&](const DrawGroup& g) {
    if (g.blobs != blobsSet) {
      // Only the blobs that can reach this chunk: the shader's loop is the costliest part of a pixel.
      std::vector<Vector4> centres;
      std::vector<Vector2> shapes;
      for (size_t i = 0; i < blobs.size(); ++i)
        if (g.blobs & (1u << i)) {
          centres.emplace_back(blobs[i].centre, blobs[i].radius);
          shapes.emplace_back(blobs[i].opacity, blobs[i].reach);
        }
      glUniform1i(uBlobCount, static_cast<GLint>(centres.size()));
      if (!centres.empty()) {
        glUniform4fv(uBlobs, static_cast<GLsizei>(centres.size()), glm::value_ptr(centres[0]));
        glUniform2fv(uBlobShape, static_cast<GLsizei>(shapes.size()), glm::value_ptr(shapes[0]));
      }
      blobsSet = g.blobs;
    }
    glBindVertexArray(g.mesh->vao);
    const void* offset = reinterpret_cast<const void*>(size_t(g.chunk->firstIndex) * sizeof(uint32_t));
    for (size_t first = 0; first < g.instances.size(); first += kBatch) {
      const GLsizei n = static_cast<GLsizei>(std::min<size_t>(kBatch, g.instances.size() - first));
      glUniform4fv(uInstances, n * kInstanceVec4s, glm::value_ptr(g.instances[first].v[0]));
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(g.chunk->indexCount), GL_UNSIGNED_INT, offset, n);
      ++stats.drawCalls;
      stats.triangles += size_t(g.chunk->indexCount / 3) * size_t(n);
    }
  };
  for (const DrawGroup& g : opaque) drawGroup(g);

  // The sky fills what is left, at the far plane.
  skyProgram_.Use();
  GlProgram& s = skyProgram_;
  Matrix4 inverse = glm::inverse(viewProjection);
  glUniformMatrix4fv(s.Uniform("uInverseViewProjection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(s.Uniform("uCameraPosition"), 1, glm::value_ptr(cameraPosition));
  glUniform3fv(s.Uniform("uSkyColor"), 1, glm::value_ptr(Rgb(env.skyColor)));
  glUniform3fv(s.Uniform("uHorizonColor"), 1, glm::value_ptr(Rgb(env.horizonColor)));
  glUniform3fv(s.Uniform("uGroundColor"), 1, glm::value_ptr(Rgb(env.groundColor)));
  glUniform3fv(s.Uniform("uLightDirection"), 1, glm::value_ptr(lightDirection));
  glUniform3fv(s.Uniform("uLightColor"), 1, glm::value_ptr(lightColor));
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glEnable(GL_CULL_FACE);

  if (!transparent.empty()) {
    p.Use();
    blobsSet = ~0u;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    for (const DrawGroup& g : transparent) drawGroup(g);
    glDisable(GL_BLEND);
  }
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return stats;
}

}  // namespace cr
