// A prefab file, instanced by a scene and loaded alone as a template.
#include <memory>

#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/fuzz_support.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path root = crfuzz::Scratch() / "assets";
  // Built on the first input and reused by the later ones, so each run pays just for the loading;
  // it is never deleted.
  static cr::Runtime* rt = [] {
    cr::RuntimeConfig config;
    config.assetRoots = {root, CR_BUILD_ASSETS, CR_SOURCE_ASSETS};
    config.echoLog = false;
    auto* runtime = new cr::Runtime(std::move(config));
    RegisterGameBehaviours(runtime->types);
    RegisterGameModels(runtime->shapes);
    return runtime;
  }();
  // Must be written before the scene is parsed, because the scene text below names this prefab.
  crfuzz::WriteInput(root / "prefabs/FuzzPrefab.json", data, size);
  std::string error;
  cr::SceneLoader loader(rt->context);
  if (loader.ParseText(R"({"objects": [{"prefab": "FuzzPrefab", "name": "Copy"}]})", "scenes/fuzz.json", error))
    loader.Build("Fuzz", error);
  // Runs even if the scene failed, so each input also meets the template path.
  cr::SceneLoader::LoadPrefab(rt->context, "FuzzPrefab", error);
  return 0;
}
