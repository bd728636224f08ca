#include "app/application.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <ostream>

#include "app/ghost_driver.h"
#include "app/headless_loop.h"
#include "app/race_driver.h"
#include "app/replay_session.h"
#include "app/stop_signals.h"
#include "app/windowed_loop.h"
#include "cr_build_paths.h"
#include "engine/ads/ads_settings.h"
#include "engine/ads/ads_setup.h"
#include "engine/ai/autopilot.h"
#include "engine/audio/openal_backend.h"
#include "engine/device/system_device.h"
#include "engine/device/window_device.h"
#include "engine/driver/autopilot_commands.h"
#include "engine/driver/script_runner.h"
#include "engine/platform/window.h"
#include "engine/runtime.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/shared_globals.h"

namespace app {

namespace {

std::vector<std::filesystem::path> AssetRoots() {
  std::vector<std::filesystem::path> roots;
  if (const char* env = std::getenv("CIRCUITRUSH_ASSETS"); env && *env) roots.emplace_back(env);
  roots.emplace_back(CR_BUILD_ASSETS);
  roots.emplace_back(CR_SOURCE_ASSETS);
  return roots;
}

// The shortest text that reads back as the same number.
std::string NumberText(double v) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::to_string(v);
}

}  // namespace

std::string DescribeAssetRoots(const cr::Runtime& runtime) {
  std::string out;
  for (const auto& r : runtime.assets.roots()) out += (out.empty() ? "" : ", ") + r.string();
  return out;
}

Application::Application(Options options) : options_(std::move(options)) {}

Application::~Application() {
  replays_.reset();  // keeps the race under way, while the runtime is still whole
  driver_.reset();
  autopilot_.reset();
  runtime_.reset();  // ends the scene, then saves the store
}

bool Application::Setup(std::ostream& out, std::ostream& err) {
  cr::RuntimeConfig config;
  config.assetRoots = AssetRoots();
  if (options_.seed) config.seed = *options_.seed;
  runtime_ = std::make_unique<cr::Runtime>(std::move(config));
  cr::Runtime& rt = *runtime_;
  RegisterGameBehaviours(rt.types);
  RegisterGameModels(rt.shapes);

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
  // The product names the save and settings folders, the ads variables and the window.
  const cr::ProductInfo& product = rt.project.product;
  if (product.id.empty()) {
    err << "circuitrush: " << projectFile->string() << ": product: missing (the game's name and id)\n";
    return false;
  }
  if (window_) window_->SetTitle(product.name);

  if (options_.savePath == kNoSave || options_.replayFile) {
    // A replay plays on a copy of its own start in memory: it never writes the player's save.
    rt.SetSaveStore(std::make_unique<cr::SaveStore>(rt.log));
  } else {
    std::filesystem::path savePath =
        options_.savePath ? std::filesystem::path(*options_.savePath) : cr::SaveStore::DefaultPath(product.id);
    rt.SetSaveStore(std::make_unique<cr::SaveStore>(savePath, rt.log));
  }

  std::unique_ptr<cr::SystemDevice> device;
  if (window_)
    device = std::make_unique<cr::WindowDevice>(rt.log);
  else
    device = std::make_unique<cr::SystemDevice>(rt.log);
  device->SetForceOffline(options_.offline);
  device->SetForceOnline(options_.online);
  rt.SetDevice(std::move(device));
  // Only a windowed run plays sound; headless runs keep the silent backend and never open a device.
  if (window_) {
    if (auto sound = cr::TryCreateOpenAlBackend(rt.log)) rt.audio.SetBackend(std::move(sound));
  }
  // The ads SDK lives as long as the runtime, so ads cross scene changes.
  // The command line goes over the settings file and the variables.
  const std::string adsPrefix = cr::AdsEnvironmentPrefix(product.id);
  std::map<std::string, std::string> adsEnvironment = cr::AdsEnvironmentOfThisProcess(adsPrefix);
  if (options_.adsLatency) adsEnvironment[adsPrefix + "LATENCY"] = NumberText(*options_.adsLatency);
  if (options_.adsFill) adsEnvironment[adsPrefix + "FILL_RATE"] = NumberText(*options_.adsFill);
  // No ad may cover a replay: its frames say when the game stood still.
  if (options_.replayFile) adsEnvironment[adsPrefix + "FILL_RATE"] = "0";
  cr::InstallHouseAds(rt, cr::DefaultUserAdsSettingsPath(product.id), adsEnvironment);

  rt.scenes.onLoadError = [this](const std::string& message) { fatalError_ = message; };

  autopilot_ = cr::Autopilot::Install(rt);
  autopilot_->SetOn(options_.autopilot);

  if (!options_.scriptFile.empty()) {
    cr::Script script;
    if (!cr::LoadScript(options_.scriptFile, script, error)) {
      err << "circuitrush: " << error << "\n";
      return false;
    }
    driver_ = std::make_unique<cr::ScriptRunner>(rt, std::move(script), out);
    driver_->AddDumpSection("globals", [] { return DumpSharedGlobals(); });
    RegisterRaceDriverCommands(*driver_);
    RegisterGhostDriver(*driver_);
    cr::RegisterAutopilotCommands(*driver_, autopilot_);
  }

  replays_ = std::make_unique<ReplaySession>(rt);
  if (options_.replayFile) {
    bool autopilot = false;
    if (!replays_->Play(*options_.replayFile, autopilot, error)) {
      err << "circuitrush: " << error << "\n";
      return false;
    }
    autopilot_->SetOn(autopilot);
    return true;
  }
  if (options_.savePath != kNoSave)
    replays_->Record(options_.savePath ? std::filesystem::path(*options_.savePath)
                                       : cr::SaveStore::DefaultPath(product.id),
                     [this] { return autopilot_->on(); });

  std::string start = options_.startScene.value_or(rt.project.startScene);
  if (!rt.scenes.LoadNow(start, &error)) {
    err << "circuitrush: " << error << "\n";
    return false;
  }
  return true;
}

