#include "app/windowed_loop.h"

#include <cstdio>
#include <thread>

#include "app/loop_step.h"
#include "engine/device/window_device.h"
#include "engine/driver/script_runner.h"
#include "engine/platform/event_pump.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/window.h"
#include "engine/render/graphics_quality.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/runtime.h"
#include "engine/save/save_store.h"
#include "engine/ui/ui_focus.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFramePeriod = 1.0 / 60.0;

constexpr int kSaveFailureNoticeMs = 3000;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void HoldFrame(Clock::time_point frameStart) {
  const double spent = Seconds(Clock::now() - frameStart);
  if (spent < kFramePeriod * 0.9) std::this_thread::sleep_for(std::chrono::duration<double>(kFramePeriod - spent));
}

// The device outlives the loop; its hooks into the loop's objects must not.
struct DeviceHooks {
  cr::WindowDevice& device;
  ~DeviceHooks() {
    device.SetCapture(nullptr);
    device.SetRumble(nullptr);
  }
};

// "60 fps  16.2 ms  scale 0.85  scenery 1.00  auto  1834 draws  61k triangles"
std::string OverlayLine(const cr::GraphicsQuality& quality, const cr::Renderer& renderer) {
  const cr::GraphicsLevel& level = quality.current();
  const cr::FrameStats& stats = renderer.lastFrame();
  char line[160];
  std::snprintf(line, sizeof line, "%.0f fps  %.1f ms  scale %.2f  scenery %.2f  %s  %d draws  %zuk triangles",
                quality.fps(), quality.fps() > 0 ? 1000.0 / quality.fps() : 0.0, level.renderScale,
                level.sceneryReach, cr::GraphicsModeName(quality.mode()), stats.drawCalls, stats.triangles / 1000);
  return line;
}

}  // namespace

LoopResult RunWindowedLoop(cr::Runtime& rt, cr::Window& window, cr::WindowDevice& device, cr::ScriptRunner* driver,
                           const WindowedLoopOptions& options, StopSignals* stop) {
  std::string error;
  std::unique_ptr<cr::Renderer> renderer = cr::Renderer::Create(rt.assets, rt.log, error);
  if (!renderer) return {false, error};
  rt.log.Info("window: " + window.Describe() + (window.vsync() ? ", vsync" : ", paced by timer"));

  cr::Gamepads gamepads(rt.input, rt.log);
  cr::EventPump pump(rt.input, rt, window, gamepads, device);

  cr::GraphicsQuality quality;
  bool announced = false;
  // The mode follows the settings, so a choice on the settings screen applies from the next frame.
  auto followSettings = [&] {
    const auto mode = cr::ParseGraphicsMode(rt.settings.GraphicsInEffect());
    if (!mode || (*mode == quality.mode() && announced)) return;
    quality.SetMode(*mode);
    announced = true;
    const cr::GraphicsLevel& level = quality.current();
    char line[96];
    std::snprintf(line, sizeof line, "graphics: %s (render scale %.2f, scenery %.2f)", cr::GraphicsModeName(*mode),
                  level.renderScale, level.sceneryReach);
    rt.log.Info(line);
  };
  followSettings();
  bool overlay = false;
  auto draw = [&]() {
    cr::UiPaintState ui;
    ui.hoverPoint = pump.mousePosition();
    if (cr::Scene* scene = rt.activeScene())
      if (const cr::UiFocus* focus = scene->FindService<cr::UiFocus>()) ui.focused = focus->focused();
    ui.toast = device.CurrentToast();
    if (overlay) ui.overlay = OverlayLine(quality, *renderer);
    cr::Vector2 size = window.DrawableSize();
    return renderer->Render(rt.activeScene(), rt.device(), static_cast<int>(size.x), static_cast<int>(size.y), ui,
                            quality.current());
  };
  auto writeFrame = [&](const std::string& file, std::string& why) {
    cr::Vector2 size = window.DrawableSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    std::vector<unsigned char> pixels;
    if (!renderer->ReadPixels(w, h, pixels)) return why = "cannot read the frame back from OpenGL", false;
    return cr::WritePng(file, w, h, pixels, why);
  };

  DeviceHooks hooks{device};
  device.SetRumble([&gamepads](int ms) { gamepads.Rumble(ms); });
  device.SetCapture([&](const std::string& file, std::string& why) {
    if (!draw()) return why = renderer->error(), false;
    return writeFrame(file, why);
  });

  const int frameLimit = options.frames.value_or(options.screenshot ? 3 : 0);
  int framesDrawn = 0;
  Clock::time_point last = Clock::now(), previousStart = last;
  LoopStep step(rt, driver, options.seconds, stop);
  for (;;) {
    const Clock::time_point frameStart = Clock::now();
    if (!pump.Pump()) break;  // the player closed the window
    if (auto end = step.BeforeFrame()) return *end;
    // After the driver's step, so a scripted F3 counts as a typed one; before the frame ends the key's "down".
    if (rt.input.GetKeyDown(cr::Key::F3)) overlay = !overlay;

    const Clock::time_point now = Clock::now();
    // The first frame has no previous one to measure from.
    const double live = framesDrawn == 0 ? kFramePeriod : Seconds(now - last);
    // A paused replay: the picture stands still, the window and the replay's own keys still answer.
    const bool held = options.pacer && options.pacer->held && options.pacer->held();
    if (!held) rt.Frame(options.pacer ? options.pacer->length(live) : live);
    last = now;
    if (auto end = step.AfterFrame()) return *end;
    followSettings();
    if (!draw()) return {false, renderer->error()};
    ++framesDrawn;

    if (options.screenshot && framesDrawn >= frameLimit) {
      if (!writeFrame(*options.screenshot, error)) return {false, error};
      rt.log.Info("screenshot written to " + *options.screenshot);
      break;
    }
    const Clock::time_point submitted = Clock::now();
    window.Swap();
    // A vsync wait is not work: with it the frame's cost is what came before the swap.
    const Clock::time_point worked = window.vsync() ? submitted : Clock::now();
    if (framesDrawn > 1) quality.OnFrame(Seconds(frameStart - previousStart), Seconds(worked - frameStart));
    previousStart = frameStart;
    if (framesDrawn == 1) {
      double ms = Seconds(Clock::now() - options.launched) * 1000.0;
      rt.log.Info("first frame on screen " + std::to_string(static_cast<int>(ms + 0.5)) + " ms after launch");
    }
    if (frameLimit > 0 && framesDrawn >= frameLimit) break;

    // A swap that came back at once did not wait for the display: hold the frame to 60 fps.
    if (!options.unpaced) HoldFrame(frameStart);
  }
  // A game closing with progress it cannot save says so where the player looks, for a moment, before it goes
  // (closing the window again ends it at once); the program's end then names the file.
  if (!rt.prefs().Save()) {
    device.ShowToast("Your progress could not be saved");
    const Clock::time_point until = Clock::now() + std::chrono::milliseconds(kSaveFailureNoticeMs);
    while (Clock::now() < until && pump.Pump()) {
      const Clock::time_point frameStart = Clock::now();
      if (!draw()) break;
      window.Swap();
      if (!options.unpaced) HoldFrame(frameStart);
    }
  }
  return {};
}

}  // namespace app
