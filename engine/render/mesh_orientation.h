#pragma once
// Mesh builders may wind their triangles either way; the renderer culls back faces by one rule. Each
// triangle is turned so that cross(b - a, c - a) points along its vertex normals.
#include <cstdint>
#include <vector>

#include "engine/core/mesh.h"

namespace cr {

// `indices` holds the mesh's triangles (three a triangle), rewritten in place; triangles without usable
// normals stay as they are.
void OrientTrianglesByNormals(const Mesh& mesh, std::vector<uint32_t>& indices);

}  // namespace cr
