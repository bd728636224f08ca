/*
 * Keeps components and children in step with whether their object is active in its scene.
 * Attaching a component, switching an object and toggling a component go through ActivateComponent
 * or DeactivateComponent, which run the hooks and update the scene's live list. The shared state
 * is activeInHierarchy_, which RefreshActive derives from the object's own flag and its parent, or
 * the scene for a root, before passing the change down to the children.
 */
#include "engine/scene/game_object.h"

#include "engine/reflect/type_registry.h"
#include "engine/runtime.h"
#include "engine/scene/scene.h"

namespace cr {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {
  // The Transform bypasses Attach, so its owner is set by hand and its type stays null until
  // SetScene looks it up.
  auto t = std::make_unique<Transform>();
  t->owner_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

Runtime& GameObject::runtime() const { return scene_->runtime(); }

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActive();
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view step = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    // Empty steps and "." stay on the current object, so "Body//Wheel" finds the same as
    // "Body/Wheel" and an empty path returns this object.
    if (step.empty() || step == ".") continue;
    const GameObject* next = nullptr;
    for (const auto& child : at->children_)
      if (child->name == step) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    at = next;
  }
  return const_cast<GameObject*>(at);
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->type_ && c->type_->IsA(typeName)) return c.get();
  return nullptr;
}

Component& GameObject::AddComponent(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component& ref = *component;
  Attach(std::move(component), type);
  return ref;
}

void GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo* type) {
  Component& c = *component;
  c.owner_ = this;
  c.type_ = type;
  if (!c.type_ && scene_) c.type_ = scene_->runtime().types.Find(std::type_index(typeid(c)));
  components_.push_back(std::move(component));
  // On an active object Awake and OnEnable run before AddComponent returns, too early to see
  // anything the caller sets afterwards.
  if (activeInHierarchy_) ActivateComponent(c);
}

void GameObject::SetScene(Scene* s) {
  scene_ = s;
  transform_->changed_ = false;  // listed nowhere in its new scene yet
  if (s)
    for (auto& c : components_) {
      const Component& component = *c;
      if (!c->type_) c->type_ = s->runtime().types.Find(std::type_index(typeid(component)));
    }
  for (auto& child : children_) child->SetScene(s);
}

void GameObject::ActivateComponent(Component& c) {
  if (&c == transform_) return;
  if (!c.awoken_) {
    // Set before the hook, so a nested activation from inside Awake cannot run it twice.
    c.awoken_ = true;
    c.Awake();
    // Awake may have switched the object (or this component) off again.
    if (!activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.live_ && !c.IsDestroying()) {
    c.live_ = true;
    scene_->AddLive(c);
    c.OnEnable();
    // OnEnable may have disabled the component again, hence the second look at live_.
    if (!c.started_ && c.live_) scene_->QueueStart(c);
  }
}

void GameObject::DeactivateComponent(Component& c, bool objectGoingInactive) {
  if (&c == transform_) return;
  if (c.live_) {
    c.live_ = false;
    scene_->RemoveLive(c);
    c.OnDisable();
  }
  // Like the engines this mirrors: disabling a behaviour keeps its routines, deactivating its object ends them.
  if (objectGoingInactive) scene_->StopAllRoutines(c);
}

void GameObject::RefreshActive() {
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->live());
  bool now = activeSelf_ && parentActive && !IsDestroying();
  if (now == activeInHierarchy_) return;
  // Stored before the hooks run, so a hook that calls SetActive compares against the new state.
  activeInHierarchy_ = now;
  // Index loops: hooks may add components or children while we walk.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (now) {
      if (!activeInHierarchy_) break;
      ActivateComponent(*components_[i]);
    } else {
      DeactivateComponent(*components_[i], true);
    }
  }
  if (activeInHierarchy_ != now) return;  // a hook flipped us again; that call already handled the children
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive();
}

std::string ScenePath(const GameObject& object) {
  std::string path = object.name;
  for (const GameObject* p = object.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

}  // namespace cr
