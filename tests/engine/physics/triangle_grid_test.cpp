// The ray grid may leave out a triangle only where Bullet's own triangle test would find no hit: a wheel's ray
// down onto the road must find the very triangle (and bits) Bullet's tree would, on edges and corners too.
#include "engine/physics/triangle_grid.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <vector>

#include "tests/engine/physics/land_and_road.h"

namespace crtest {
namespace {

using cr::Vector3;

struct Hits : btTriangleRaycastCallback {
  Hits(const btVector3& from, const btVector3& to) : btTriangleRaycastCallback(from, to) {
    m_flags = kF_UseGjkConvexCastRaytest;  // as the physics casts
  }
  btScalar reportHit(const btVector3&, btScalar fraction, int, int) override {
    hit = true;
    return fraction;
  }
  bool hit = false;
};

// The land and road, and beside them a wall (steep triangles), a fan of slivers and a tilted roof.
struct Scene {
  Scene() : positions(land.positions), indices(land.indices) {
    auto add = [&](std::initializer_list<Vector3> corners) {
      const int first = static_cast<int>(positions.size() / 3);
      for (const Vector3& v : corners) positions.insert(positions.end(), {v.x, v.y, v.z});
      for (int i = 1; i + 1 < static_cast<int>(corners.size()); ++i) indices.insert(indices.end(), {first, first + i, first + i + 1});
    };
    add({{20, -2, 30}, {60, -2, 30.4f}, {60, 9, 30.3f}, {20, 9, 30}});          // a wall, nearly vertical
    add({{100, 2, 40}, {140, 2.1f, 40.05f}, {140, 2.2f, 40.3f}});              // a sliver
    add({{100, 2, 50}, {180, 2.5f, 50.02f}, {100, 2.1f, 50.2f}});              // a longer one
    add({{200, 6, 20}, {230, 14, 20}, {230, 14, 50}, {200, 6, 50}});            // a steep roof
    grid.Build(positions, indices);
  }
  LandAndRoad land;
  std::vector<float> positions;
  std::vector<int> indices;
  cr::TriangleGrid grid;

  Vector3 Corner(int triangle, int k) const {
    const int v = indices[3 * triangle + k];
    return {positions[3 * v], positions[3 * v + 1], positions[3 * v + 2]};
  }
  int Triangles() const { return static_cast<int>(indices.size() / 3); }
};

TEST(TriangleGridTest, LeavesOutOnlyTrianglesBulletsTestMisses) {
  Scene s;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> unit(0, 1);
  int rays = 0;
  long interiorRays = 0, interiorListed = 0;  // straight down inside a triangle, as most wheels' rays are
  for (int i = 0; i < 4000; ++i) {
    // Aimed at a corner, an edge or inside a random triangle, give or take a hair: where the tolerance tells.
    const int t = static_cast<int>(unit(rng) * static_cast<float>(s.Triangles())) % s.Triangles();
    const Vector3 a = s.Corner(t, 0), b = s.Corner(t, 1), c = s.Corner(t, 2);
    Vector3 target;
    switch (i % 3) {
      case 0: target = (i % 2 ? b : c); break;
      case 1: target = glm::mix(a, b, unit(rng)); break;
      default: {
        const float u = unit(rng), v = unit(rng) * (1 - u);
        target = a + u * (b - a) + v * (c - a);
      }
    }
    target += Vector3(unit(rng) - 0.5f, 0, unit(rng) - 0.5f) * (i % 4 == 0 ? 2e-3f : 2e-5f);
    // Mostly a wheel's ray (straight down, a metre), some slanted and some longer.
    Vector3 dir(0, -1, 0);
    if (i % 5 == 0) dir = glm::normalize(Vector3(unit(rng) - 0.5f, -1, unit(rng) - 0.5f));
    const float above = i % 7 == 0 ? 4.f : 0.5f;
    const Vector3 from = target - dir * above, to = target + dir * (above + 0.5f);
    if (!s.grid.Answers(from, to)) continue;
    ++rays;
    std::set<int> listed;
    s.grid.ForEachAlong(from, to, [&](int index, const Vector3&, const Vector3&, const Vector3&) { listed.insert(index); });
    const Vector3 lo = glm::min(from, to), hi = glm::max(from, to);
    for (int k = 0; k < s.Triangles(); ++k) {
      const Vector3 p = s.Corner(k, 0), q = s.Corner(k, 1), r = s.Corner(k, 2);
      const Vector3 tlo = glm::min(p, glm::min(q, r)), thi = glm::max(p, glm::max(q, r));
      if (glm::any(glm::lessThan(hi, tlo - 0.05f)) || glm::any(glm::greaterThan(lo, thi + 0.05f))) continue;
      Hits hit(btVector3(from.x, from.y, from.z), btVector3(to.x, to.y, to.z));
      btVector3 corners[3] = {{p.x, p.y, p.z}, {q.x, q.y, q.z}, {r.x, r.y, r.z}};
      hit.processTriangle(corners, 0, k);
      if (hit.hit) {
        ASSERT_TRUE(listed.count(k)) << "ray " << i << " hits triangle " << k << " but the grid left it out; from "
                                     << from.x << ", " << from.y << ", " << from.z << " to " << to.x << ", " << to.y
                                     << ", " << to.z;
      }
    }
    if (i % 3 == 2 && i % 5 != 0) interiorRays += 1, interiorListed += static_cast<long>(listed.size());
  }
  EXPECT_GT(rays, 3000);
  // And it leaves out the rest: a ray straight down inside a triangle is handed that one, or two where the road
  // lies over the land, not every neighbour whose box holds it.
  EXPECT_GT(interiorRays, 500);
  EXPECT_LT(static_cast<double>(interiorListed) / static_cast<double>(interiorRays), 1.2);
}

}  // namespace
}  // namespace crtest
