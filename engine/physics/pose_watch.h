#pragma once
// Notices when code moves an object: remembers the local pose of each link from an object up to an ancestor
// and compares them later, without any matrix maths.
#include <vector>

#include "engine/core/math.h"

namespace cr {

class Transform;

class PoseWatch {
 public:
  enum class Change { None, Moved, Reshaped };  // Reshaped: a scale or a parent changed

  // From `from` up to, not including, `stop` (null: up to the root).
  void Capture(const Transform& from, const Transform* stop = nullptr);
  Change Check() const;
  void Clear() { links_.clear(); }

 private:
  struct Link {
    const Transform* transform;
    const Transform* parent;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  std::vector<Link> links_;
};

}  // namespace cr
