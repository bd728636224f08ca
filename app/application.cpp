#include "app/application.h"

#include <cstdlib>
#include <ostream>

#include "app/globals_dump.h"
#include "app/headless_loop.h"
#include "engine/device/system_device.h"
#include "engine/driver/driver.h"
#include "engine/runtime.h"
#include "game/game_types.h"

namespace app {

namespace {

std::vector<std::filesystem::path> AssetRoots() {
  std::vector<std::filesystem::path> roots;
  if (const char* env = std::getenv("CIRCUITRUSH_ASSETS"); env && *env) roots.emplace_back(env);
  roots.emplace_back(CR_BUILD_ASSETS);
  roots.emplace_back(CR_SOURCE_ASSETS);
  return roots;
}

}  // namespace

std::string DescribeAssetRoots(const cr::Runtime& runtime) {
  std::string out;
  for (const auto& r : runtime.assets.roots()) out += (out.empty() ? "" : ", ") + r.string();
  return out;
}

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() {
  driver_.reset();
  runtime_.reset();  // ends the scene, then saves the store
}

bool Application::Setup(std::ostream& out, std::ostream& err) {
  cr::RuntimeConfig config;
  config.assetRoots = AssetRoots();
  if (options_.seed) config.seed = *options_.seed;
  runtime_ = std::make_unique<cr::Runtime>(std::move(config));
  cr::Runtime& rt = *runtime_;
  RegisterGameTypes(rt.types);

  std::string error;
  auto projectFile = rt.assets.Resolve("project.json");
  if (!projectFile) {
    err << "circuitrush: missing asset 'project.json' (looked in " << DescribeAssetRoots(rt) << ")\n";
    return false;
  }
  if (!rt.project.Load(*projectFile, error)) {
    err << "circuitrush: " << error << "\n";
    return false;
  }
  rt.scenes.SetSceneTable(rt.project.scenes);

  std::filesystem::path savePath = options_.savePath ? std::filesystem::path(*options_.savePath)
                                                     : cr::SaveStore::DefaultPath();
  rt.SetSaveStore(std::make_unique<cr::SaveStore>(savePath, rt.log));

  auto device = std::make_unique<cr::SystemDevice>(rt.log);
  device->SetForceOffline(options_.offline);
  rt.SetDevice(std::move(device));

  rt.scenes.onLoadError = [this](const std::string& message) { fatalError_ = message; };

  if (!options_.scriptFile.empty()) {
    cr::Script script;
    if (!cr::LoadScript(options_.scriptFile, script, error)) {
      err << "circuitrush: " << error << "\n";
      return false;
    }
    driver_ = std::make_unique<cr::Driver>(rt, std::move(script), out);
    driver_->AddDumpSection("globals", [] { return DumpGlobals(); });
  }

  std::string start = options_.startScene.value_or(rt.project.startScene);
  if (!rt.scenes.LoadNow(start, &error)) {
    err << "circuitrush: " << error << "\n";
    return false;
  }
  return true;
}

int Application::Run(std::ostream& out, std::ostream& err) {
  if (!Setup(out, err)) return 1;
  if (!options_.headless) {
    err << "circuitrush: this build has no window yet; running headless\n";
  }
  return RunHeadless(err);
}

int Application::RunHeadless(std::ostream& err) {
  LoopResult result = RunHeadlessLoop(*runtime_, driver_.get(), options_.seconds, fatalError_);
  if (!result.ok) {
    err << result.failure << "\n";
    return 1;
  }
  runtime_->prefs().Save();
  return 0;
}

}  // namespace app
