#pragma once
// Draws a frame of the runtime: the active scene's 3D view, then its UI, focus ring and toast. The window
// owns the OpenGL context; this needs it current. No OpenGL in this header, so the app can hold one.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/graphics_quality.h"
#include "engine/render/ui_painter.h"

namespace cr {

class AssetStore;
class Logger;
class DeviceServices;
class Scene;

// What a frame draws: all of it, unless a benchmark leaves a pass out to price it.
struct RenderPasses {
  bool scene = true;  // off: the frame is only cleared
  bool sky = true;    // off: the fog's colour where no mesh is
  bool ui = true;
};

struct FrameStats {
  int drawCalls = 0;
  size_t triangles = 0;
  int culledMeshes = 0;
  size_t uiQuads = 0;
};

class Renderer {
 public:
  // The UI font, resolved through the assets and else taken from the system.
  static constexpr const char* kFontAsset = "fonts/DejaVuSans-Bold.ttf";
  static const char* const kSystemFont;  // where the build found it on this system

  // Null with `error` when the font cannot be found or read, or the shaders do not build.
  static std::unique_ptr<Renderer> Create(const AssetStore& assets, Logger& log, std::string& error);
  ~Renderer();

  // Draws into the window's framebuffer of width x height pixels: the 3D view at `level`'s render scale
  // (stretched to the window) with its scenery reach, the UI always at full resolution. False with error()
  // when a picture of the scene cannot be read: the frame is not drawn with a stand-in.
  bool Render(Scene* scene, DeviceServices& device, int width, int height, const UiPaintState& ui,
              const GraphicsLevel& level = GraphicsQuality::Levels().front());
  // The frame just drawn (before the swap), top row first.
  bool ReadPixels(int width, int height, std::vector<unsigned char>& rgba) const;

  void SetPasses(const RenderPasses& passes) { passes_ = passes; }
  const std::string& error() const { return error_; }
  const FrameStats& lastFrame() const { return stats_; }

 private:
  struct Impl;
  explicit Renderer(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::string error_;
  FrameStats stats_;
  RenderPasses passes_;
};

}  // namespace cr
