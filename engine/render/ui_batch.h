#pragma once
// The UI of one frame as textured quads in screen pixels (origin top left, y down), grouped into draws that
// share a texture. Built on the CPU by the painter and drawn by the UI renderer in one pass.
#include <cstdint>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/math.h"
#include "engine/ui/rect.h"

namespace cr {

// What a draw samples: a picture, the font atlas (distance field), or one of the renderer's own shapes.
enum class UiTexture { White, Font, Sprite, RoundedPanel, RoundedRing };

struct UiVertex {
  Vector2 position;  // pixels
  Vector2 uv;
  Color color;  // straight alpha
};

struct UiDraw {
  UiTexture texture = UiTexture::White;
  SpritePtr sprite;  // for UiTexture::Sprite
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
};

class UiBatch {
 public:
  void Clear();
  // `pixels` is a screen rect (top left corner); uv (0, 0) is the picture's top left.
  void AddQuad(const Rect& pixels, Vector2 uvTopLeft, Vector2 uvBottomRight, const Color& color, UiTexture texture,
               const SpritePtr& sprite = nullptr);
  // A picture cut in nine: the corners keep their size, the edges stretch one way, the centre both.
  // `border` is left, bottom, right, top in screen pixels; `uvBorder` the same cuts as fractions of the
  // picture. Borders wider than the rect shrink to fit.
  void AddSliced(const Rect& pixels, const float border[4], const float uvBorder[4], const Color& color,
                 UiTexture texture, const SpritePtr& sprite = nullptr);

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<UiDraw>& draws() const { return draws_; }
  size_t QuadCount() const { return indices_.size() / 6; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<UiDraw> draws_;
};

}  // namespace cr
