#pragma once
// A picture (or a plain colour when there is no sprite) filling its rect.
#include "engine/assets/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect.h"

namespace cr {

class Image final : public Graphic {
 public:
  SpritePtr sprite;
  // Draw the sprite at its own aspect ratio, as large as fits, placed about the rect's pivot.
  bool preserveAspect = false;

  // The area the renderer fills for a rect whose pivot is at `pivot` (fractions of the rect).
  Rect DrawRect(const Rect& rect, Vector2 pivot) const;
};

}  // namespace cr
