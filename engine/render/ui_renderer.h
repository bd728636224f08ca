#pragma once
// Draws a UiBatch over the frame: pictures with premultiplied alpha, text from the font atlas's distance
// field, and the built-in rounded shapes. Needs a current OpenGL 3.3 context.
#include <string>

#include "engine/render/font_atlas.h"
#include "engine/render/gl_program.h"
#include "engine/render/texture_cache.h"
#include "engine/render/ui_batch.h"

namespace cr {

class UiRenderer {
 public:
  UiRenderer() = default;
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  bool Init(std::string& error);
  // False with `error` naming the picture when one cannot be read; nothing stands in for it.
  bool Draw(const UiBatch& batch, FontAtlas& font, TextureCache& textures, int width, int height, std::string& error);

 private:
  // Text takes the distance-field program, plain fills one that samples nothing, pictures the third: under
  // a software rasterizer each pixel runs only its own kind's work.
  enum Kind { kPicture, kText, kFill, kKinds };
  GlProgram programs_[kKinds];
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint fontTexture_ = 0, white_ = 0, panel_ = 0, ring_ = 0;
};

}  // namespace cr
