#pragma once
// What a canvas draws: a coloured element with a rect. Pointer events hit only graphics that are raycast
// targets, enabled and on an object active in the hierarchy.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace cr {

class RectTransform;

class Graphic : public Component {
 public:
  Color color;
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Whether a pointer event can stop on this graphic right now.
  bool IsRaycastable() const { return raycastTarget && isActiveAndEnabled(); }

 protected:
  Graphic() = default;
};

}  // namespace cr
