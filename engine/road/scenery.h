#pragma once
// Trees, rocks, the start arch and other models of the circuit's data, merged into one mesh (the renderer
// cuts it into chunks) so a circuit costs a handful of draw calls however many trees it has.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "engine/core/mesh.h"
#include "engine/render/procedural/shapes.h"
#include "engine/road/centre_line.h"
#include "engine/road/ground.h"
#include "engine/scene/scene.h"

namespace cr::road {

// The triangle counts of models at the sizes asked, kept for a scene: its circuits check their scenery against
// the same few models, and building a model to count it was most of that check.
class ModelCounts final : public SceneService {
 public:
  explicit ModelCounts(Scene&) {}
  // Triangles of `shape` built at `size` (0 on an axis: its own), its other parameters left as they are.
  size_t Triangles(const procedural::ShapeCatalogue& shapes, const std::string& shape, const Vector3& size);

 private:
  std::map<std::pair<std::string, std::array<uint32_t, 3>>, size_t> known_;
};

// A distance along the lap from a place of the data; false with a one-line error for a mark that does not
// exist or a distance outside the lap.
bool ResolvePlace(const CircuitData& data, const CentreLine& line, const Place& place, float& distance,
                  std::string& error);

// The most models and triangles the scenery of one circuit may hold, all items together (a real circuit has a
// few hundred models and tens of thousands of triangles; the limits keep the merged mesh to about 100 MB).
constexpr size_t kMaxSceneryCopies = 20000;
constexpr size_t kMaxSceneryTriangles = 1000000;

// False with a one-line error for a model not in `shapes`, a place outside the lap, or more models or
// triangles than the limits above. `counts` keeps what it learns for the next circuit.
bool CheckScenery(const CircuitData& data, const CentreLine& line, const procedural::ShapeCatalogue& shapes,
                  ModelCounts& counts, std::string& error);

// The merged models; false with a one-line error for what CheckScenery refuses.
bool BuildScenery(const CircuitData& data, const CentreLine& line, const Ground& ground,
                  const procedural::ShapeCatalogue& shapes, Mesh& out, std::string& error);

}  // namespace cr::road
