/*
 * Builds test meshes in which positions, normals and colours run in step, one of each per vertex,
 * with indices in threes. The box, grid and wheel repeat vertices so that each facet can have its
 * own normal, while the height field shares them and shades smoothly. Those that repeat vertices
 * note the vertex count before adding a facet and offset its indices by it, so the pushes must
 * come after that. Cell counts are expected to be above zero, since they divide the size.
 */
#pragma once
// Small meshes built in code for render tests and benchmarks (the game's own come from the procedural
// library): a box, a flat grid with gentle hills, a height field with shared vertices (land), a cylinder
// lying along x (a wheel).
#include <cmath>

#include "engine/core/mesh.h"

namespace crtest {

inline cr::MeshPtr BoxMesh(cr::Vector3 size, cr::Color color) {
  auto mesh = std::make_shared<cr::Mesh>();
  mesh->name = "box";
  const cr::Vector3 h = size * 0.5f;
  const cr::Vector3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  for (const cr::Vector3& n : normals) {
    // Two axes across the face.
    cr::Vector3 u = std::abs(n.y) > 0.5f ? cr::Vector3(1, 0, 0) : cr::Vector3(0, 1, 0);
    cr::Vector3 v = glm::cross(n, u);
    auto base = static_cast<uint32_t>(mesh->positions.size());
    for (int k = 0; k < 4; ++k) {
      // Corners go round the face as (-,-), (+,-), (+,+), (-,+), so 0 1 2 and 0 2 3 split it in
      // two. As v is n x u, both triangles wind counter-clockwise seen from outside.
      float su = (k == 1 || k == 2) ? 1.f : -1.f, sv = (k >= 2) ? 1.f : -1.f;
      // Scales a cube reaching from -1 to 1 by the half size, axis by axis: for size (2, 4, 6) the
      // corner (1, 1, 1) becomes (1, 2, 3).
      mesh->positions.push_back((n + u * su + v * sv) * h);
      mesh->normals.push_back(n);
      mesh->colors.push_back(color);
    }
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh->indices.push_back(base + i);
  }
  return mesh;
}

// `cells` x `cells` squares (two triangles each) spanning `size`, centred on the origin, facets shaded by
// their own normals.
inline cr::MeshPtr GridMesh(int cells, float size, float hills, cr::Color low, cr::Color high) {
  auto mesh = std::make_shared<cr::Mesh>();
  mesh->name = "grid";
  auto height = [&](float x, float z) {
    // Depends on position alone, so neighbouring cells agree along their shared edges. The result
    // stays within 1.5 times hills.
    return hills * (std::sin(x * 0.045f) * std::cos(z * 0.06f) + 0.5f * std::sin((x + z) * 0.11f));
  };
  const float step = size / static_cast<float>(cells);
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      float x0 = -size / 2 + i * step, z0 = -size / 2 + j * step;
      cr::Vector3 p[4] = {{x0, height(x0, z0), z0},
                          {x0 + step, height(x0 + step, z0), z0},
                          {x0 + step, height(x0 + step, z0 + step), z0 + step},
                          {x0, height(x0, z0 + step), z0 + step}};
      for (int t = 0; t < 2; ++t) {
        // Both triangles start at p[0] and are ordered so that the cross product below points up.
        cr::Vector3 a = p[0], b = p[t == 0 ? 3 : 2], c = p[t == 0 ? 2 : 1];
        cr::Vector3 n = glm::normalize(glm::cross(b - a, c - a));
        // Mean height picks the blend: zero gives 0.5, and about 0.75 of hills up or down reaches
        // high or low. The 0.001 prevents a division by zero when hills is 0, where each facet
        // gets the midway colour.
        float k = cr::Mathf::Clamp01((a.y + b.y + c.y) / 3.f / (hills * 1.5f + 0.001f) + 0.5f);
        cr::Color col{low.r + (high.r - low.r) * k, low.g + (high.g - low.g) * k, low.b + (high.b - low.b) * k, 1};
        auto base = static_cast<uint32_t>(mesh->positions.size());
        for (const cr::Vector3& q : {a, b, c}) {
          mesh->positions.push_back(q);
          mesh->normals.push_back(n);
          mesh->colors.push_back(col);
        }
        for (uint32_t i2 : {0u, 1u, 2u}) mesh->indices.push_back(base + i2);
      }
    }
  return mesh;
}

