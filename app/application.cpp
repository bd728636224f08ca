#include "app/application.h"

#include <charconv>
#include <cstdlib>
#include <map>
#include <ostream>

#include <stb_image.h>

#include "app/driver_commands.h"
#include "app/headless_loop.h"
#include "app/replay_session.h"
#include "app/stop_signals.h"
#include "app/windowed_loop.h"
#include "cr_build_paths.h"
#include "cr_install_paths.h"
#include "engine/assets/asset_roots.h"
#include "engine/ads/ads_settings.h"
#include "engine/ai/autopilot.h"
#include "engine/audio/openal_backend.h"
#include "engine/device/system_device.h"
#include "engine/device/window_device.h"
#include "engine/driver/script_runner.h"
#include "engine/platform/window.h"
#include "engine/runtime.h"
#include "game/game_behaviours.h"
#include "game/models/game_models.h"
#include "game/state/game_facts.h"
#include "game/state/shared_globals.h"

namespace app {

namespace {

std::vector<std::filesystem::path> AssetRoots(std::string& error) {
  cr::AssetSearch search;
  search.program = cr::RunningProgram(nullptr);
  search.installedData = CR_INSTALLED_DATA;
  search.buildFolder = CR_BUILD_FOLDER;
  search.buildRoots = {CR_BUILD_ASSETS, CR_SOURCE_ASSETS};
  if (const char* env = std::getenv("CIRCUITRUSH_ASSETS"); env && *env) search.overlay = env;
  return cr::FindAssetRoots(search, error);
}

// The shortest text that reads back as the same number.
std::string NumberText(double v) {
  char text[32];
  auto [end, ec] = std::to_chars(text, text + sizeof text, v);
  return ec == std::errc() ? std::string(text, end) : std::to_string(v);
}

// The desktop icon the art tool drew; a build without it simply keeps the desktop's default.
void SetWindowIcon(cr::Runtime& rt, cr::Window& window) {
  auto file = rt.assets.Resolve(std::string("icons/") + rt.project.product.id + "-64.png");
  if (!file) return;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load(file->c_str(), &w, &h, &channels, 4);
  if (!pixels) return;
  window.SetIcon(pixels, w, h);
  stbi_image_free(pixels);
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

bool Application::ReadProject(std::ostream& err) {
  cr::RuntimeConfig config;
  std::string error;
  config.assetRoots = AssetRoots(error);
  if (config.assetRoots.empty()) {
    err << "circuitrush: " << error << "\n";
    return false;
  }
  if (options_.seed) config.seed = *options_.seed;
  config.drawsFrames = !options_.headless;
  runtime_ = std::make_unique<cr::Runtime>(std::move(config));
  cr::Runtime& rt = *runtime_;
  RegisterGameBehaviours(rt.types);
  RegisterGameModels(rt.shapes);

  auto projectFile = rt.assets.Resolve("project.json");
  if (!projectFile) {
    err << "circuitrush: missing asset 'project.json' (looked in " << DescribeAssetRoots(rt) << ")\n";
    return false;
  }
  if (!rt.project.Load(*projectFile, error)) {
    err << "circuitrush: " << cr::EscapeControlBytes(error) << "\n";
    return false;
  }
  rt.scenes.SetSceneTable(rt.project.scenes);
  // The game's circuits, vehicles and racers, before any scene that shows them.
  auto factsFile = rt.assets.Resolve(kGameFactsAsset);
  if (!factsFile) {
    err << "circuitrush: missing asset '" << kGameFactsAsset << "' (looked in " << DescribeAssetRoots(rt) << ")\n";
    return false;
  }
  if (!LoadGameFacts(*factsFile, error)) {
    err << "circuitrush: " << cr::EscapeControlBytes(error) << "\n";
    return false;
  }
  // The product names the save and settings folders, the ads variables and the window.
  const cr::ProductInfo& product = rt.project.product;
  if (product.id.empty()) {
    err << "circuitrush: " << projectFile->string() << ": product: missing (the game's name and id)\n";
    return false;
  }
  // The player's settings come before the window, which opens where and as they say.
  std::filesystem::path settingsPath;
  if (options_.settingsPath != kNoSave)
    settingsPath = options_.settingsPath ? std::filesystem::path(*options_.settingsPath)
                                         : cr::SettingsFile::DefaultPath(product.id);
  auto settingsFile = std::make_unique<cr::SettingsFile>(settingsPath, rt.log);
  settingsFile->Load(rt.settings);
  rt.SetSettingsFile(std::move(settingsFile));
  rt.input.SetKeyBindings(rt.settings.keys);
  return true;
}

bool Application::Setup(std::ostream& out, std::ostream& err) {
  cr::Runtime& rt = *runtime_;
  const cr::ProductInfo& product = rt.project.product;
  std::string error;
  if (window_) {
    window_->SetTitle(product.name);
    SetWindowIcon(rt, *window_);
  }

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
  // Headless frames are virtual: the ads' latency counts in them, so a run with ads on repeats exactly.
  rt.InstallHouseAds(cr::DefaultUserAdsSettingsPath(product.id), adsEnvironment, options_.headless);

  autopilot_ = cr::Autopilot::Install(rt.context, rt.frameEndHooks);
  autopilot_->SetOn(options_.autopilot);

  if (!options_.scriptFile.empty()) {
    cr::Script script;
    if (!cr::LoadScript(options_.scriptFile, script, error)) {
      err << "circuitrush: " << cr::EscapeControlBytes(error) << "\n";
      return false;
    }
    driver_ = std::make_unique<cr::ScriptRunner>(rt, std::move(script), out);
    RegisterGameCommands(*driver_, autopilot_);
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
    err << "circuitrush: " << cr::EscapeControlBytes(error) << "\n";
    return false;
  }
  return true;
}

int Application::Run(std::ostream& out, std::ostream& err) {
  if (!ReadProject(err)) return 1;
  // The window comes next: without a display there is nothing more to set up for.
  if (!options_.headless && !OpenWindow(err)) return 1;
  if (!Setup(out, err)) return 1;
  return options_.headless ? RunHeadless(err) : RunWindowed(err);
}

bool Application::OpenWindow(std::ostream& err) {
  const cr::PlayerSettings& settings = runtime_->settings;
  cr::WindowOptions windowOptions;
  // A size on the command line is for this run only; without one the window opens as the player left it.
  windowOptions.width = options_.windowSizeGiven ? options_.windowWidth : settings.windowWidth;
  windowOptions.height = options_.windowSizeGiven ? options_.windowHeight : settings.windowHeight;
  windowOptions.fullscreen = !options_.screenshotFile && settings.fullscreen;
  windowOptions.display = options_.display.value_or(settings.display);
  windowOptions.vsync = !options_.unpaced;
  std::string error;
  window_ = cr::Window::Open(windowOptions, error);
  if (!window_) {
    err << "circuitrush: " << cr::EscapeControlBytes(error) << "\n";
    return false;
  }
  if (!window_->notice().empty()) runtime_->log.Warning(window_->notice());
  return true;
}

void Application::RememberWindow() {
  cr::PlayerSettings& settings = runtime_->settings;
  // Screenshot runs are a developer's; they leave the player's window alone.
  if (!window_ || options_.screenshotFile) return;
  settings.fullscreen = window_->fullscreen();
  if (!options_.windowSizeGiven) {
    const cr::Vector2 size = window_->WindowedSize();
    settings.windowWidth = static_cast<int>(size.x);
    settings.windowHeight = static_cast<int>(size.y);
  }
  if (!options_.display) settings.display = window_->DisplayIndex();
}

int Application::RunWindowed(std::ostream& err) {
  WindowedLoopOptions loop;
  loop.seconds = options_.seconds;
  loop.frames = options_.frames;
  loop.screenshot = options_.screenshotFile;
  loop.launched = launched_;
  loop.unpaced = options_.unpaced;
  // The command line goes over the settings file for this run.
  if (options_.graphics) runtime_->settings.graphicsThisRun = *options_.graphics;
  loop.pacer = replays_ ? replays_->pacer() : nullptr;
  auto* device = dynamic_cast<cr::WindowDevice*>(&runtime_->device());
  if (!device) {
    err << "circuitrush: the window's device services were replaced\n";
    return 1;
  }
  return End(RunWindowedLoop(*runtime_, *window_, *device, driver_.get(), loop, stop_), err);
}

int Application::RunHeadless(std::ostream& err) {
  return End(RunHeadlessLoop(*runtime_, driver_.get(), options_.seconds, stop_, replays_ ? replays_->pacer() : nullptr),
             err);
}

int Application::End(const LoopResult& result, std::ostream& err) {
  if (!result.ok) {
    err << cr::EscapeControlBytes(result.failure) << "\n";
    return 1;
  }
  cr::SaveStore& prefs = runtime_->prefs();
  const bool saved = prefs.Save();
  RememberWindow();
  runtime_->SaveSettings();
  if (result.stoppedBy) {
    err << "circuitrush: stopped by " << StopSignals::Name(result.stoppedBy)
        << (saved ? "; progress saved" : "; progress could not be saved") << "\n";
    return 128 + result.stoppedBy;
  }
  // A run that could not write what it was asked to write has not succeeded, whatever else it did.
  if (!saved) {
    err << "circuitrush: progress could not be saved to " << prefs.Path().string() << " (" << prefs.SaveProblem()
        << ")\n";
    return 1;
  }
  return 0;
}

}  // namespace app
