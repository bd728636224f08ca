#pragma once
// A component lives on a GameObject. Behaviours (game code) and engine parts (colliders, UI, audio) are all
// components; the lifecycle hooks below run only while the object is active in the hierarchy and the component
// is enabled (Awake runs on the first activation even when disabled).
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/routine.h"

namespace cr {

class GameObject;
class Transform;
class Scene;
class SceneContext;
struct TypeInfo;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;
  // What the scene hands its components: time, log, types, assets and the services of the layers above.
  SceneContext& context() const;
  // The registered type, or null for an unregistered C++ type added from code.
  const TypeInfo* type() const { return type_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const { return live_; }

  template <class T>
  T* GetComponent() const;

  // Lifecycle, called by the runtime.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}

  // Routines run on the scene's scheduler and end when this component is destroyed or its object
  // deactivated. The first step runs before StartRoutine returns.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;   // OnEnable delivered and not yet OnDisable
  int liveIndex_ = -1;  // slot in the scene's update list
};

}  // namespace cr
