/*
 * Moves UI elements in canvas points although their stored position is in parent units, by
 * dividing the wanted shift by the parent's scale.
 */
#include "game/frontend/ui_place.h"

#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"

using namespace cr;

Vector2 UiPosition(const RectTransform& element) { return element.Placement().origin; }

void SetUiPosition(RectTransform& element, Vector2 point) {
  const RectPlacement placement = element.Placement();
  // anchoredPosition is in the parent's units; the placement's scale includes the element's own.
  Vector2 parentScale = placement.scale;
  const Vector3 own = element.transform().localScale();
  // A placement scale of 2 with an own scale of 0.5 means a parent scale of 4; a zero own scale is
  // not divided out.
  if (own.x != 0) parentScale.x /= own.x;
  if (own.y != 0) parentScale.y /= own.y;
  if (parentScale.x == 0) parentScale.x = 1;
  if (parentScale.y == 0) parentScale.y = 1;
  element.anchoredPosition += (point - placement.origin) / parentScale;
}

void MoveUiToward(RectTransform& element, Vector2 target, float maxStep) {
  const Vector2 from = UiPosition(element);
  const Vector2 d = target - from;
  const float distance = glm::length(d);
  if (distance <= maxStep || distance <= 0) {
    SetUiPosition(element, target);
    return;
  }
  // With distance 10 and maxStep 4 this covers 0.4 of the way.
  SetUiPosition(element, from + d * (maxStep / distance));
}
