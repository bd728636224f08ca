/*
 * Creates the SDL window and its OpenGL context and answers questions about their size, monitor
 * and mode. Open acquires everything into an Impl step by step, and an early return destroys that
 * Impl, which releases whatever it had so far. A Window therefore exists only with both a window
 * and a context, and the other methods use them without checking. The size out of full screen is
 * remembered in the Impl, because SDL cannot report it while full screen is on.
 */
#include "engine/platform/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace cr {

namespace {

// Under AddressSanitizer only: the graphics driver is unloaded when SDL's video ends, and the leak checker
// at exit cannot name an unloaded library, so its leftovers could not be told apart from ours. Keeping every
// library loaded so far lets the suppressions name them.
void KeepGraphicsLibrariesLoaded() {
#if defined(__SANITIZE_ADDRESS__)
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        // RTLD_NOLOAD loads nothing new: it only reopens a library already in memory so that
        // RTLD_NODELETE sticks to it. Entries with an empty name, such as the main program, are
        // skipped.
        if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
        // Zero tells dl_iterate_phdr to go on to the next library.
        return 0;
      },
      nullptr);
#endif
}

}  // namespace

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool vsync = false;
  bool fullscreen = false;
  int windowedWidth = 0, windowedHeight = 0;
  std::string notice;
  // Does nothing in full screen, where SDL would give the monitor's size and overwrite the one
  // worth keeping.
  void KeepWindowedSize() {
    if (!fullscreen) SDL_GetWindowSize(window, &windowedWidth, &windowedHeight);
  }
  // The context goes before the window it was made for, and the video subsystem last. The quit
  // balances the SDL_InitSubSystem in Open, so an Impl may be made only after that call has
  // succeeded.
  ~Impl() {
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
  // Touches are handled as touches; SDL must not also turn them into mouse clicks.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // A full-screen window stays up when the player clicks on another monitor.
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() +
            "); run with --headless to play without a window";
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  // SDL falls back to an invisible window when no display answers; nobody could play in it. Asked for by
  // name (SDL_VIDEODRIVER=offscreen, for screenshots), it is fine.
  const char* video = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  // An empty SDL_VIDEODRIVER counts as not asked.
  if (video && (!asked || !*asked) && (SDL_strcmp(video, "offscreen") == 0 || SDL_strcmp(video, "dummy") == 0)) {
    error = "no display to open a window on (set DISPLAY, or run with --headless to play without a window)";
    return nullptr;
  }
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the renderer's shadow pass marks the pixels it darkened
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Zero or negative sizes take the default, each side on its own.
  int width = options.width > 0 ? options.width : 1280, height = options.height > 0 ? options.height : 720;
  int display = options.display;
  if (display < 0 || display >= SDL_GetNumVideoDisplays()) {
    // Only a notice and not an error: with two monitors, asking for index 2 opens the window on
    // index 0.
    impl->notice = "monitor " + std::to_string(options.display) + " is not there (" +
                   std::to_string(SDL_GetNumVideoDisplays()) + " found); the window opens on the first";
    display = 0;
  }
  // A window larger than its monitor would open with its title bar out of reach.
  SDL_Rect usable{};
  // Each side is cut separately, so 2560x1440 on a usable 1920x1040 becomes 1920x1040 and the
  // aspect ratio may change. If SDL cannot tell the bounds, the size stays as asked.
  if (SDL_GetDisplayUsableBounds(display, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Recorded before the window exists, because a game started in full screen has no other source
  // for WindowedSize until the player first leaves full screen.
  impl->windowedWidth = width;
  impl->windowedHeight = height;
  impl->fullscreen = options.fullscreen;
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                                  SDL_WINDOWPOS_CENTERED_DISPLAY(display), width, height, flags);
  if (!impl->window) {
    error = std::string("cannot open a window (") + SDL_GetError() + "); run with --headless to play without one";
    return nullptr;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context) {
    error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() +
            "); install the Mesa drivers or run with --headless";
    return nullptr;
  }
  SDL_GL_MakeCurrent(impl->window, impl->context);
  KeepGraphicsLibrariesLoaded();
  // epoxy gives the version as major * 10 + minor, so 3.3 is 33. It asks the current context, so
  // this must follow SDL_GL_MakeCurrent.
  if (epoxy_gl_version() < 33) {
    error = "the OpenGL context is older than 3.3; run with --headless to play without a window";
    return nullptr;
  }
  // True only if the driver accepted the swap interval, so vsync() tells what is in effect and not
  // what was asked.
  impl->vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  // The constructor is private, which rules out std::make_unique here.
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Vector2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(impl_->window, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vector2 Window::PixelScale() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(impl_->window, &w, &h);
  Vector2 drawable = DrawableSize();
  // A window 1280 wide with a drawable of 2560 gives 2. A side of zero gives 1, which avoids a
  // division by zero.
  return {w > 0 ? drawable.x / w : 1.f, h > 0 ? drawable.y / h : 1.f};
}

void Window::Swap() { SDL_GL_SwapWindow(impl_->window); }

bool Window::vsync() const { return impl_->vsync; }

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(impl_->window, title.c_str()); }

void Window::SetIcon(const unsigned char* rgba, int width, int height) {
  // The surface only borrows the caller's pixels, read as tightly packed rows of four bytes each.
  // SDL_SetWindowIcon makes its own copy, so the surface can be freed at once and `rgba` need only
  // last for this call.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                         width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(impl_->window, icon);
  SDL_FreeSurface(icon);
}

void Window::ToggleFullscreen() {
  // Has to come before the flag flips: on the way into full screen this is the last chance to read
  // the windowed size.
  impl_->KeepWindowedSize();
  impl_->fullscreen = !impl_->fullscreen;
  SDL_SetWindowFullscreen(impl_->window, impl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::fullscreen() const { return impl_->fullscreen; }

Vector2 Window::WindowedSize() const {
  // Refreshes the remembered size first, so a resize by the player is seen; in full screen the
  // last windowed size is returned.
  impl_->KeepWindowedSize();
  return {static_cast<float>(impl_->windowedWidth), static_cast<float>(impl_->windowedHeight)};
}

int Window::DisplayIndex() const {
  const int index = SDL_GetWindowDisplayIndex(impl_->window);
  // SDL returns a negative index on failure, which is read as the first monitor.
  return index < 0 ? 0 : index;
}

const std::string& Window::notice() const { return impl_->notice; }

uint32_t Window::id() const { return SDL_GetWindowID(impl_->window); }

std::string Window::Describe() const {
  auto text = [](GLenum name) {
    // glGetString returns null on an error, and a std::string must not be built from null.
    const GLubyte* s = glGetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  const char* video = SDL_GetCurrentVideoDriver();
  return "OpenGL " + text(GL_VERSION) + " on " + text(GL_RENDERER) + " (SDL video: " + (video ? video : "?") + ")";
}

}  // namespace cr
