#pragma once
// Which UI element is under a screen point. Canvases are searched from the top (highest sorting order; among
// equals, the later in the scene); within a canvas, later siblings and children are drawn over earlier ones,
// so the last hit in depth-first order wins. Only raycast-target graphics of active objects can be hit.
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace cr {

// Live canvases in draw order (bottom first). A canvas nested in another counts as a canvas of its own.
// While the UI is blocked only the canvases that receive while blocked take part.
std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene, bool blocked = false);

// Visits every active object below `canvas` (itself included) in draw order with its placement, skipping
// nested canvases (they are visited as canvases of their own).
void ForEachInDrawOrder(Canvas& canvas, const std::function<void(GameObject&, const RectPlacement&)>& visit);

// The topmost raycast-target graphic's object under `screenPoint` (pixels, origin top left), or null.
GameObject* RaycastTopmost(const Scene& scene, Vector2 screenPoint, bool blocked = false);

}  // namespace cr
