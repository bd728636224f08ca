#pragma once
// The window the drawing benchmarks measure in: 1280x720 without vsync on a private Xvfb shared by the whole
// run, so every machine measures the same software path ($DISPLAY only where Xvfb is not installed), and the
// runtime's window device and renderer on it.
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/device/window_device.h"
#include "engine/platform/window.h"
#include "engine/render/renderer.h"
#include "engine/runtime.h"
#include "tests/support/xvfb_server.h"

namespace crbench {

inline const std::string& Display() {
  static crtest::XvfbServer server;
  static std::string display = [] {
    std::string why;
    if (server.Start(why)) return server.display();
    const char* own = std::getenv("DISPLAY");
    return std::string(own ? own : "");
  }();
  return display;
}

struct BenchWindow {
  std::unique_ptr<cr::Window> window;
  std::unique_ptr<cr::Renderer> renderer;
  cr::WindowDevice* device = nullptr;
  int width = 0, height = 0;  // the drawable, in pixels

  // Opens the window; false with `why` when there is no display or no OpenGL 3.3.
  bool Open(std::string& why) {
    setenv("DISPLAY", Display().c_str(), 1);
    cr::WindowOptions options;
    options.vsync = false;
    window = cr::Window::Open(options, why);
    if (!window) return false;
    const cr::Vector2 size = window->DrawableSize();
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    return true;
  }
  // Gives `runtime` this window's device and makes a renderer for its assets.
  bool Attach(cr::Runtime& runtime, std::string& why) {
    auto owned = std::make_unique<cr::WindowDevice>(runtime.log);
    device = owned.get();
    owned->SetWindowSize(window->DrawableSize());
    runtime.SetDevice(std::move(owned));
    renderer = cr::Renderer::Create(runtime.assets, runtime.log, why);
    return renderer != nullptr;
  }
  // Draws the runtime's scenes and shows the frame; false when the renderer failed (see renderer->error()).
  bool Draw(cr::Runtime& runtime, const cr::GraphicsLevel& level = cr::GraphicsQuality::Levels().front()) {
    if (!renderer->Render(runtime.activeScene(), runtime.device(), width, height, {}, level)) return false;
    window->Swap();
    return true;
  }
};

}  // namespace crbench
