/*
 * Finds objects on screen by walking the scene tree twice over: once for the live canvases, then
 * through each canvas with every object's placement worked out from its parent's. RaycastTopmost
 * joins the two, going through the canvases backwards and stopping at the first that yields a hit.
 */
#include "engine/ui/ui_raycast.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/graphic.h"

namespace cr {

namespace {

void CollectCanvases(GameObject& object, std::vector<Canvas*>& out) {
  // An inactive object ends its whole branch, nested canvases included.
  if (!object.activeInHierarchy()) return;
  // A disabled canvas is left out, but the search still goes on below it for others.
  if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isActiveAndEnabled()) out.push_back(canvas);
  for (const auto& child : object.children()) CollectCanvases(*child, out);
}

void Visit(GameObject& object, const RectPlacement& parent,
           const std::function<void(GameObject&, const RectPlacement&)>& visit) {
  if (!object.activeInHierarchy() || object.GetComponent<Canvas>()) return;
  const RectTransform* rt = object.GetComponent<RectTransform>();
  // An object without a RectTransform hands its parent's placement on to its children unchanged.
  RectPlacement placement = rt ? rt->PlaceIn(parent) : parent;
  visit(object, placement);
  for (const auto& child : object.children()) Visit(*child, placement, visit);
}

bool IsHitBy(const GameObject& object, Vector2 canvasPoint, const RectPlacement& placement) {
  bool raycastable = false;
  for (Graphic* g : object.GetComponents<Graphic>()) raycastable = raycastable || g->IsRaycastable();
  return raycastable && placement.CanvasRect().Contains(canvasPoint);
}

}  // namespace

std::vector<Canvas*> CanvasesInDrawOrder(const Scene& scene, bool blocked) {
  std::vector<Canvas*> canvases;
  for (const auto& root : scene.roots()) CollectCanvases(*root, canvases);
  if (blocked) std::erase_if(canvases, [](const Canvas* c) { return !c->receivesWhileBlocked; });
  // The sort must be stable so that equal orders keep their scene order: canvases A, B, C with
  // orders 0, 5, 0 become A, C, B, and a raycast tries B, then C, then A.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return canvases;
}

void ForEachInDrawOrder(Canvas& canvas, const std::function<void(GameObject&, const RectPlacement&)>& visit) {
  GameObject& root = canvas.gameObject();
  RectPlacement placement = RectTransform::CanvasPlacement(canvas.Frame());
  visit(root, placement);
  for (const auto& child : root.children()) Visit(*child, placement, visit);
}

GameObject* RaycastTopmost(const Scene& scene, Vector2 screenPoint, bool blocked) {
  std::vector<Canvas*> canvases = CanvasesInDrawOrder(scene, blocked);
  for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
    // Converted for each canvas, since each has its own frame.
    Vector2 canvasPoint = (*it)->Frame().ToCanvas(screenPoint);
    GameObject* hit = nullptr;
    ForEachInDrawOrder(**it, [&](GameObject& object, const RectPlacement& placement) {
      if (IsHitBy(object, canvasPoint, placement)) hit = &object;
    });
    if (hit) return hit;
  }
  return nullptr;
}

}  // namespace cr
