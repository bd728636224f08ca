#pragma once
// Turns expanded object descs into objects of a scene that is not live yet: creates objects and components,
// reads every field once, then resolves the deferred references once the whole tree exists.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/reflect/load_context.h"
#include "engine/scene/object_desc.h"
#include "engine/scene/scene.h"

namespace cr {

// Shared by one scene build and the prefab templates it loads on the way.
struct BuildSession {
  explicit BuildSession(SceneContext& sceneContext);
  SceneContext& context;
  DescReader reader;
  std::map<std::string, PrefabPtr> templates;
  std::vector<std::string> building;  // templates under construction, outermost first
};

class SceneBuilder final : public LoadContext {
 public:
  explicit SceneBuilder(BuildSession& session) : session_(session) {}

  // Builds `roots` as root objects of `scene`; "" or the first error, after which the scene is garbage.
  std::string Build(const std::vector<ObjectDesc>& roots, Scene& scene);

  void ResolveObject(const std::string& path, std::function<std::string(GameObject&)> assign) override;
  void ResolveObject(const std::string& path, Ref<GameObject>& slot) override;
  void ResolveComponent(const std::string& path, std::function<bool(Component&)> take) override;
  SpritePtr LoadSprite(const std::string& assetPath, std::string& error) override;
  AudioClipPtr LoadClip(const std::string& assetPath, std::string& error) override;
  PrefabPtr LoadPrefab(const std::string& name, std::string& error) override;
  const TypeRegistry& types() const override;

 private:
  struct Pending {
    std::string path;
    std::function<std::string(GameObject&)> assign;
    const DescValue* at;
  };
  std::string BuildObject(const ObjectDesc& desc, Transform* parent);
  std::string ResolveAll();
  // Runs the registered checks of every component built (see TypeInfo::check).
  std::string CheckAll();
  GameObject* Lookup(int base, const std::string& path) const;

  BuildSession& session_;
  Scene* scene_ = nullptr;
  const DescValue* reading_ = nullptr;  // the field being read, for deferred references
  std::vector<Pending> pending_;
  std::vector<std::pair<const Component*, const ComponentDesc*>> built_;
  std::unordered_map<int, GameObject*> bases_;
  // Root objects by name, in scene order: a scene path's first step is looked up here, not by a scan.
  std::unordered_map<std::string_view, std::vector<GameObject*>> rootsByName_;
};

// A prefab template built in a scene of its own (see prefab.h).
PrefabPtr BuildTemplate(BuildSession& session, const std::string& name, std::string& error);

}  // namespace cr