// (cells + 1)^2 shared vertices spanning `size` from the origin along x and z, heights from `height(x, z)`,
// smooth normals: land as the circuits build it.
template <class Height>
cr::MeshPtr HeightFieldMesh(int cells, float size, Height height, cr::Color color) {
  auto mesh = std::make_shared<cr::Mesh>();
  mesh->name = "height field";
  const float step = size / static_cast<float>(cells);
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float x = i * step, z = j * step;
      // Central differences over two steps, also at the border, so height is called up to one step
      // outside the field. A slope of 1 along x with step 2 gives hx = 4 and the normal (-4, 4, 0)
      // before normalizing.
      const float hx = height(x + step, z) - height(x - step, z), hz = height(x, z + step) - height(x, z - step);
      mesh->positions.push_back({x, height(x, z), z});
      mesh->normals.push_back(glm::normalize(cr::Vector3(-hx, 2 * step, -hz)));
      mesh->colors.push_back(color);
    }
  // Vertices were pushed row by row along x, cells + 1 to a row: with 2 cells, at(1, 2) is 7.
  const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (cells + 1) + i); };
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i)
      mesh->indices.insert(mesh->indices.end(),
                           {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)});
  return mesh;
}

inline cr::MeshPtr WheelMesh(float radius, float width, int sides, cr::Color tyre, cr::Color hub) {
  auto mesh = std::make_shared<cr::Mesh>();
  mesh->name = "wheel";
  auto add = [&](cr::Vector3 a, cr::Vector3 b, cr::Vector3 c, cr::Vector3 n, cr::Color col) {
    auto base = static_cast<uint32_t>(mesh->positions.size());
    for (const cr::Vector3& q : {a, b, c}) {
      mesh->positions.push_back(q);
      mesh->normals.push_back(n);
      mesh->colors.push_back(col);
    }
    for (uint32_t i : {0u, 1u, 2u}) mesh->indices.push_back(base + i);
  };
  const float hw = width / 2;
  for (int s = 0; s < sides; ++s) {
    float a0 = 2 * cr::Mathf::PI * s / sides, a1 = 2 * cr::Mathf::PI * (s + 1) / sides;
    cr::Vector3 r0(0, std::cos(a0) * radius, std::sin(a0) * radius),
        r1(0, std::cos(a1) * radius, std::sin(a1) * radius);
    // The normal points midway between the two radii, so each side is shaded flat. It needs at
    // least three sides: with two, the radii cancel and there is no direction to normalize.
    cr::Vector3 n = glm::normalize((r0 + r1) * 0.5f);
    add(r0 + cr::Vector3(-hw, 0, 0), r1 + cr::Vector3(-hw, 0, 0), r1 + cr::Vector3(hw, 0, 0), n, tyre);
    add(r0 + cr::Vector3(-hw, 0, 0), r1 + cr::Vector3(hw, 0, 0), r0 + cr::Vector3(hw, 0, 0), n, tyre);
    // The caps are fans around the axle; the far one swaps r0 and r1 so that it too winds outward.
    add({hw, 0, 0}, r0 + cr::Vector3(hw, 0, 0), r1 + cr::Vector3(hw, 0, 0), {1, 0, 0}, hub);
    add({-hw, 0, 0}, r1 + cr::Vector3(-hw, 0, 0), r0 + cr::Vector3(-hw, 0, 0), {-1, 0, 0}, hub);
  }
  return mesh;
}

}  // namespace crtest
