/*
 * Runs a timed black cover over the screen, built on the first Start and reused afterwards. The
 * elapsed time is the whole state: Start sets it to 0, Advance moves it on, and -1 marks it idle
 * again.
 */
#include "game/race/rescue_fade.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

void RescueFade::Start(cr::Scene& scene) {
  if (!overlay_.Get()) {
    cr::GameObject& root = scene.CreateObject("RescueFade");
    root.AddComponent<cr::Canvas>().sortingOrder = kSortingOrder;
    cr::GameObject& cover = scene.CreateObject("Cover", &root.transform());
    auto& rt = cover.AddComponent<cr::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the cover over its whole parent.
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 1};
    rt.sizeDelta = {0, 0};
    auto& image = cover.AddComponent<cr::Image>();
    image.raycastTarget = false;
    overlay_.Reset(&root);
    image_.Reset(&image);
  }
  elapsed_ = 0;
  overlay_.Get()->SetActive(true);
  Show();
}

void RescueFade::Advance(float dt) {
  if (!running()) return;
  elapsed_ += dt;
  if (elapsed_ >= kHoldSeconds + kClearSeconds) {
    elapsed_ = -1;
    if (cr::GameObject* o = overlay_.Get()) o->SetActive(false);
    return;
  }
  Show();
}

float RescueFade::darkness() const {
  if (!running()) return 0;
  if (elapsed_ <= kHoldSeconds) return 1;
  const float t = cr::Mathf::Clamp01((elapsed_ - kHoldSeconds) / kClearSeconds);
  // An S-shaped easing softens both ends: at 0.375 seconds t is 0.5 and darkness 0.5, while at
  // 0.2625 t is 0.25 and darkness is still about 0.84.
  return 1 - t * t * (3 - 2 * t);
}

void RescueFade::Show() {
  if (cr::Image* image = image_.Get()) image->color = cr::Color{0, 0, 0, darkness()};
}
