#pragma once
// Deep copies of object trees: name, tag, layer, active flag, local transform, every registered component with
// its scene-set fields, and the children. References that point inside the copied tree are remapped to the
// copy; references to anything outside stay as they are. Components of unregistered C++ types are not
// copied (nothing says how to make or fill one).
//
// The copy is filled while its root is switched off, so the hooks (Awake, OnEnable) run once, at the end,
// and see the copied fields. The original may live in any scene or be a prefab template.
#include "engine/core/math.h"
#include "engine/scene/prefab.h"
#include "engine/scene/scene.h"

namespace cr {

// A copy placed under `parent` (a root when null) with the original's local position, rotation and scale.
GameObject& Instantiate(const GameObject& original, Scene& scene, Transform* parent = nullptr);
// The same placed at a world position and rotation.
GameObject& Instantiate(const GameObject& original, Scene& scene, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

inline GameObject& Instantiate(const Prefab& prefab, Scene& scene, Transform* parent = nullptr) {
  return Instantiate(prefab.root(), scene, parent);
}
inline GameObject& Instantiate(const Prefab& prefab, Scene& scene, const Vector3& position, const Quaternion& rotation,
                               Transform* parent = nullptr) {
  return Instantiate(prefab.root(), scene, position, rotation, parent);
}

}  // namespace cr
