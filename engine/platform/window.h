#pragma once
// The game's SDL2 window with its OpenGL 3.3 core context: resizable, high-DPI aware, F11 for fullscreen.
// SDL stays inside engine/; nothing here opens a window in headless runs, which never make one.
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace cr {

struct WindowOptions {
  int width = 1280;
  int height = 720;
  std::string title;  // the project's product name, once it is read
  bool vsync = true;
  bool fullscreen = false;  // the desktop's size on its monitor
  int display = 0;          // the monitor, 0 for the first; one that is not there falls back to the first
};

class Window {
 public:
  // Null with `error` when there is no display or no OpenGL 3.3 core context to be had.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // The drawable in pixels (larger than the window's size on high-DPI screens).
  Vector2 DrawableSize() const;
  // Pixels per window coordinate, which mouse events use.
  Vector2 PixelScale() const;
  void Swap();
  bool vsync() const;
  void SetTitle(const std::string& title);
  // The picture the desktop shows for the window (taskbar, switcher): `rgba` is width x height pixels.
  void SetIcon(const unsigned char* rgba, int width, int height);
  void ToggleFullscreen();
  bool fullscreen() const;
  // The window's size out of full screen, in window coordinates, and the monitor it is on: what the player
  // expects to find at the next start.
  Vector2 WindowedSize() const;
  int DisplayIndex() const;
  // What Open could not do as asked (a monitor that is not there), or "".
  const std::string& notice() const;
  uint32_t id() const;
  // OpenGL's version and renderer, for the log.
  std::string Describe() const;

 private:
  struct Impl;
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace cr
