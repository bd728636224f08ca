// A scene file as the loader reads it: parsed, expanded (the game's own prefabs), checked and built, never made
// live. Any input must end in a loaded scene or a one-line error.
#include <memory>

#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "fuzz/fuzz_support.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/game_facts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static cr::Runtime* rt = [] {
    cr::RuntimeConfig config;
    config.assetRoots = {CR_BUILD_ASSETS, CR_SOURCE_ASSETS};
    config.echoLog = false;
    auto* runtime = new cr::Runtime(std::move(config));
    RegisterGameBehaviours(runtime->types);
    RegisterGameModels(runtime->shapes);
    std::string error;  // the screens check their lists against the game's facts
    LoadGameFacts(std::string(CR_SOURCE_ASSETS) + "/" + kGameFactsAsset, error);
    return runtime;
  }();
  cr::SceneLoader loader(rt->context);
  std::string error;
  if (loader.ParseText(crfuzz::Text(data, size), "scenes/fuzz.json", error)) loader.Build("Fuzz", error);
  return 0;
}
