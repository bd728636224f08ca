// Where the shadow pass draws: a blob's patch of screen and the receiver triangles near it.
#include "engine/render/blob_patches.h"

#include <gtest/gtest.h>

#include "engine/render/view_math.h"
#include "tests/engine/render/fixture_meshes.h"

namespace {

// A camera 8 m behind the origin at head height, looking along +z, on a 1280x720 frame.
cr::Matrix4 View() {
  // With +z as forward, a positive turn about x tips the gaze down: +z becomes (0, -sin 10°, cos
  // 10°).
  return cr::PerspectiveGl(60, 16.f / 9.f, 0.3f, 500) *
         cr::ViewFromPose({0, 2, -8}, glm::angleAxis(glm::radians(10.f), cr::Vector3(1, 0, 0)));
}

// Dividing by w gives -1 to 1, which is scaled to pixels: 0 lands on x = 640. There is no flip, so
// y counts up from the bottom edge. Only meaningful for points in front of the camera, where w is
// positive.
cr::Vector2 Pixel(const cr::Vector3& world) {
  const cr::Vector4 clip = View() * cr::Vector4(world, 1);
  return {(clip.x / clip.w * 0.5f + 0.5f) * 1280, (clip.y / clip.w * 0.5f + 0.5f) * 720};
}

TEST(BlobPatches, APatchHoldsTheBoxOnScreenAndNothingElse) {
  const cr::Blob blob{{1, 0.5f, 4}, 1.8f, 0.55f, 4};
  const cr::BlobBox box = cr::BoxOf(blob);
  // From the centre's y of 0.5 the box goes up by 0.25 and down by the blob's last value, 4, to
  // -3.5. Sideways it spans 2 * 1.8 * 1.25 = 4.5.
  EXPECT_FLOAT_EQ(box.max.y, 0.75f);
  EXPECT_FLOAT_EQ(box.min.y, -3.5f);
  EXPECT_FLOAT_EQ(box.max.x - box.min.x, 2 * 1.8f * 1.25f);

  cr::BlobPatch patch;
  ASSERT_TRUE(cr::PatchOf(box, View(), 1280, 720, patch));
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of corner choose max or min for x, y and z: corner 5 is max x, min y, max z.
    const cr::Vector3 p(corner & 1 ? box.max.x : box.min.x, corner & 2 ? box.max.y : box.min.y,
                        corner & 4 ? box.max.z : box.min.z);
    const cr::Vector2 at = glm::clamp(Pixel(p), cr::Vector2(0), cr::Vector2(1280, 720));
    EXPECT_GE(at.x, float(patch.x));
    EXPECT_LE(at.x, float(patch.x + patch.width));
    EXPECT_GE(at.y, float(patch.y));
    EXPECT_LE(at.y, float(patch.y + patch.height));
  }
  EXPECT_LT(patch.width * patch.height, 1280 * 720 / 3) << "a patch, not the frame";
}

TEST(BlobPatches, OffTheFrameBehindTheCameraOrEmpty) {
  struct Case {
    const char* what;
    cr::BlobBox box;
    bool drawn;
    bool wholeFrame;
  };
  // The third box encloses the camera at (0, 2, -8). Some of its corners are then behind the eye
  // and their projections bound nothing, so the whole frame is the expected answer.
  const Case cases[] = {
      {"far to the right", {{80, -1, 10}, {84, 0, 14}}, false, false},
      {"wholly behind", {{-2, -1, -20}, {2, 0, -16}}, false, false},
      {"around the camera", {{-2, 0, -10}, {2, 3, -6}}, true, true},
      {"empty", {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cr::BlobPatch patch;
    ASSERT_EQ(cr::PatchOf(c.box, View(), 1280, 720, patch), c.drawn);
    if (c.wholeFrame) {
      EXPECT_EQ(patch.x, 0);
      EXPECT_EQ(patch.y, 0);
      EXPECT_EQ(patch.width, 1280);
      EXPECT_EQ(patch.height, 720);
    }
  }
}

// The land 100 m to the side, placed by its model matrix: only the triangles whose bounds meet the blob's box
// are picked, from the asked-for range only, and the bounds they reach are where they are in the world.
TEST(BlobPatches, PicksTheTrianglesNearTheBlobWhereTheModelPutsThem) {
  const cr::MeshPtr grid = crtest::GridMesh(16, 32, 0, {0.3f, 0.6f, 0.3f, 1}, {0.3f, 0.6f, 0.3f, 1});
  const cr::Matrix4 model = glm::translate(cr::Matrix4(1), cr::Vector3(100, 0, 0));
  // In x the box runs from 101.75 to 104.25, which is 1.75 to 4.25 in the mesh before the model
  // matrix moves it.
  const cr::BlobBox box = cr::BoxOf({{103, 0.5f, 2}, 1.f, 0.5f, 2});
  auto worldBounds = [&](size_t t) {
    // Relies on a default box being empty, so that the first corner sets both bounds; one starting
    // at the origin would stretch back to x = 0.
    cr::BlobBox b;
    for (int k = 0; k < 3; ++k) {
      const cr::Vector3 p(model * cr::Vector4(grid->positions[grid->indices[t + size_t(k)]], 1));
      b.min = glm::min(b.min, p), b.max = glm::max(b.max, p);
    }
    return b;
  };
  auto meets = [](const cr::BlobBox& a, const cr::BlobBox& b) {
    return glm::all(glm::lessThanEqual(a.min, b.max)) && glm::all(glm::lessThanEqual(b.min, a.max));
  };
  const uint32_t all = static_cast<uint32_t>(grid->indices.size());
  // 16 x 16 cells of two triangles give 1536 indices, so the second pass starts at 768, on a
  // triangle boundary.
  for (uint32_t first : {0u, all / 2}) {
    SCOPED_TRACE("from index " + std::to_string(first));
    std::vector<uint32_t> out = {7, 7, 7};  // what was there stays
    cr::BlobBox reached;
    const size_t n =
        cr::TrianglesNearBlob(grid->positions, grid->indices, first, all - first, model, box, out, reached);
    // The count returned is in indices, not triangles, and they are appended after the three
    // already there.
    ASSERT_EQ(out.size(), 3 + n);
    size_t expected = 0;
    for (size_t t = first; t < all; t += 3) expected += meets(worldBounds(t), box) ? 3 : 0;
    EXPECT_EQ(n, expected);
    if (first == 0) {
      EXPECT_GT(n, 0u);
      EXPECT_LT(n, size_t(all) / 8) << "only the few near the blob";
      EXPECT_GT(reached.max.x, 100.f) << "in the world, not in the mesh";
      EXPECT_TRUE(meets(reached, box));
    }
    for (size_t t = 3; t < out.size(); t += 3) {
      bool inRange = false;
      // The grid shares no vertices between triangles, so a triple of indices identifies exactly
      // one triangle.
      for (size_t s = first; s < all && !inRange; s += 3)
        inRange = grid->indices[s] == out[t] && grid->indices[s + 1] == out[t + 1] && grid->indices[s + 2] == out[t + 2];
      EXPECT_TRUE(inRange);
    }
  }
}

}  // namespace
