#include "engine/ui/image.h"

namespace cr {

Rect Image::DrawRect(const Rect& rect, Vector2 pivot) const {
  if (!preserveAspect || !sprite || sprite->width <= 0 || sprite->height <= 0 || rect.width <= 0 || rect.height <= 0)
    return rect;
  float spriteAspect = static_cast<float>(sprite->width) / static_cast<float>(sprite->height);
  float rectAspect = rect.width / rect.height;
  Vector2 size = rect.size();
  if (spriteAspect > rectAspect)
    size.y = size.x / spriteAspect;
  else
    size.x = size.y * spriteAspect;
  // Keep the pivot point where it was, so a pivot at the bottom keeps the picture standing on the bottom.
  Vector2 pivotPoint = rect.min() + rect.size() * pivot;
  Vector2 corner = pivotPoint - size * pivot;
  return {corner.x, corner.y, size.x, size.y};
}

}  // namespace cr
