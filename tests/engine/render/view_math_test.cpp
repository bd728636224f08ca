// The left-handed world (x right, y up, +z forward) seen through OpenGL's clip space.
#include "engine/render/view_math.h"

#include <gtest/gtest.h>

namespace {

cr::Vector3 Ndc(const cr::Matrix4& viewProjection, cr::Vector3 world) {
  cr::Vector4 clip = viewProjection * cr::Vector4(world, 1);
  return cr::Vector3(clip) / clip.w;
}

TEST(ViewMath, ForwardIsIntoTheScreenRightIsRightUpIsUp) {
  for (float yaw : {0.f, 90.f, 200.f}) {
    cr::Quaternion rotation = cr::EulerToQuaternion({0, yaw, 0});
    cr::Vector3 eye(3, 1, -2);
    cr::Matrix4 vp = cr::PerspectiveGl(60, 16.f / 9.f, 0.3f, 100) * cr::ViewFromPose(eye, rotation);
    cr::Vector3 forward = rotation * cr::Vec3::forward, right = rotation * cr::Vec3::right;

    cr::Vector3 ahead = Ndc(vp, eye + forward * 10.f);
    EXPECT_NEAR(ahead.x, 0, 1e-4f) << yaw;
    EXPECT_NEAR(ahead.y, 0, 1e-4f) << yaw;
    EXPECT_GT(ahead.z, -1) << yaw;
    EXPECT_LT(ahead.z, 1) << yaw;
    EXPECT_GT(Ndc(vp, eye + forward * 10.f + right).x, 0.05f) << yaw;
    EXPECT_GT(Ndc(vp, eye + forward * 10.f + cr::Vec3::up).y, 0.05f) << yaw;
    // Nearer is smaller depth; behind the camera is outside the clip volume (w < 0).
    EXPECT_LT(Ndc(vp, eye + forward * 2.f).z, ahead.z) << yaw;
    EXPECT_LT((vp * cr::Vector4(eye - forward * 5.f, 1)).w, 0) << yaw;
  }
}

TEST(ViewMath, PositiveYawTurnsTheViewRight) {
  // A camera turned +30 degrees about up looks to the right of where it looked, so a point straight ahead
  // of the unturned camera now appears on the left of the screen.
  cr::Matrix4 vp = cr::PerspectiveGl(60, 1, 0.3f, 100) * cr::ViewFromPose({0, 0, 0}, cr::EulerToQuaternion({0, 30, 0}));
  EXPECT_LT(Ndc(vp, {0, 0, 10}).x, -0.1f);
}

TEST(ViewMath, FrustumKeepsWhatTheCameraSees) {
  cr::Matrix4 vp =
      cr::PerspectiveGl(60, 16.f / 9.f, 0.3f, 100) * cr::ViewFromPose({0, 0, 0}, cr::Quaternion(1, 0, 0, 0));
  cr::Frustum f = cr::Frustum::FromMatrix(vp);
  EXPECT_TRUE(f.IntersectsSphere({0, 0, 20}, 1));
  EXPECT_TRUE(f.IntersectsSphere({0, 0, -1}, 2));     // straddles the camera
  EXPECT_FALSE(f.IntersectsSphere({0, 0, -10}, 1));   // behind
  EXPECT_FALSE(f.IntersectsSphere({0, 0, 150}, 10));  // past the far plane
  EXPECT_FALSE(f.IntersectsSphere({60, 0, 20}, 1));   // off to the right
  EXPECT_TRUE(f.IntersectsSphere({60, 0, 20}, 60));   // but a big one reaches in
}

}  // namespace
