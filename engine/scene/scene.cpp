/*
 * Owns the object tree and drives its life: activation, starts, update passes, timed routines and
 * destruction. Components that are live sit in one list that the update passes walk; removal
 * leaves a hole there, which is closed between passes. Destroy only marks and queues, and
 * RunEndOfFrame carries it out, so hooks can destroy things while lists are being walked. Stopping
 * a routine likewise only marks it, and SweepRoutines frees the coroutine later.
 */
#include "engine/scene/scene.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace cr {

Scene::Scene(SceneContext& context, std::string name) : context_(context), name_(std::move(name)) {}

Scene::~Scene() {
  // Set first, so a hook that runs during teardown cannot start a routine any more.
  tearingDown_ = true;
  // Objects first: their OnDisable may still talk to services (physics, audio).
  while (!roots_.empty()) DestroyNow(*roots_.back());
  for (auto& slot : routines_)
    if (slot->handle) slot->handle.destroy();
  routines_.clear();
  serviceOrder_.clear();
  // The last made first: a service may lean on one made before it. Each is out of the lookup before it goes.
  while (!ownedServices_.empty()) {
    serviceSlots_[ownedServices_.back().slot] = nullptr;
    ownedServices_.pop_back();
  }
}

void Scene::NoteChanged(Transform& t) {
  changedTransforms_.emplace_back(&t);
  // Nobody took the list for a while (a paused game): forget the objects that are gone meanwhile.
  if (changedTransforms_.size() < changedCompactAt_) return;
  // The next sweep waits for the list to double: with 1500 transforms left the limit becomes 3000,
  // so a list of survivors is not rescanned on each call.
  std::erase_if(changedTransforms_, [](const Ref<Transform>& r) { return !r; });
  changedCompactAt_ = std::max<size_t>(1024, changedTransforms_.size() * 2);
}

std::vector<Ref<Transform>> Scene::TakeChangedTransforms() {
  // The caller takes over the list and an empty one starts. One transform can be in it several
  // times, since NoteChanged does not look for repeats.
  changedCompactAt_ = 1024;
  return std::exchange(changedTransforms_, {});
}

GameObject& Scene::CreateObject(std::string objectName, Transform* parent) {
  return Adopt(std::make_unique<GameObject>(std::move(objectName)), parent);
}

GameObject& Scene::Adopt(std::unique_ptr<GameObject> tree, Transform* parent) {
  // The reference is taken before the pointer is moved away. The active state is refreshed only
  // after attaching, since it depends on the parent.
  GameObject& obj = *tree;
  Reattach(std::move(tree), parent ? &parent->gameObject() : nullptr);
  obj.RefreshActive();
  return obj;
}

// The object must be held by its parent or, without one, by this scene's roots. Ownership passes
// to the caller, and dropping the result destroys the object.
std::unique_ptr<GameObject> Scene::Detach(GameObject& obj) {
  auto& list = obj.parent_ ? obj.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &obj; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  obj.parent_ = nullptr;
  obj.transform().ForgetWorld();
  return owned;
}

void Scene::Reattach(std::unique_ptr<GameObject> obj, GameObject* parent) {
  obj->parent_ = parent;
  obj->transform().ForgetWorld();
  // A move within the same scene skips this.
  if (obj->scene_ != this) obj->SetScene(this);
  (parent ? parent->children_ : roots_).push_back(std::move(obj));
}

// Visits parents before children and siblings in order, thanks to the reversed pushes: roots A
// (with B and C) and D give A, B, C, D. Children are read after the callback, so it may add some
// to the object it was given but must not destroy that object.
void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  std::vector<GameObject*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    fn(*o);
    const auto& kids = o->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
  }
}

GameObject* Scene::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // Several roots may share a name; when the rest of the path fails below one, the next is tried.
  // Inactive objects are returned as well.
  for (const auto& root : roots_)
    if (root->name == head) {
      if (slash == std::string_view::npos) return root.get();
      if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
  return nullptr;
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) {
    GameObject* o = FindPath(nameOrPath);
    // Only the first object on that path is considered: if it is inactive the result is null, even
    // if another has the same path.
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy() && o.name == nameOrPath) found = &o;
  });
  return found;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& o) {
    if (!found && o.activeInHierarchy() && o.tag == tag) found = &o;
  });
  return found;
}

void Scene::Destroy(GameObject& obj, float delaySeconds) {
  if (delaySeconds > 0) {
    // The object is not marked as destroying until the time is up. The Ref lets RunEndOfFrame
    // notice that it went away earlier.
    delayedDestroys_.push_back({Ref<GameObject>(&obj), context_.time.time + delaySeconds});
    return;
  }
  if (obj.IsDestroying()) return;
  obj.destroying_ = true;
  destroyQueue_.push_back(Ref<GameObject>(&obj));
}

