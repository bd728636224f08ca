/*
 * Finds the RectTransform on the graphic's own object at each call.
 */
#include "engine/ui/graphic.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

namespace cr {

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace cr
