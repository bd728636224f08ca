/*
 * Turns a batch of UI vertices and draw ranges into OpenGL calls over the frame. Init builds the
 * programs, the vertex layout and the textures the renderer owns, and must succeed before Draw is
 * used. Draw refreshes the font texture, resolves a texture for each draw, uploads the geometry
 * and issues the draws in batch order. Colours stay premultiplied by alpha throughout, so shaders,
 * built-in shapes and blend function have to change together.
 */
#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "engine/render/ui_painter.h"

namespace cr {

namespace {

// Positions are screen pixels with y growing downwards, so y is flipped for clip space. On an 800
// by 600 screen the point (200, 450) becomes x = 0.25 * 2 - 1 = -0.5 and y = 1 - 0.75 * 2 = -0.5.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

const char* kPictureFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vec4(vColor.rgb * vColor.a, vColor.a); }
)";

// The glyph edge lies at 0.5. fwidth tells how much d changes over one screen pixel, so the soft
// edge follows the text's size on screen: a change of 0.1 gives w = 0.07 and a ramp from 0.43 to
// 0.57. The 0.004 floor keeps the smoothstep edges apart where d is flat, since GLSL leaves equal
// edges undefined.
const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  float d = texture(uTexture, vUv).r;
  float w = max(fwidth(d) * 0.7, 0.004);
  float a = smoothstep(0.5 - w, 0.5 + w, d) * vColor.a;
  fragColor = vec4(vColor.rgb * a, a);
}
)";

const char* kFillFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor.rgb * vColor.a, vColor.a); }
)";

// A white rounded rectangle (or its outline), premultiplied, antialiased by its distance to the edge.
std::vector<unsigned char> RoundedShape(bool ring) {
  const int n = kShapeSize;
  std::vector<unsigned char> rgba(size_t(n) * n * 4);
  const float half = n * 0.5f, r = kShapeRadius;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Symmetry folds the four corners into one. In the middle row at x = 0, px = 31.5 - 12 =
      // 19.5 and outside = 19.5 - 20 = -0.5, so alpha is full; in the corner pixel px and py are
      // both 19.5, outside is about 7.6 and alpha is 0.
      float px = std::abs(x + 0.5f - half) - (half - r), py = std::abs(y + 0.5f - half) - (half - r);
      float outside = std::hypot(std::max(px, 0.f), std::max(py, 0.f)) + std::min(std::max(px, py), 0.f) - r;
      // The ring lies wholly inside the edge: in the middle row column 4 has outside -4.5 and is
      // opaque, column 5 has -5.5 and is clear.
      float d = ring ? std::abs(outside + kRingThickness * 0.5f) - kRingThickness * 0.5f : outside;
      auto a = static_cast<unsigned char>(std::clamp(0.5f - d, 0.f, 1.f) * 255.f + 0.5f);
      unsigned char* p = &rgba[(size_t(y) * n + x) * 4];
      p[0] = p[1] = p[2] = p[3] = a;
    }
  return rgba;
}

}  // namespace

// Zero handles are skipped, which covers an Init that never ran or failed early. The GL context
// must still be current.
UiRenderer::~UiRenderer() {
  for (GLuint t : {fontTexture_, white_, panel_, ring_})
    if (t) glDeleteTextures(1, &t);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Programs come first, so a shader failure returns before any buffer or texture exists.
bool UiRenderer::Init(std::string& error) {
  if (!programs_[kPicture].Build("ui pictures", kUiVertex, kPictureFragment, error) ||
      !programs_[kText].Build("ui text", kUiVertex, kTextFragment, error) ||
      !programs_[kFill].Build("ui fills", kUiVertex, kFillFragment, error))
    return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ibo_);
  // The attribute pointers below record this array buffer, and the vertex array keeps the element
  // buffer binding, so Draw gets ibo_ just by binding vao_.
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                        reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  glBindVertexArray(0);

  const unsigned char white[4] = {255, 255, 255, 255};
  white_ = TextureCache::Upload(1, 1, white, false);
  panel_ = TextureCache::Upload(kShapeSize, kShapeSize, RoundedShape(false).data(), false);
  ring_ = TextureCache::Upload(kShapeSize, kShapeSize, RoundedShape(true).data(), false);

  glGenTextures(1, &fontTexture_);
  glBindTexture(GL_TEXTURE_2D, fontTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
               nullptr);
  // Storage made from a null pointer has undefined contents. Zero lies far below the 0.5 glyph
  // edge, so texels not yet filled draw nothing.
  const std::vector<unsigned char> zero(size_t(FontAtlas::kAtlasSize) * FontAtlas::kAtlasSize, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, FontAtlas::kAtlasSize, FontAtlas::kAtlasSize, GL_RED, GL_UNSIGNED_BYTE,
                  zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

bool UiRenderer::Draw(const UiBatch& batch, FontAtlas& font, TextureCache& textures, int width, int height,
                      std::string& error) {
  int first = 0, end = 0;
  // Runs before the empty-batch return, so changed rows reach the texture even in a frame that
  // draws nothing. The range is half open: first 10 and end 14 send four rows.
  if (font.TakeDirtyRows(first, end)) {
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, FontAtlas::kAtlasSize, end - first, GL_RED, GL_UNSIGNED_BYTE,
                    font.pixels().data() + size_t(first) * FontAtlas::kAtlasSize);
  }
  if (batch.draws().empty()) return true;

  // Resolve every picture first, so a bad one stops the frame before anything is drawn.
  std::vector<GLuint> bound;
  bound.reserve(batch.draws().size());
  for (const UiDraw& d : batch.draws()) {
    GLuint t = white_;
    switch (d.texture) {
      case UiTexture::White:
        t = white_;
        break;
      case UiTexture::Font:
        t = fontTexture_;
        break;
      case UiTexture::RoundedPanel:
        t = panel_;
        break;
      case UiTexture::RoundedRing:
        t = ring_;
        break;
      case UiTexture::Sprite:
        t = textures.Get(d.sprite, error);
        if (!t) return false;
        break;
    }
    bound.push_back(t);
  }

  glViewport(0, 0, width, height);
  // Every vertex gets z = 0, so batch order alone decides what covers what. Depth test and culling
  // are still off on return.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (GlProgram& p : programs_) {
    p.Use();
    glUniform2f(p.Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(p.Uniform("uTexture"), 0);
  }
  // Matches no kind, so the first draw selects its program whatever the loop above left in use.
  int current = -1;
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices().size() * sizeof(UiVertex)),
               batch.vertices().data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices().size() * sizeof(uint32_t)),
               batch.indices().data(), GL_STREAM_DRAW);
  for (size_t i = 0; i < batch.draws().size(); ++i) {
    const UiDraw& d = batch.draws()[i];
    const int kind = d.texture == UiTexture::Font ? kText : d.texture == UiTexture::White ? kFill : kPicture;
    if (kind != current) {
      programs_[kind].Use();
      current = kind;
    }
    if (kind != kFill) glBindTexture(GL_TEXTURE_2D, bound[i]);
    // The offset is in bytes: firstIndex 6 starts at byte 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(d.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(size_t(d.firstIndex) * sizeof(uint32_t)));
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  return true;
}

}  // namespace cr
