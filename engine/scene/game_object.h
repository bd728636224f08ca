#pragma once
// An entity of a scene: name, tag, layer, active flag, a Transform, components and children.
// The GameObject owns its components and its children; the scene owns the roots.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace cr {

class Scene;
struct TypeInfo;

class GameObject final : public Object {
 public:
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;

  explicit GameObject(std::string objectName = "GameObject");
  ~GameObject() override;

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  Runtime& runtime() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // A path of child names below this object ("Body/Wheel FL"); null when any step is missing.
  GameObject* Find(std::string_view path) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned), nullptr);
    return ref;
  }
  // Adds a component made by the type registry (the scene loader's and Instantiate's path).
  Component& AddComponent(std::unique_ptr<Component> component, const TypeInfo* type);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  // By registered type name ("UIController"); includes registered base types.
  Component* GetComponent(std::string_view typeName) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool CompareTag(std::string_view t) const { return tag == t; }

 private:
  friend class Scene;
  friend class Transform;
  friend class Component;
  void Attach(std::unique_ptr<Component> component, const TypeInfo* type);
  // Re-derives activeInHierarchy for this subtree and runs the lifecycle hooks of what changed.
  void RefreshActive();
  void ActivateComponent(Component& c);
  void DeactivateComponent(Component& c, bool objectGoingInactive);
  void SetScene(Scene* s);

  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
};

// The object's names from its root down, joined by '/': the path Scene::FindPath takes.
std::string ScenePath(const GameObject& object);

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace cr
