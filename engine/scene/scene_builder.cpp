/*
 * Builds object trees from descriptions in three passes: objects are created and their fields
 * read, then the references those reads put off are resolved, then the types' checks run on the
 * finished components. The passes share lists of raw pointers into the descs and the scene, so
 * both must outlive the build. Errors travel as strings, empty meaning success, and the first one
 * ends the build. A field naming a prefab starts a nested build with its own builder and scene,
 * and the shared session carries finished templates and the chain under construction between them.
 */
#include "engine/scene/scene_builder.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/core/project_settings.h"
#include "engine/scene/prefab.h"

namespace cr {

BuildSession::BuildSession(SceneContext& sceneContext)
    : context(sceneContext), reader(sceneContext.assets, sceneContext.types) {}

std::string SceneBuilder::Build(const std::vector<ObjectDesc>& roots, Scene& scene) {
  scene_ = &scene;
  for (const auto& root : roots)
    if (auto e = BuildObject(root, nullptr); !e.empty()) return e;
  if (auto e = ResolveAll(); !e.empty()) return e;
  return CheckAll();
}

std::string SceneBuilder::BuildObject(const ObjectDesc& desc, Transform* parent) {
  GameObject& obj = scene_->CreateObject(desc.name, parent);
  // One object can stand for several bases; Lookup starts a reference read under one of these
  // numbers at this object.
  for (int base : desc.bases) bases_[base] = &obj;

  if (desc.tag)
    if (auto e = ReadString(*desc.tag.json, obj.tag); !e.empty()) return DescError(desc.tag, e);
  if (desc.layer) {
    std::string layerName;
    if (auto e = ReadString(*desc.layer.json, layerName); !e.empty()) return DescError(desc.layer, e);
    int layer = session_.context.project.NameToLayer(layerName);
    if (layer < 0) return DescError(desc.layer, "unknown layer '" + layerName + "'");
    obj.layer = layer;
  }
  if (desc.active) {
    bool active = true;
    if (auto e = ReadBool(*desc.active.json, active); !e.empty()) return DescError(desc.active, e);
    obj.SetActive(active);
  }
  Transform& t = obj.transform();
  if (desc.position) {
    Vector3 position;
    if (auto e = ReadVector3(*desc.position.json, position); !e.empty()) return DescError(desc.position, e);
    t.SetLocalPosition(position);
  }
  if (desc.rotation) {
    Vector3 euler;
    if (auto e = ReadVector3(*desc.rotation.json, euler); !e.empty()) return DescError(desc.rotation, e);
    t.SetLocalEulerAngles(euler);
  }
  if (desc.scale) {
    Vector3 scale;
    if (auto e = ReadVector3(*desc.scale.json, scale); !e.empty()) return DescError(desc.scale, e);
    t.SetLocalScale(scale);
  }

  std::vector<std::pair<Component*, const TypeInfo*>> generators;
  for (const auto& c : desc.components) {
    // The scene is not live, so adding runs no hooks; fields are in place before Awake.
    Component& component = obj.AddComponent(c.type->create(), c.type);
    built_.push_back({&component, &c});
    // Only noted here, so that generate runs once all fields are read and the children are built.
    if (c.type->generate) generators.push_back({&component, c.type});
    if (c.enabled) {
      bool enabled = true;
      if (auto e = ReadBool(*c.enabled.json, enabled); !e.empty()) return DescError(c.enabled, e);
      component.SetEnabled(enabled);
    }
    for (const auto& f : c.fields) {
      // A read may queue references, and each takes its base and error position from this pointer;
      // left null, a prefab's path would be searched from the scene's roots.
      reading_ = &f.value;
      std::string e = f.info->read(component, *f.value.json, *this);
      reading_ = nullptr;
      if (!e.empty()) return DescError(f.value, e);
    }
  }
  for (const auto& child : desc.children)
    if (auto e = BuildObject(child, &obj.transform()); !e.empty()) return e;
  // Generated objects exist before any reference resolves, so scene files can point at them.
  for (auto& [component, type] : generators)
    if (auto e = type->generate(*component); !e.empty()) return e;
  return "";
}

void SceneBuilder::ResolveObject(const std::string& path, std::function<std::string(GameObject&)> assign) {
  pending_.push_back({path, std::move(assign), reading_});
}

// Keeps the slot's address until ResolveAll, so the slot must not move after its field is read.
void SceneBuilder::ResolveObject(const std::string& path, Ref<GameObject>& slot) {
  Ref<GameObject>* out = &slot;
  ResolveObject(path, [out](GameObject& o) { return out->Reset(&o), std::string(); });
}

// Components are offered in order until take returns true, so the first match wins; take must
// store what it needs, as nothing else keeps the component.
void SceneBuilder::ResolveComponent(const std::string& path, std::function<bool(Component&)> take) {
  ResolveObject(path, [path, take = std::move(take)](GameObject& o) {
    for (const auto& c : o.components())
      if (take(*c)) return std::string();
    return "object '" + path + "' has no component of the referenced type";
  });
}

// Base 0 means a path from the scene's roots. For "A/B/C" each root named "A" is asked for "B/C"
// until one has it, so a second "A" can still match; a plain "A" gives the first such root.
GameObject* SceneBuilder::Lookup(int base, const std::string& path) const {
  if (base == 0) {
    // As Scene::FindPath: the first root of that name under which the rest of the path exists.
    const size_t slash = path.find('/');
    auto roots = rootsByName_.find(std::string_view(path).substr(0, slash));
    if (roots == rootsByName_.end()) return nullptr;
    for (GameObject* root : roots->second) {
      if (slash == std::string::npos) return root;
      if (GameObject* found = root->Find(std::string_view(path).substr(slash + 1))) return found;
    }
    return nullptr;
  }
  auto it = bases_.find(base);
  if (it == bases_.end()) return nullptr;
  return it->second->Find(path);  // "." (or "") is the prefab root itself
}

std::string SceneBuilder::ResolveAll() {
  rootsByName_.clear();
  // Filled only now, so that roots added while building are included. The keys view the objects'
  // own names, so no root may be renamed while the map is in use.
  for (const auto& root : scene_->roots()) rootsByName_[root->name].push_back(root.get());
  for (auto& p : pending_) {
    const int base = p.at ? p.at->base : 0;
    GameObject* target = Lookup(base, p.path);
    std::string e;
    if (!target)
      e = "no object at '" + p.path + "'" + (base == 0 ? "" : " below the prefab's root");
    else
      e = p.assign(*target);
    if (!e.empty()) return p.at ? DescError(*p.at, e) : e;
  }
  pending_.clear();
  return "";
}

namespace {

std::string PathOf(const GameObject& o) {
  std::string path = o.name;
  for (const GameObject* p = o.parent(); p; p = p->parent()) path = p->name + "/" + path;
  return path;
}

}  // namespace

// Goes from each component's own type up through its base types and stops at the first problem.
std::string SceneBuilder::CheckAll() {
  for (const auto& [component, desc] : built_)
    for (const TypeInfo* t = desc->type; t; t = t->base) {
      if (!t->check) continue;
      std::string field;
      const std::string problem = t->check(*component, field);
      if (problem.empty()) continue;
      const std::string what = desc->type->name + " of '" + PathOf(component->gameObject()) + "'" +
                               (field.empty() ? "" : " field '" + field + "'") + ": " + problem;
      // A field set in the desc is reported at its value. One left out has none, so the error
      // falls back to the component's path with the field's name appended.
      for (const auto& f : desc->fields)
        if (f.info->name == field) return DescError(f.value, what);
      if (!desc->at.doc) return what;
      return DescError(*desc->at.doc, field.empty() ? desc->at.path : desc->at.path + "." + field, what);
    }
  built_.clear();
  return "";
}

SpritePtr SceneBuilder::LoadSprite(const std::string& assetPath, std::string& error) {
  return session_.context.assets.LoadSprite(assetPath, error);
}

AudioClipPtr SceneBuilder::LoadClip(const std::string& assetPath, std::string& error) {
  return session_.context.assets.LoadClip(assetPath, error);
}

PrefabPtr SceneBuilder::LoadPrefab(const std::string& name, std::string& error) {
  return BuildTemplate(session_, name, error);
}

const TypeRegistry& SceneBuilder::types() const { return session_.context.types; }

// Returns the session's finished template if there is one, so fields naming the same prefab share
// it. With A under construction and B inside it, a field of B naming A finds A on the list and
// fails with "A -> B -> A".
PrefabPtr BuildTemplate(BuildSession& session, const std::string& name, std::string& error) {
  if (auto it = session.templates.find(name); it != session.templates.end()) return it->second;
  if (std::find(session.building.begin(), session.building.end(), name) != session.building.end()) {
    std::string chain;
    for (const auto& n : session.building) chain += n + " -> ";
    // A template holding itself would also keep itself alive forever.
    error = "prefab fields lead back to a prefab being loaded: " + chain + name;
    return nullptr;
  }
  std::vector<ObjectDesc> roots(1);
  if (auto e = session.reader.ReadPrefab(name, roots[0]); !e.empty()) {
    error = e;
    return nullptr;
  }
  auto holder = std::make_unique<Scene>(session.context, "prefab " + name);
  // The name must be listed while Build reads the fields, as that is when nested prefabs are
  // requested, and it comes off again on failure too.
  session.building.push_back(name);
  SceneBuilder builder(session);
  std::string e = builder.Build(roots, *holder);
  session.building.pop_back();
  if (!e.empty()) {
    error = e;
    return nullptr;
  }
  auto prefab = std::make_shared<const Prefab>(name, std::move(holder));
  session.templates.emplace(name, prefab);
  return prefab;
}

}  // namespace cr
