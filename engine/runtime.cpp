/*
 * Wires the engine's services into one context and drives them a frame at a time. A frame first
 * settles the clock and drains the main-thread queue, since a queued event may suspend the game,
 * and then either steps the active scene or runs only its services' last phase. The suspended
 * flag, the clock and the fixed-step accumulator carry state between these calls. Pointer events
 * arrive outside that sequence and go straight to the active scene's UI, unless the input tap
 * takes them.
 */
#include "engine/runtime.h"

#include <algorithm>

#include "engine/ads/ads_settings.h"
#include "engine/ads/house_ads.h"
#include "engine/engine_registration.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_focus.h"

namespace cr {

Runtime::Runtime(RuntimeConfig config)
    : random(config.seed),
      assets(log),
      audio(log),
      scenes(context),
      saveStore_(std::make_unique<SaveStore>(log)),
      device_(std::make_unique<RecordingDevice>()) {
  context.Provide(input);
  context.Provide(audio);
  context.Provide(shapes);
  context.Provide(scenes);
  context.Provide(services);
  // Registered under the base type, so the later Provide in SetDevice uses the same key whatever
  // the concrete device is.
  context.Provide<DeviceServices>(*device_);
  presentation.drawsFrames = config.drawsFrames;
  context.Provide(presentation);
  log.SetEcho(config.echoLog);
  RegisterEngineTypes(types);
  assets.SetRoots(std::move(config.assetRoots));
}

Runtime::~Runtime() {
  // Scenes end first: their OnDestroy may still read the save store or the device.
  scenes.UnloadAll();
  // Runs what is still queued, including work the unloading scenes added, while the members it may
  // use are still alive.
  mainThread.Drain();
}

void Runtime::Frame(double unscaledDeltaTime) {
  inFrame_ = true;
  if (unscaledDeltaTime < 0) unscaledDeltaTime = 0;
  frameLength_ = unscaledDeltaTime;
  time.frameCount++;
  time.unscaledDeltaTime = static_cast<float>(unscaledDeltaTime);
  time.unscaledTime += unscaledDeltaTime;
  // After a stall, game time advances by at most the cap times the time scale, while unscaledTime
  // above takes the whole length.
  float capped = static_cast<float>(std::min(unscaledDeltaTime, Time::kMaximumDeltaTime));
  time.deltaTime = capped * time.timeScale;
  time.time += time.deltaTime;

  mainThread.Drain();
  if (gameSuspended_) {
    // Also when an event just drained put the cover up: this frame's game time is taken back.
    time.time -= time.deltaTime;
    // Zeroed only after the subtraction above, which needs the old value.
    time.deltaTime = 0;
  }
  // Latched after the drain and before the hooks, so a cover removed by a hook still counts for
  // this frame.
  frameSuspended_ = gameSuspended_;
  input.BeginFrame(time.unscaledDeltaTime);
  // Keys reach the UI as pointers do, before the scene's Update (a full-screen ad takes its own at frame end).
  if (Scene* scene = activeScene(); scene && !input.strokes().empty())
    scene->Service<UiFocus>().HandleKeys(input.strokes());
  if (!gameSuspended_) scenes.Process();

  if (Scene* scene = activeScene(); scene && gameSuspended_) {
    for (SceneService* s : scene->services()) s->AfterLateUpdate();
  } else if (scene) {
    scene->RunPendingStarts();
    RunFixedSteps(*scene);
    // Again, for components that the fixed steps have just added.
    scene->RunPendingStarts();
    scene->RunUpdate();
    scene->RunRoutines();
    for (SceneService* s : scene->services()) s->AfterUpdate();
    scene->RunLateUpdate();
    for (SceneService* s : scene->services()) s->AfterLateUpdate();
  }
  audio.Update(time.unscaledDeltaTime);
  for (auto& hook : frameEndHooks) hook();
  if (Scene* scene = activeScene()) scene->RunEndOfFrame();
  input.EndFrame();
  inFrame_ = false;
}

void Runtime::SetDevice(std::unique_ptr<DeviceServices> device) {
  device_ = std::move(device);
  context.Provide<DeviceServices>(*device_);
}

AdsHost Runtime::HostForAds() {
  return {context, mainThread, [this](bool suspended) { SetGameSuspended(suspended); }, frameEndHooks};
}

const std::shared_ptr<AdsSdk>& Runtime::AdsForGame() {
  if (!ads) ads = HouseAds::Create(HostForAds(), AdsSettings::Disabled("this run set up no ads"));
  return ads;
}

void Runtime::InstallHouseAds(const std::filesystem::path& userSettingsFile,
                              const std::map<std::string, std::string>& environment, bool gameClock) {
  AdsSettings adsSettings =
      LoadAdsSettings(assets, userSettingsFile, environment, AdsEnvironmentPrefix(project.product.id));
  // Logged before the settings are moved into the SDK below.
  if (!adsSettings.enabled) log.Error("ads: " + adsSettings.problem + "; ads are disabled");
  auto houseAds = HouseAds::Create(HostForAds(), std::move(adsSettings));
  houseAds->UseGameClock(gameClock);
  ads = std::move(houseAds);
}

void Runtime::SetGameSuspended(bool value) {
  gameSuspended_ = value;
  audio.SetHeld(value);
}

// With a 0.02 s step, 0.015 s left over and a 0.03 s frame make 0.045 s: two steps run and 0.005 s
// waits for the next frame.
void Runtime::RunFixedSteps(Scene& scene) {
  constexpr double step = Time::kFixedDeltaTime;
  fixedAccumulator_ += time.deltaTime;
  // A hair of slack so that 0.02 s of float frame times makes one step, not a step next frame.
  while (fixedAccumulator_ + 1e-7 >= step) {
    fixedAccumulator_ -= step;
    time.fixedTime += step;
    // During a step the clock shows fixed time; the frame's own values are put back before the
    // scene check, so an early return leaves the clock right.
    const float frameDelta = time.deltaTime;
    const double frameTime = time.time;
    time.inFixedStep = true;
    time.deltaTime = static_cast<float>(step);
    time.time = time.fixedTime;
    scene.RunFixedUpdate();
    for (SceneService* s : scene.services()) s->FixedStep(static_cast<float>(step));
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
    time.time = frameTime;
    // The step changed the active scene: the old one gets no more steps, and the time left stays
    // in the accumulator.
    if (activeScene() != &scene) return;
  }
  // The slack can leave a tiny negative remainder.
  if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
}

void Runtime::PointerDown(int pointerId, Vector2 screenPos) {
  // A tap that returns false swallows the press, before it can count as use of the pointer device.
  if (input.tap() && !input.tap()->Pointer(PointerPhase::Down, pointerId, screenPos)) return;
  input.NoteDevice(InputDevice::Pointer);
  if (Scene* s = activeScene()) s->Service<EventSystem>().PointerDown(pointerId, screenPos);
}
void Runtime::PointerMove(int pointerId, Vector2 screenPos) {
  if (input.tap() && !input.tap()->Pointer(PointerPhase::Move, pointerId, screenPos)) return;
  if (Scene* s = activeScene()) s->Service<EventSystem>().PointerMove(pointerId, screenPos);
}
void Runtime::PointerUp(int pointerId, Vector2 screenPos) {
  if (input.tap() && !input.tap()->Pointer(PointerPhase::Up, pointerId, screenPos)) return;
  if (Scene* s = activeScene()) s->Service<EventSystem>().PointerUp(pointerId, screenPos);
}

}  // namespace cr
