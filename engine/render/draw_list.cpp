/*
 * Turns the world's mesh renderers into sorted draw groups for one view. Blobs are collected
 * first, because the bits of each chunk's mask index that list. Every chunk is then culled or
 * given its near or far form, fade share and mask. Opaque chunks with equal keys share one
 * instanced group, while see-through chunks get a group each so that they can be sorted singly.
 */
#include "engine/render/draw_list.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

#include "engine/render/blob_shadow.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_world.h"
#include "engine/scene/game_object.h"

namespace cr {

namespace {

InstanceData MakeInstance(const Matrix4& model, const Material& m) {
  InstanceData d;
  // glm stores columns, so the transpose makes rows[r] a row of the model matrix. The fourth row,
  // 0 0 0 1 for an affine transform, is not stored.
  const Matrix4 rows = glm::transpose(model);
  for (int r = 0; r < 3; ++r) d.v[r] = rows[r];
  // The inverse transpose keeps normals square to surfaces under uneven scale; they are not
  // normalised here.
  glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  d.v[3] = Vector4(normal[0], m.unlit ? 1.f : 0.f);
  d.v[4] = Vector4(normal[1], 0.f);
  d.v[5] = Vector4(normal[2], 0.f);
  d.v[6] = Vector4(m.baseColor.r, m.baseColor.g, m.baseColor.b, m.baseColor.a);
  d.v[7] = Vector4(m.emissive.r, m.emissive.g, m.emissive.b, 0.f);
  return d;
}

// Meshes of a vehicle never take its own blob.
bool UnderAny(const GameObject* object, const std::vector<const GameObject*>& owners) {
  for (const GameObject* o = object; o; o = o->parent())
    if (std::find(owners.begin(), owners.end(), o) != owners.end()) return true;
  return false;
}

// Blobs past kMaxBlobShadows are dropped in list order, and their owners are not recorded. The
// limit must not exceed 32, as each blob takes one bit of a 32-bit mask. The small floors keep
// radius and reach above zero.
std::vector<Blob> CollectBlobs(const RenderWorld& world, std::vector<const GameObject*>& owners) {
  std::vector<Blob> blobs;
  for (BlobShadow* b : world.blobShadows.items) {
    if (static_cast<int>(blobs.size()) >= kMaxBlobShadows) break;
    owners.push_back(&b->gameObject());
    blobs.push_back(
        {b->Centre(), std::max(b->radius, 0.01f), Mathf::Clamp01(b->opacity), std::max(b->maxDistance, 0.01f)});
  }
  return blobs;
}

// Near to far by the nearest point of the chunk's bounds, so the depth test skips the pixels the near ones
// hide. A surface larger than the view (the sea around an island) holds the camera and everything else, so
// its nearest point says nothing: it goes last, and the land in front of it keeps it from being shaded.
float SortKey(const Vector3& centre, float radius, const DrawView& view) {
  const float distance = glm::distance(centre, view.cameraPosition);
  // With a far plane of 1000, a surface of radius 3000 centred 500 away gets the key 4500.
  if (radius > view.farPlane) return view.farPlane * 4 + distance;
  return std::max(distance - radius, 0.f);
}

}  // namespace

bool BlobTouches(const Blob& b, const Vector3& centre, float radius) {
  Vector2 d(centre.x - b.centre.x, centre.z - b.centre.z);
  // The disc is tested flat, in x and z, against the chunk's sphere; height is tested separately
  // below. The margins match those of BoxOf.
  if (glm::length(d) > radius + b.radius * 1.25f) return false;
  return centre.y - radius <= b.centre.y + 0.25f && centre.y + radius >= b.centre.y - b.reach;
}

DrawList BuildDrawList(const RenderWorld& world, MeshCache& meshes, const DrawView& view) {
  DrawList list;
  std::vector<const GameObject*> blobOwners;
  list.blobs = CollectBlobs(world, blobOwners);

  std::map<std::tuple<const MeshCache::Entry*, const MeshChunk*, bool, uint32_t, float>, size_t> opaqueIndex;
  for (MeshRenderer* r : world.renderers.items) {
    const MeshCache::Entry* mesh = meshes.Get(r->mesh, {r->farCell, r->farLand});
    if (!mesh) continue;
    const Matrix4 model = r->transform().localToWorldMatrix();
    const float scale =
        std::max({glm::length(Vector3(model[0])), glm::length(Vector3(model[1])), glm::length(Vector3(model[2]))});
    const bool seeThrough = r->material.baseColor.a < 1.f;
    const bool pixelFog = mesh->longestEdge * scale > kPixelFogEdge;
    const bool receives = !list.blobs.empty() && !UnderAny(&r->gameObject(), blobOwners);
    std::optional<InstanceData> instance;
    for (const MeshChunk& chunk : mesh->chunks) {
      const Vector3 centre(model * Vector4(chunk.centre, 1.f));
      const float radius = chunk.radius * scale;
      const float nearest = glm::distance(centre, view.cameraPosition) - radius;
      const bool far = mesh->hasFar && nearest > view.farDistance;
      if (!view.frustum.IntersectsSphere(centre, radius) || (r->detail && nearest > view.detailDistance) ||
          (far && chunk.farIndexCount == 0)) {
        ++list.culled;
        continue;
      }
      // The stand-in's share of the pixels while the chunk crosses over to it (none for see-through meshes).
      const float fadeFrom = view.farDistance - view.fadeDistance;
      // With farDistance 200 and fadeDistance 20, a chunk whose nearest point is at 195 gets (195
      // - 180) / 20 = 0.75. The clamp keeps a running fade apart from 0, which means no fade.
      const float fade = mesh->hasFar && !far && !seeThrough && view.fadeDistance > 0 && nearest > fadeFrom
                             ? std::clamp((nearest - fadeFrom) / view.fadeDistance, 0.01f, 0.99f)
                             : 0.f;
      uint32_t mask = 0;
      if (receives)
        for (size_t i = 0; i < list.blobs.size(); ++i)
          if (BlobTouches(list.blobs[i], centre, radius)) mask |= 1u << i;
      // Built at most once per renderer, at its first surviving chunk, so fully culled renderers
      // skip the matrix inverse.
      if (!instance) instance = MakeInstance(model, r->material);
      if (seeThrough) {
        list.transparent.push_back(
            {mesh, &chunk, far, pixelFog, mask, 0.f, glm::distance(centre, view.cameraPosition), {*instance}});
        continue;
      }
      auto add = [&](bool standIn, float share) {
        // A new key is given the index its group is about to take; a known key keeps its old one.
        // The share is part of the key, so copies at different points of a fade land in different
        // groups.
        auto [it, added] = opaqueIndex.try_emplace({mesh, &chunk, standIn, mask, share}, list.opaque.size());
        if (added)
          list.opaque.push_back({mesh, &chunk, standIn, pixelFog, mask, share, SortKey(centre, radius, view), {}});
        DrawGroup& g = list.opaque[it->second];
        g.pixelFog = g.pixelFog || pixelFog;  // copies scaled up past the limit
        // A group sorts by its nearest copy.
        g.distance = std::min(g.distance, SortKey(centre, radius, view));
        g.instances.push_back(*instance);
      };
      add(far, fade);
      // A chunk crossing over is added twice with opposite signs, such as 0.75 and -0.75, which
      // also keeps the two forms in separate groups.
      if (fade > 0 && chunk.farIndexCount > 0) add(true, -fade);
    }
  }
  // Sorting moves the groups, so the indices in `opaqueIndex` hold only until here and all adding
  // must be finished.
  std::sort(list.opaque.begin(), list.opaque.end(),
            [](const DrawGroup& a, const DrawGroup& b) { return a.distance < b.distance; });
  // Far to near, so that nearer see-through surfaces blend over those behind them.
  std::sort(list.transparent.begin(), list.transparent.end(),
            [](const DrawGroup& a, const DrawGroup& b) { return a.distance > b.distance; });
  return list;
}

}  // namespace cr
