#include "engine/render/mesh_cache.h"

#include <cstddef>
#include <cstring>
#include <algorithm>

#include "engine/render/mesh_orientation.h"
#include "engine/render/scene_shaders.h"

namespace cr {

namespace {

// 28 bytes a vertex; the attribute pointers set in Get must match this layout.
struct GpuVertex {
  float position[3];
  float normal[3];
  unsigned char color[4];
};

// Rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
unsigned char ToByte(float v) { return static_cast<unsigned char>(Mathf::Clamp01(v) * 255.f + 0.5f); }

}  // namespace

MeshCache::~MeshCache() {
  for (auto& [key, e] : entries_) Free(e);
}

void MeshCache::Free(Entry& e) {
  if (e.ibo) glDeleteBuffers(1, &e.ibo);
  if (e.vbo) glDeleteBuffers(1, &e.vbo);
  if (e.vao) glDeleteVertexArrays(1, &e.vao);
  e = Entry{};
}

// The returned pointer stays good while other meshes are added, because the map does not move its
// values, but not once Sweep or a reused address erases this entry.
const MeshCache::Entry* MeshCache::Get(const MeshPtr& mesh, const FarDetail& far) {
  if (!mesh || mesh->indices.size() < 3 || mesh->positions.empty()) return nullptr;
  auto it = entries_.find(mesh.get());
  if (it != entries_.end()) {
    // Same address, different mesh: the old one died and the allocator reused its memory.
    if (it->second.mesh.lock() == mesh) return &it->second;
    Free(it->second);
    entries_.erase(it);
  }

  const size_t count = mesh->positions.size();
  std::vector<uint32_t> indices;
  indices.reserve(mesh->indices.size());
  // An index past the last vertex falls back to vertex 0, so nothing below reads outside the
  // positions.
  for (uint32_t idx : mesh->indices) indices.push_back(idx < count ? idx : 0);
  // Drops an incomplete last triangle: 8 indices become 6.
  indices.resize(indices.size() / 3 * 3);
  OrientTrianglesByNormals(*mesh, indices);

  Entry e;
  e.mesh = mesh;
  e.chunks = SplitIntoChunks(*mesh, indices);
  e.indexCount = static_cast<GLsizei>(indices.size());
  Mesh merged;
  AddFarDetail(*mesh, indices, e.chunks, far, merged);
  e.hasFar = far.cell > 0;
  for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3)
    for (int k = 0; k < 3; ++k)
      e.longestEdge = std::max(e.longestEdge, glm::distance(mesh->positions[indices[t + size_t(k)]],
                                                            mesh->positions[indices[t + size_t(k + 1) % 3]]));

  std::vector<GpuVertex> vertices(count + merged.positions.size());
  auto put = [&](GpuVertex& out, const Mesh& from, size_t i) {
    const Vector3& p = from.positions[i];
    Vector3 n = i < from.normals.size() ? from.normals[i] : Vec3::up;
    Color c = i < from.colors.size() ? from.colors[i] : Color{};
    out = {{p.x, p.y, p.z}, {n.x, n.y, n.z}, {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}};
  };
  for (size_t i = 0; i < count; ++i) put(vertices[i], *mesh, i);
  for (size_t i = 0; i < merged.positions.size(); ++i) put(vertices[count + i], merged, i);

  glGenVertexArrays(1, &e.vao);
  glBindVertexArray(e.vao);
  glGenBuffers(1, &e.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(),
               GL_STATIC_DRAW);
  glGenBuffers(1, &e.ibo);
  // The vertex array records this binding, so it has to be bound already and be unbound before the
  // index buffer is.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(GpuVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(GpuVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(GpuVertex),
                        reinterpret_cast<const void*>(offsetof(GpuVertex, color)));
  // The copies' transforms and materials: one element a copy, pointed at the frame's buffer by each draw.
  for (int a = 0; a < kInstanceAttributes; ++a) {
    glEnableVertexAttribArray(GLuint(kInstanceAttribute + a));
    glVertexAttribDivisor(GLuint(kInstanceAttribute + a), 1);
  }
  glBindVertexArray(0);
  e.positions.reserve(vertices.size());
  for (const GpuVertex& v : vertices) e.positions.emplace_back(v.position[0], v.position[1], v.position[2]);
  e.indices = std::move(indices);
  return &(entries_[mesh.get()] = std::move(e));
}

void MeshCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mesh.expired()) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cr
