/*
 * Creates the font, shaders and caches, then composes frames from them. Render checks a scene's
 * pictures once, draws the 3D view directly or through the scaled target, and paints the UI into a
 * batch that is drawn last, over the 3D view. A step that fails returns false with the reason in
 * error_, and leaves the statistics of the previous frame in place. Create, Render and ReadPixels
 * all need the current OpenGL context.
 */
#include "engine/render/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "cr_system_paths.h"
#include "engine/assets/asset_store.h"
#include "engine/render/render_world.h"
#include "engine/render/scaled_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/render/ui_renderer.h"
#include "engine/ui/image.h"

namespace cr {

// Some members delete OpenGL objects in their destructors, so the context must still be current
// when this goes.
struct Renderer::Impl {
  FontAtlas font;
  TextureCache textures;
  SceneRenderer scene;
  UiRenderer ui;
  UiBatch batch;
  ScaledTarget scaled;
  int64_t frames = 0;
};

namespace {

bool ReadFile(const std::string& file, std::vector<unsigned char>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Reaching the end of the file is no failure, only a broken stream is; an empty file therefore
  // returns true with no bytes.
  return !in.bad();
}

// Reads every picture a scene's images show, so a broken one stops the game when the scene arrives rather
// than when a panel opens.
bool LoadScenePictures(Scene& scene, TextureCache& textures, std::string& error) {
  bool ok = true;
  scene.ForEachObject([&](GameObject& o) {
    // The callback cannot end the walk, so after a failure the remaining objects just return.
    if (!ok) return;
    for (Image* image : o.GetComponents<Image>())
      if (image->sprite && !textures.Get(image->sprite, error)) ok = false;
  });
  return ok;
}

}  // namespace

const char* const Renderer::kSystemFont = CR_SYSTEM_FONT;

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because unique_ptr can only delete Impl where its full type is known.
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const AssetStore& assets, Logger& log, std::string& error) {
  auto impl = std::make_unique<Impl>();
  std::string fontFile;
  if (auto resolved = assets.Resolve(kFontAsset)) {
    fontFile = resolved->string();
  } else {
    fontFile = kSystemFont;
    log.Warning(std::string("font asset '") + kFontAsset + "' is missing from the assets; using " + kSystemFont);
  }
  std::vector<unsigned char> bytes;
  if (!ReadFile(fontFile, bytes)) {
    error = "cannot read the UI font '" + fontFile + "' (asset '" + kFontAsset + "'; install fonts-dejavu-core)";
    return nullptr;
  }
  std::string why;
  if (!impl->font.Load(std::move(bytes), why)) {
    error = "the UI font '" + fontFile + "' is unreadable: " + why;
    return nullptr;
  }
  if (!impl->scene.Init(error) || !impl->ui.Init(error)) return nullptr;
  return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

bool Renderer::Render(Scene* scene, DeviceServices& device, int width, int height, const UiPaintState& ui,
                      const GraphicsLevel& level) {
  Impl& r = *impl_;
  RenderWorld* world = scene ? &scene->Service<RenderWorld>() : nullptr;
  // The flag is set only after success, so a scene with a broken picture fails again on the next
  // call instead of being drawn.
  if (world && !world->picturesLoaded) {
    if (!LoadScenePictures(*scene, r.textures, error_)) return false;
    world->picturesLoaded = true;
  }
  // Below full scale the 3D view is drawn small and stretched; where no offscreen target can be had, full size.
  const float scale = std::clamp(level.renderScale, 0.25f, 1.f);
  // Rounds to the nearest pixel and keeps at least one: a width of 1366 at scale 0.75 gives
  // 1024.5, which becomes 1025.
  const int sceneWidth = std::max(1, static_cast<int>(float(width) * scale + 0.5f)),
            sceneHeight = std::max(1, static_cast<int>(float(height) * scale + 0.5f));
  const bool scaled = scale < 1.f && r.scaled.Bind(sceneWidth, sceneHeight);
  RenderWorld* drawn = passes_.scene ? world : nullptr;
  SceneDrawStats s = scaled ? r.scene.Draw(drawn, sceneWidth, sceneHeight, level.sceneryReach, passes_.sky)
                            : r.scene.Draw(drawn, width, height, level.sceneryReach, passes_.sky);
  // Must precede the UI: it overwrites the window's colour and binds the window's framebuffer
  // again.
  if (scaled) r.scaled.Present(width, height);
  r.batch.Clear();
  if (passes_.ui) PaintUi(scene, device, ui, r.font, r.batch);
  if (!r.ui.Draw(r.batch, r.font, r.textures, width, height, error_)) return false;
  stats_ = {s.drawCalls, s.triangles, s.culled, r.batch.QuadCount()};
  // Meshes and pictures of scenes gone are freed now and then, not every frame.
  if (++r.frames % 300 == 0) {
    // Runs on completed frames 300, 600 and so on; a frame that returned early is not counted.
    r.scene.meshes().Sweep();
    r.textures.Sweep();
  }
  return true;
}

bool Renderer::ReadPixels(int width, int height, std::vector<unsigned char>& rgba) const {
  if (width <= 0 || height <= 0) return false;
  std::vector<unsigned char> raw(size_t(width) * size_t(height) * 4);
  // Clears errors left by earlier calls, so the check after the read reports this read alone.
  while (glGetError() != GL_NO_ERROR) {
  }
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  if (glGetError() != GL_NO_ERROR) return false;
  rgba.resize(raw.size());
  const size_t row = size_t(width) * 4;
  // OpenGL's first row is the bottom one.
  for (int y = 0; y < height; ++y)
    std::copy_n(raw.begin() + static_cast<std::ptrdiff_t>(size_t(height - 1 - y) * row), row,
                rgba.begin() + static_cast<std::ptrdiff_t>(size_t(y) * row));
  // Blending can leave partial alpha in the framebuffer; the picture is made opaque.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace cr
