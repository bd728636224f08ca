#pragma once
// A loaded scene: the root objects, the update lists, routines, deferred destroys and per-scene services
// (physics world, UI event system...). Loading a new scene replaces the whole current one.
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene_context.h"

namespace cr {

// A per-scene subsystem; the frame loop calls these at fixed points.
class SceneService {
 public:
  virtual ~SceneService() = default;
  virtual void FixedStep(float /*dt*/) {}  // after every FixedUpdate pass
  virtual void AfterUpdate() {}            // after Update and routines, before LateUpdate
  virtual void AfterLateUpdate() {}        // presentation: audio, UI layout
  virtual void OnObjectDestroyed(GameObject& /*obj*/) {}
};

class Scene {
 public:
  Scene(SceneContext& context, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  // What its components are handed (engine/scene/scene_context.h).
  SceneContext& context() const { return context_; }

  // A new root object (active). While the scene is not yet live, no hooks run until Activate().
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // Adopts an object tree built elsewhere (loader, prefab) as a root or under `parent`.
  GameObject& Adopt(std::unique_ptr<GameObject> tree, Transform* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }

  // First active object with this name anywhere in the scene (like GameObject.Find), or a path from a root
  // when the name holds '/'.
  GameObject* Find(std::string_view nameOrPath) const;
  // Also finds inactive objects; paths only ("Canvas/PauseMenu").
  GameObject* FindPath(std::string_view path) const;
  GameObject* FindWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
      if (!found && o.activeInHierarchy()) found = o.GetComponent<T>();
    });
    return found;
  }
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

  // Destroyed at the end of the frame (or after `delaySeconds` of game time).
  void Destroy(GameObject& obj, float delaySeconds = 0);
  void Destroy(Component& component);

  // Makes the scene live: the activation hooks run for every active object.
  void Activate();
  bool live() const { return live_; }

  // Frame phases, called by the runtime.
  void RunPendingStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunRoutines();
  void RunLateUpdate();
  void RunEndOfFrame();

  // Services: one instance per type, made on first use. Behaviours ask for theirs every step, so a lookup is
  // an index by a small number per type, not a hash.
  template <class T>
  T& Service() {
    if (T* found = FindService<T>()) return *found;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    const size_t slot = ServiceSlot<T>();
    if (serviceSlots_.size() <= slot) serviceSlots_.resize(slot + 1, nullptr);
    serviceSlots_[slot] = &ref;
    ownedServices_.push_back({slot, std::move(owned)});
    serviceOrder_.push_back(&ref);
    return ref;
  }
  template <class T>
  T* FindService() const {
    const size_t slot = ServiceSlot<T>();
    return slot < serviceSlots_.size() ? static_cast<T*>(serviceSlots_[slot]) : nullptr;
  }
  const std::vector<SceneService*>& services() const { return serviceOrder_; }

  // Routines.
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines(const Component& owner);
  size_t RunningRoutineCount() const;

  // Transform changes (see Transform::changed): not tracked until a service that syncs from transforms asks.
  void TrackTransformChanges() { trackTransformChanges_ = true; }
  // The transforms changed since the last call, each once; the caller clears their flags. An entry reads null
  // once its object is gone.
  std::vector<Ref<Transform>> TakeChangedTransforms();

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  void AddLive(Component& c);
  void RemoveLive(Component& c);
  void QueueStart(Component& c);
  void DestroyNow(GameObject& obj);
  void CompactLive();
  void NoteChanged(Transform& t);

  struct RoutineSlot {
    RoutineId id = 0;
    Component* owner = nullptr;
    Routine::Handle handle;
    RoutineWait::Kind wait = RoutineWait::Kind::None;
    double wakeTime = 0;
    int64_t wakeFrame = 0;
    std::function<bool()> until;
    bool stopped = false;
    bool running = false;
  };
  void Resume(RoutineSlot& slot);
  void ScheduleWait(RoutineSlot& slot);
  void SweepRoutines();
  std::unique_ptr<GameObject> Detach(GameObject& obj);
  void Reattach(std::unique_ptr<GameObject> obj, GameObject* parent);

  SceneContext& context_;
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> liveList_;  // nulls are holes, compacted after each pass
  bool liveHoles_ = false;
  std::vector<Ref<Component>> startQueue_;
  std::vector<Ref<GameObject>> destroyQueue_;
  bool trackTransformChanges_ = false;
  std::vector<Ref<Transform>> changedTransforms_;
  size_t changedCompactAt_ = 1024;  // when the list grows past this, entries of destroyed objects are dropped
  std::vector<Ref<Component>> componentDestroyQueue_;
  struct DelayedDestroy {
    Ref<GameObject> obj;
    double when;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<RoutineSlot>> routines_;
  bool routinesDirty_ = false;
  int iterating_ = 0;
  RoutineId nextRoutineId_ = 1;
  static size_t NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next++;
  }
  template <class T>
  static size_t ServiceSlot() {
    static const size_t slot = NextServiceSlot();
    return slot;
  }
  struct OwnedService {
    size_t slot;
    std::unique_ptr<SceneService> service;
  };
  std::vector<OwnedService> ownedServices_;  // in the order they were made
  std::vector<SceneService*> serviceSlots_;  // by slot; null where none was made
  std::vector<SceneService*> serviceOrder_;
  bool live_ = false;
  bool tearingDown_ = false;
};

}  // namespace cr
