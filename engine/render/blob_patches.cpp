/*
 * Works out which pixels and which triangles a blob shadow can affect. A blob becomes a
 * world-space box; that box is projected to a clamped pixel rectangle, and is also taken into a
 * mesh's own space to pick the triangles whose bounds meet it. Boxes start inverted, with min
 * above max, so growing one needs no special first case and an untouched one counts as empty.
 */
#include "engine/render/blob_patches.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace {

// Bits 0, 1 and 2 of `corner` choose max over min on x, y and z, so corner 5 is (max.x, min.y,
// max.z).
Vector3 Corner(const BlobBox& b, int corner) {
  return {corner & 1 ? b.max.x : b.min.x, corner & 2 ? b.max.y : b.min.y, corner & 4 ? b.max.z : b.min.z};
}

// The bounds of `box`'s corners moved by `m`.
BlobBox Moved(const BlobBox& box, const Matrix4& m) {
  BlobBox out;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector3 p(m * Vector4(Corner(box, corner), 1.f));
    out.min = glm::min(out.min, p), out.max = glm::max(out.max, p);
  }
  return out;
}

}  // namespace

BlobBox BoxOf(const Blob& b) {
  const float side = b.radius * 1.25f;
  return {b.centre - Vector3(side, b.reach, side), b.centre + Vector3(side, 0.25f, side)};
}

bool PatchOf(const BlobBox& box, const Matrix4& viewProjection, int width, int height, BlobPatch& out) {
  if (box.empty() || width <= 0 || height <= 0) return false;
  Vector2 lo(1e30f), hi(-1e30f);
  int behind = 0;
  for (int corner = 0; corner < 8; ++corner) {
    const Vector4 clip = viewProjection * Vector4(Corner(box, corner), 1.f);
    // Dividing by a w near zero or below would throw the point far off or mirror it, so such
    // corners are only counted.
    if (clip.w <= 1e-4f) {
      ++behind;
    } else {
      const Vector2 ndc = Vector2(clip) / clip.w;
      lo = glm::min(lo, ndc), hi = glm::max(hi, ndc);
    }
  }
  if (behind == 8) return false;
  if (behind > 0) lo = Vector2(-1.f), hi = Vector2(1.f);  // its corners in front say nothing of the rest
  if (hi.x < -1.f || hi.y < -1.f || lo.x > 1.f || lo.y > 1.f) return false;
  lo = glm::max(lo, Vector2(-1.f)), hi = glm::min(hi, Vector2(1.f));
  // NDC -1..1 maps to 0..size, rounded outwards with one more pixel each side. On a width of 800,
  // x from -0.5 to 0.5 gives 200..600, widened to 199..601.
  const int x0 = std::max(0, static_cast<int>(std::floor((lo.x * 0.5f + 0.5f) * float(width))) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor((lo.y * 0.5f + 0.5f) * float(height))) - 1);
  const int x1 = std::min(width, static_cast<int>(std::ceil((hi.x * 0.5f + 0.5f) * float(width))) + 1);
  const int y1 = std::min(height, static_cast<int>(std::ceil((hi.y * 0.5f + 0.5f) * float(height))) + 1);
  if (x1 <= x0 || y1 <= y0) return false;
  out = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

size_t TrianglesNearBlob(const std::vector<Vector3>& positions, const std::vector<uint32_t>& indices,
                         uint32_t first, uint32_t count, const Matrix4& model, const BlobBox& box,
                         std::vector<uint32_t>& out, BlobBox& reached) {
  // The box into mesh space, so the triangles are tested where they are.
  const BlobBox local = Moved(box, glm::inverse(model));
  BlobBox picked;
  const size_t before = out.size();
  // The sum is made in size_t so it cannot wrap at 32 bits, and is cut to the index buffer; one or
  // two leftover indices are ignored.
  const size_t end = std::min(indices.size(), size_t(first) + count);
  for (size_t t = first; t + 3 <= end; t += 3) {
    const uint32_t a = indices[t], b = indices[t + 1], c = indices[t + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    const Vector3 lo = glm::min(positions[a], glm::min(positions[b], positions[c]));
    const Vector3 hi = glm::max(positions[a], glm::max(positions[b], positions[c]));
    // Only bounds are compared, so a triangle that misses the box may still be picked.
    if (glm::any(glm::greaterThan(lo, local.max)) || glm::any(glm::lessThan(hi, local.min))) continue;
    out.insert(out.end(), {a, b, c});
    picked.min = glm::min(picked.min, lo), picked.max = glm::max(picked.max, hi);
  }
  // Moving an empty box would turn its 1e30 corners into a huge valid one and spoil `reached`.
  if (!picked.empty()) {
    const BlobBox world = Moved(picked, model);
    reached.min = glm::min(reached.min, world.min), reached.max = glm::max(reached.max, world.max);
  }
  return out.size() - before;
}

}  // namespace cr