void Scene::Destroy(Component& component) {
  // A transform cannot be removed on its own; it goes with its object.
  if (&component == &component.gameObject().transform() || component.IsDestroying()) return;
  component.destroying_ = true;
  componentDestroyQueue_.push_back(Ref<Component>(&component));
}

void Scene::Activate() {
  if (live_) return;
  live_ = true;
  // Walks by index because hooks run here may add roots and make the vector reallocate.
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->RefreshActive();
}

// ---- update lists ----

void Scene::AddLive(Component& c) {
  c.liveIndex_ = static_cast<int>(liveList_.size());
  liveList_.push_back(&c);
}

void Scene::RemoveLive(Component& c) {
  // Leaves a hole instead of erasing, so the indices of a running update pass and of the other
  // components stay valid.
  if (c.liveIndex_ >= 0) liveList_[static_cast<size_t>(c.liveIndex_)] = nullptr;
  c.liveIndex_ = -1;
  liveHoles_ = true;
}

void Scene::CompactLive() {
  // Waits while any pass is running, nested ones included; the outermost pass compacts at its end.
  // The order is kept: A, hole, C becomes A, C, and the index of C drops from 2 to 1.
  if (!liveHoles_ || iterating_ > 0) return;
  size_t out = 0;
  for (Component* c : liveList_) {
    if (!c) continue;
    c->liveIndex_ = static_cast<int>(out);
    liveList_[out++] = c;
  }
  liveList_.resize(out);
  liveHoles_ = false;
}

void Scene::QueueStart(Component& c) { startQueue_.push_back(Ref<Component>(&c)); }

void Scene::RunPendingStarts() {
  // A Start may queue further components, so batches are taken until none is left. The started_
  // flag keeps a component that was queued twice from starting twice, and one that is no longer
  // live is dropped.
  while (!startQueue_.empty()) {
    std::vector<Ref<Component>> batch;
    batch.swap(startQueue_);
    for (auto& ref : batch) {
      Component* c = ref.Get();
      if (!c || !c->live_ || c->started_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

// The size is read again on each turn, so components added by a hook are reached in the same pass,
// but those that have not had their Start are skipped.
#define CR_FOR_EACH_LIVE(call)                    \
  ++iterating_;                                   \
  for (size_t i = 0; i < liveList_.size(); ++i) { \
    Component* c = liveList_[i];                  \
    if (c && c->started_) c->call();              \
  }                                               \
  --iterating_;                                   \
  CompactLive();

void Scene::RunFixedUpdate() { CR_FOR_EACH_LIVE(FixedUpdate) }
void Scene::RunUpdate() { CR_FOR_EACH_LIVE(Update) }
void Scene::RunLateUpdate() { CR_FOR_EACH_LIVE(LateUpdate) }
#undef CR_FOR_EACH_LIVE

// ---- destroying ----

void Scene::DestroyNow(GameObject& obj) {
  // Mark the whole subtree first so that hooks running below see it as going away.
  std::vector<GameObject*> subtree;
  std::vector<GameObject*> stack{&obj};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    o->destroying_ = true;
    subtree.push_back(o);
    for (auto& child : o->children_) stack.push_back(child.get());
  }
  obj.RefreshActive();  // OnDisable for everything that was live; ends routines
  for (GameObject* o : subtree)
    for (auto& c : o->components_) {
      c->destroying_ = true;
      StopAllRoutines(*c);
      // A component that never woke gets no OnDestroy.
      if (c->awoken_ && c.get() != o->transform_) c->OnDestroy();
    }
  for (SceneService* s : serviceOrder_) s->OnObjectDestroyed(obj);
  // EndLife comes only after the last hook and service call, so those still deal with whole
  // objects.
  for (GameObject* o : subtree) {
    for (auto& c : o->components_) c->EndLife();
    o->EndLife();
  }
  auto owned = Detach(obj);
  owned.reset();
}

void Scene::RunEndOfFrame() {
  double now = context_.time.time;
  for (auto it = delayedDestroys_.begin(); it != delayedDestroys_.end();) {
    GameObject* o = it->obj.Get();
    if (!o) {
      it = delayedDestroys_.erase(it);
    } else if (now >= it->when) {
      it = delayedDestroys_.erase(it);
      // Erased from the delayed list first; this call then only marks and queues, and the loop
      // below destroys the object in the same frame.
      Destroy(*o);
    } else {
      ++it;
    }
  }
  // OnDestroy may destroy more; loop until quiet.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Ref<Component>> components;
    // The queue is swapped out so that hooks can add to it; the outer loop picks up what they add.
    components.swap(componentDestroyQueue_);
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      GameObject& owner = c->gameObject();
      if (owner.IsDestroying()) continue;  // goes with its object below
      owner.DeactivateComponent(*c, true);
      if (c->awoken_) c->OnDestroy();
      c->EndLife();
      auto& list = owner.components_;
      list.erase(std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; }));
    }
    std::vector<Ref<GameObject>> objects;
    objects.swap(destroyQueue_);
    // If a parent and its child are both queued, destroying the parent takes the child along and
    // the child's Ref then yields null.
    for (auto& ref : objects)
      if (GameObject* o = ref.Get()) DestroyNow(*o);
  }
  CompactLive();
  SweepRoutines();
}

