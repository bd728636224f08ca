/*
 * Takes the first root of the given scene as the template, so that scene needs at least one root;
 * SceneLoader does the loading.
 */
#include "engine/scene/prefab.h"

#include "engine/scene/scene_loader.h"

namespace cr {

Prefab::Prefab(std::string name, std::unique_ptr<Scene> holder)
    : name_(std::move(name)), holder_(std::move(holder)), root_(holder_->roots().front().get()) {}

Prefab::~Prefab() = default;

PrefabPtr LoadPrefab(SceneContext& context, const std::string& name, std::string& error) {
  return SceneLoader::LoadPrefab(context, name, error);
}

}  // namespace cr
