/*
 * Turns a component's fields into a mesh when the object wakes. Awake calls Build, which copies
 * the fields into ShapeParams, spells them out as a cache key and asks the scene's cache before it
 * has the catalogue build the shape. The mesh goes to the object's MeshRenderer; a failure goes to
 * the log.
 */
#include "engine/render/procedural/procedural_mesh.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural/procedural_mesh_cache.h"
#include "engine/render/procedural/shapes.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_context.h"

namespace cr {

namespace {

// Every parameter in one text: equal texts build equal meshes.
std::string CacheKey(const std::string& shape, const procedural::ShapeParams& p) {
  // A parameter added to Params must be added here too, or Find returns a mesh built with other
  // values.
  std::string key = shape;
  char buf[64];
  auto num = [&](float v) {
    // Nine significant digits tell any two different finite floats apart.
    std::snprintf(buf, sizeof buf, "|%.9g", double(v));
    key += buf;
  };
  auto vec = [&](const Vector3& v) { num(v.x), num(v.y), num(v.z); };
  auto color = [&](const std::optional<Color>& c) {
    if (!c) return void(key += "|-");
    num(c->r), num(c->g), num(c->b), num(c->a);
  };
  vec(p.size);
  color(p.color);
  color(p.color2);
  key += "|" + std::to_string(p.segments) + "|" + std::to_string(p.seed) + (p.closed ? "|c" : "|o");
  num(p.width);
  num(p.thickness);
  num(p.flatRadius);
  for (const auto& point : p.points) vec(point);
  // Marks where points end: without it one point (1, 2, 3) and three bank values 1, 2, 3 would
  // read alike.
  key += "|b";
  for (float b : p.bank) num(b);
  return key;
}

}  // namespace

procedural::ShapeParams ProceduralMesh::Params() const {
  procedural::ShapeParams p;
  p.size = size;
  p.color = color.value;
  p.color2 = color2.value;
  p.segments = segments;
  p.seed = seed;
  p.points = points;
  p.closed = closed;
  p.width = width;
  p.bank = bank;
  p.thickness = thickness;
  p.flatRadius = flatRadius;
  return p;
}

MeshPtr ProceduralMesh::Build(std::string& error) {
  const procedural::ShapeParams params = Params();
  const std::string key = CacheKey(shape.value, params);
  ProceduralMeshCache& cache = scene().Service<ProceduralMeshCache>();
  if (MeshPtr cached = cache.Find(key)) return cached;
  Mesh mesh = context().Get<procedural::ShapeCatalogue>().Build(shape.value, params, error);
  // error must come in empty, as old text would discard a good mesh; failures are not cached.
  if (!error.empty()) return nullptr;
  auto shared = std::make_shared<Mesh>(std::move(mesh));
  cache.Store(key, shared);
  return shared;
}

void ProceduralMesh::Awake() {
  std::string error;
  mesh_ = Build(error);
  if (!mesh_) {
    context().log.Error("scene '" + scene().name() + "': ProceduralMesh on '" + gameObject().name + "' (shape '" +
                        shape.value + "'): " + error);
    return;
  }
  MeshRenderer* renderer = GetComponent<MeshRenderer>();
  if (!renderer) renderer = &gameObject().AddComponent<MeshRenderer>();
  renderer->mesh = mesh_;
}

}  // namespace cr