int Application::Run(std::ostream& out, std::ostream& err) {
  // The window comes first: without a display there is nothing to set up for.
  if (!options_.headless && !OpenWindow(err)) return 1;
  if (!Setup(out, err)) return 1;
  return options_.headless ? RunHeadless(err) : RunWindowed(err);
}

bool Application::OpenWindow(std::ostream& err) {
  cr::WindowOptions windowOptions;
  windowOptions.width = options_.windowWidth;
  windowOptions.height = options_.windowHeight;
  std::string error;
  window_ = cr::Window::Open(windowOptions, error);
  if (!window_) err << "circuitrush: " << error << "\n";
  return window_ != nullptr;
}

int Application::RunWindowed(std::ostream& err) {
  WindowedLoopOptions loop;
  loop.seconds = options_.seconds;
  loop.frames = options_.frames;
  loop.screenshot = options_.screenshotFile;
  loop.launched = launched_;
  loop.pacer = replays_ ? replays_->pacer() : nullptr;
  auto* device = dynamic_cast<cr::WindowDevice*>(&runtime_->device());
  if (!device) {
    err << "circuitrush: the window's device services were replaced\n";
    return 1;
  }
  return End(RunWindowedLoop(*runtime_, *window_, *device, driver_.get(), loop, fatalError_, stop_), err);
}

int Application::RunHeadless(std::ostream& err) {
  return End(RunHeadlessLoop(*runtime_, driver_.get(), options_.seconds, fatalError_, stop_,
                             replays_ ? replays_->pacer() : nullptr),
             err);
}

int Application::End(const LoopResult& result, std::ostream& err) {
  if (!result.ok) {
    err << result.failure << "\n";
    return 1;
  }
  const bool saved = runtime_->prefs().Save();
  if (result.stoppedBy) {
    err << "circuitrush: stopped by " << StopSignals::Name(result.stoppedBy)
        << (saved ? "; progress saved" : "; progress could not be saved") << "\n";
    return 128 + result.stoppedBy;
  }
  return 0;
}

}  // namespace app
