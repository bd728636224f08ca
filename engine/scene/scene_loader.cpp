/*
 * Loads a scene in two steps, so that reading and parsing the JSON can be done apart from creating
 * the objects. Parsing leaves the document and its file name in the loader; Build then consumes
 * them and returns a scene that is not yet live, which the caller has to activate.
 */
#include "engine/scene/scene_loader.h"

#include "engine/assets/asset_store.h"
#include "engine/core/json_text.h"
#include "engine/scene/scene_builder.h"

namespace cr {

SceneLoader::SceneLoader(SceneContext& context) : context_(context) {}
SceneLoader::~SceneLoader() = default;

bool SceneLoader::Parse(const std::string& assetPath, std::string& error) {
  auto text = context_.assets.ReadText(assetPath, error);
  if (!text) return false;
  return ParseText(*text, assetPath, error);
}

// Replaces any document held before; after a failed parse none is left, and Build then reports
// that there is nothing to build.
bool SceneLoader::ParseText(const std::string& text, const std::string& file, std::string& error) {
  file_ = file;
  document_ = ParseJson(text, file, error);
  return document_.has_value();
}

std::unique_ptr<Scene> SceneLoader::Build(const std::string& sceneName, std::string& error) {
  if (!document_) {
    error = "scene '" + sceneName + "': nothing parsed to build";
    return nullptr;
  }
  BuildSession session(context_);
  const DescDocument& doc = session.reader.Adopt(file_, std::move(*document_));
  // Moving from an optional leaves it engaged, so without this reset a second Build would pass the
  // check above and read a moved-from document.
  document_.reset();
  std::vector<ObjectDesc> roots;
  if (auto e = session.reader.ReadScene(doc, roots); !e.empty()) {
    error = e;
    return nullptr;
  }
  auto scene = std::make_unique<Scene>(context_, sceneName);
  SceneBuilder builder(session);
  if (auto e = builder.Build(roots, *scene); !e.empty()) {
    error = e;
    return nullptr;  // never live, so dropping it runs no hooks
  }
  return scene;
}

std::unique_ptr<Scene> SceneLoader::Load(SceneContext& context, const std::string& sceneName,
                                         const std::string& assetPath, std::string& error) {
  SceneLoader loader(context);
  if (!loader.Parse(assetPath, error)) return nullptr;
  return loader.Build(sceneName, error);
}

// Each call has a session of its own, so templates are not shared between calls.
PrefabPtr SceneLoader::LoadPrefab(SceneContext& context, const std::string& name, std::string& error) {
  BuildSession session(context);
  return BuildTemplate(session, name, error);
}

}  // namespace cr
