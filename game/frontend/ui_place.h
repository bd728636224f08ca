#pragma once
// Where a UI element sits, as a point of its canvas: the pivot of its rect (the point that the element's
// position names). The carousel and the pointer hand move elements between such points.
#include "engine/core/math.h"

namespace cr {
class RectTransform;
}

cr::Vector2 UiPosition(const cr::RectTransform& element);
// Moves the element so that its pivot lands on `point`, whatever its anchors.
void SetUiPosition(cr::RectTransform& element, cr::Vector2 point);
// One step toward `target` of at most `maxStep` canvas units, without overshooting.
void MoveUiToward(cr::RectTransform& element, cr::Vector2 target, float maxStep);
