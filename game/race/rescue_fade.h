#pragma once
// The screen's dip to black when the player's vehicle is put back on the road: black at once, held a moment,
// then clearing, so the jump back reads as a cut and not as a glitch. It draws over the race and its HUD and
// under the ads, and takes no pointer. It is made only where frames are drawn: a headless run makes nothing.
#include "engine/core/object.h"

namespace cr {
class GameObject;
class Image;
class Scene;
}  // namespace cr

class RescueFade {
 public:
  static constexpr float kHoldSeconds = 0.15f;   // all black
  static constexpr float kClearSeconds = 0.45f;  // then back to the race
  static constexpr int kSortingOrder = 100;      // over the race's own canvases

  // Starts the dip, or starts it again when one is under way.
  void Start(cr::Scene& scene);
  // Moves it on by `dt` seconds of real time (it runs through a pause).
  void Advance(float dt);
  // How dark the screen is now: 1 black, 0 clear.
  float darkness() const;
  bool running() const { return elapsed_ >= 0; }

 private:
  void Show();
  cr::Ref<cr::GameObject> overlay_;
  cr::Ref<cr::Image> image_;
  float elapsed_ = -1;  // since the start; below 0 when idle
};
