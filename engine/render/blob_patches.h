#pragma once
// Where the blob shadows fall. They are laid over the finished opaque pass one blob at a time: the
// receivers' triangles near the blob, drawn again inside the blob's patch of screen, so a software
// rasterizer runs the shadow's maths on a few small rectangles around the vehicles instead of on every pixel
// of the road and land they stand on. The darkenings multiply, so where two blobs overlap both apply.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/draw_list.h"

namespace cr {

// A world-space box.
struct BlobBox {
  Vector3 min{1e30f}, max{-1e30f};
  bool empty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
};

// What a blob can darken: its disc widened to its width at full reach, from a quarter metre above the
// centre down to its reach.
BlobBox BoxOf(const Blob& b);

// A rectangle of the frame in pixels from its bottom-left corner, as glScissor takes it.
struct BlobPatch {
  int x = 0, y = 0, width = 0, height = 0;
};

// Where `box` lands on a `width` x `height` frame through `viewProjection`, a pixel of slack round it;
// false when it is off the frame, wholly behind the camera or empty. A box reaching round the camera takes
// the whole frame.
bool PatchOf(const BlobBox& box, const Matrix4& viewProjection, int width, int height, BlobPatch& out);

// Appends to `out` the triangles of `indices[first, first + count)` whose bounds meet `box` (world space)
// once `model` places them, and widens `reached` (world space) by their bounds; returns how many indices it
// added.
size_t TrianglesNearBlob(const std::vector<Vector3>& positions, const std::vector<uint32_t>& indices,
                         uint32_t first, uint32_t count, const Matrix4& model, const BlobBox& box,
                         std::vector<uint32_t>& out, BlobBox& reached);

}  // namespace cr
