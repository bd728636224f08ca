/*
 * Checks that OrientTrianglesByNormals turns index triples until the cross product of their edges
 * points along the vertex normals, and changes nothing when it lacks usable data.
 */
#include "engine/render/mesh_orientation.h"

#include <gtest/gtest.h>

namespace {

// One triangle in the y = 0 plane, facing up by its normals.
cr::Mesh UpFacingTriangle() {
  cr::Mesh m;
  m.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  m.normals = {cr::Vec3::up, cr::Vec3::up, cr::Vec3::up};
  m.colors.resize(3);
  return m;
}

TEST(MeshOrientation, EitherWindingEndsFacingItsNormals) {
  cr::Mesh m = UpFacingTriangle();
  // {0, 1, 2} gives (1, 0, 0) x (0, 0, 1) = (0, -1, 0), facing down, so it must be turned; {0, 2,
  // 1} already faces up and must stay.
  for (std::vector<uint32_t> indices : {std::vector<uint32_t>{0, 1, 2}, std::vector<uint32_t>{0, 2, 1}}) {
    cr::OrientTrianglesByNormals(m, indices);
    cr::Vector3 face = glm::cross(m.positions[indices[1]] - m.positions[indices[0]],
                                  m.positions[indices[2]] - m.positions[indices[0]]);
    EXPECT_GT(glm::dot(face, cr::Vec3::up), 0);
    EXPECT_EQ(indices[0], 0u);  // the same triangle, only turned
  }
}

TEST(MeshOrientation, LeavesMeshesWithoutNormalsOrBadIndicesAlone) {
  cr::Mesh m = UpFacingTriangle();
  std::vector<uint32_t> broken = {0, 1, 9};
  cr::OrientTrianglesByNormals(m, broken);
  EXPECT_EQ(broken, (std::vector<uint32_t>{0, 1, 9}));
  m.normals.clear();
  // With normals present this order would be turned, so finding it unchanged shows that the
  // missing normals stopped the work.
  std::vector<uint32_t> indices = {0, 1, 2};
  cr::OrientTrianglesByNormals(m, indices);
  EXPECT_EQ(indices, (std::vector<uint32_t>{0, 1, 2}));
}

}  // namespace
