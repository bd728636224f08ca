/*
 * Collects quads into one vertex and one index list, with a list of draws that each cover a run of
 * indices. AddQuad is the one place that appends geometry, and AddSliced reduces to nine calls of
 * it. Quads are kept in the order they were added, so later ones paint over earlier ones and only
 * neighbours can share a draw.
 */
#include "engine/render/ui_batch.h"

#include <algorithm>

namespace cr {

void UiBatch::Clear() {
  vertices_.clear();
  indices_.clear();
  draws_.clear();
}

void UiBatch::AddQuad(const Rect& p, Vector2 uv0, Vector2 uv1, const Color& color, UiTexture texture,
                      const SpritePtr& sprite) {
  // Empty or invisible quads leave no trace, not even a new draw, so they can't split a run.
  if (p.width <= 0 || p.height <= 0 || color.a <= 0) return;
  // The sprite matters only for sprite draws; other kinds merge whatever was passed.
  if (draws_.empty() || draws_.back().texture != texture ||
      (texture == UiTexture::Sprite && draws_.back().sprite != sprite)) {
    draws_.push_back(
        {texture, texture == UiTexture::Sprite ? sprite : nullptr, static_cast<uint32_t>(indices_.size()), 0});
  }
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  vertices_.push_back({{p.x, p.y}, {uv0.x, uv0.y}, color});
  vertices_.push_back({{p.x + p.width, p.y}, {uv1.x, uv0.y}, color});
  vertices_.push_back({{p.x + p.width, p.y + p.height}, {uv1.x, uv1.y}, color});
  vertices_.push_back({{p.x, p.y + p.height}, {uv0.x, uv1.y}, color});
  // Two triangles sharing the diagonal from corner 0 to corner 2.
  for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) indices_.push_back(base + i);
  draws_.back().indexCount += 6;
}

void UiBatch::AddSliced(const Rect& p, const float border[4], const float uvBorder[4], const Color& color,
                        UiTexture texture, const SpritePtr& sprite) {
  float left = border[0], bottom = border[1], right = border[2], top = border[3];
  // Both sides shrink by one factor: borders of 30 and 30 in a width of 40 become 20 and 20,
  // leaving no centre column. The uv cuts stay as they were, so whole corners are drawn smaller.
  if (left + right > p.width && left + right > 0) {
    float k = p.width / (left + right);
    left *= k, right *= k;
  }
  if (top + bottom > p.height && top + bottom > 0) {
    float k = p.height / (top + bottom);
    top *= k, bottom *= k;
  }
  // Screen y grows downwards, so the top border comes first.
  const float xs[4] = {p.x, p.x + left, p.x + p.width - right, p.x + p.width};
  const float ys[4] = {p.y, p.y + top, p.y + p.height - bottom, p.y + p.height};
  // A side without a border makes a strip of no width or height, which AddQuad drops.
  const float us[4] = {0, uvBorder[0], 1 - uvBorder[2], 1};
  const float vs[4] = {0, uvBorder[3], 1 - uvBorder[1], 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      AddQuad(Rect::FromCorners({xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}), {us[col], vs[row]},
              {us[col + 1], vs[row + 1]}, color, texture, sprite);
}

}  // namespace cr
