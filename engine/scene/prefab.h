#pragma once
// A prefab (assets/prefabs/<Name>.json) loaded as a template: an object tree that lives in a scene of its own
// which never goes live, so none of its hooks ever run. Instantiate copies it into a real scene.
// Whoever holds the PrefabPtr keeps the template alive; it must not outlive the Runtime it was loaded with.
#include <memory>
#include <string>

#include "engine/reflect/load_context.h"
#include "engine/scene/scene.h"

namespace cr {

class SceneContext;

class Prefab {
 public:
  // `holder` is the template's own scene; its first root is the template.
  Prefab(std::string name, std::unique_ptr<Scene> holder);
  ~Prefab();
  Prefab(const Prefab&) = delete;
  Prefab& operator=(const Prefab&) = delete;

  const std::string& name() const { return name_; }
  const GameObject& root() const { return *root_; }

 private:
  std::string name_;
  std::unique_ptr<Scene> holder_;
  GameObject* root_ = nullptr;
};

// Loads a template by name; null with `error` (naming the file and the JSON path) when it does not load.
PrefabPtr LoadPrefab(SceneContext& context, const std::string& name, std::string& error);

}  // namespace cr