// ---- routines ----

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
  // The scene owns the coroutine from here on and must destroy the handle on every way out. An id
  // of 0 means nothing was started.
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  if (!owner.gameObject().activeInHierarchy() || owner.IsDestroying() || tearingDown_) {
    context_.log.Warning("a routine of '" + owner.gameObject().name +
                         "' could not start because its object is inactive");
    h.destroy();
    return 0;
  }
  auto slot = std::make_unique<RoutineSlot>();
  slot->id = nextRoutineId_++;
  slot->owner = &owner;
  slot->handle = h;
  // The slot is allocated on its own, so this reference survives when the first step starts
  // further routines and the vector grows.
  RoutineSlot& ref = *slot;
  RoutineId id = slot->id;
  routines_.push_back(std::move(slot));
  Resume(ref);
  return id;
}

void Scene::Resume(RoutineSlot& slot) {
  // While this is set SweepRoutines leaves the slot alone; a coroutine must not be destroyed in
  // the middle of its own step, for instance after it stopped itself.
  slot.running = true;
  slot.handle.resume();
  slot.running = false;
  if (slot.stopped || slot.handle.done()) {
    slot.stopped = true;
    routinesDirty_ = true;
    return;
  }
  ScheduleWait(slot);
}

void Scene::ScheduleWait(RoutineSlot& slot) {
  // Turns the wait the coroutine left in its promise into an absolute deadline: two seconds asked
  // for at time 5 wake at 7, and a frame wait made in frame 10 wakes in frame 11.
  RoutineWait& w = slot.handle.promise().wait;
  slot.wait = w.kind;
  switch (w.kind) {
    case RoutineWait::Kind::Seconds:
      slot.wakeTime = context_.time.time + w.seconds;
      break;
    case RoutineWait::Kind::Frame:
      slot.wakeFrame = context_.time.frameCount + 1;
      break;
    case RoutineWait::Kind::Until:
      slot.until = std::move(w.until);
      break;
    case RoutineWait::Kind::None:
      slot.wakeFrame = context_.time.frameCount + 1;
      break;
  }
  // Cleared so that the next suspension cannot reuse an old wait.
  w = RoutineWait{};
}

void Scene::RunRoutines() {
  // Float frame times add up with rounding; a wake a hair early by that is on time.
  constexpr double kSlack = 1e-6;
  const double now = context_.time.time;
  const int64_t frame = context_.time.frameCount;
  size_t count = routines_.size();  // routines started during this pass already ran their first step
  for (size_t i = 0; i < count; ++i) {
    RoutineSlot& slot = *routines_[i];
    if (slot.stopped) continue;
    bool due = false;
    switch (slot.wait) {
      case RoutineWait::Kind::Seconds:
        // For a wake at 1.0, a clock of 0.9999995 already counts as due.
        due = now + kSlack >= slot.wakeTime;
        break;
      case RoutineWait::Kind::Frame:
      case RoutineWait::Kind::None:
        due = frame >= slot.wakeFrame;
        break;
      case RoutineWait::Kind::Until:
        due = slot.until();
        break;
    }
    if (due) Resume(slot);
  }
  SweepRoutines();
}

void Scene::SweepRoutines() {
  if (!routinesDirty_) return;
  for (auto& slot : routines_)
    if (slot->stopped && !slot->running) {
      slot->handle.destroy();
      slot.reset();
    }
  routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
  routinesDirty_ = false;
}

void Scene::StopRoutine(RoutineId id) {
  for (auto& slot : routines_)
    if (slot->id == id) {
      // Only marks the slot, so this can be called from within a running routine.
      slot->stopped = true;
      routinesDirty_ = true;
    }
}

void Scene::StopAllRoutines(const Component& owner) {
  for (auto& slot : routines_)
    if (slot->owner == &owner) {
      slot->stopped = true;
      routinesDirty_ = true;
    }
}

size_t Scene::RunningRoutineCount() const {
  // Leaves out stopped routines that still wait for the sweep.
  return static_cast<size_t>(
      std::count_if(routines_.begin(), routines_.end(), [](const auto& s) { return !s->stopped; }));
}

}  // namespace cr
