#pragma once
// What the ads SDK is handed by the program it runs in: the scenes' context (log, clocks, assets, and the
// input, device and scene manager provided there), the main-thread queue its worker posts to, a switch that
// makes the whole game stand still under a full-screen ad, and the frame-end hooks it ticks in.
#include <functional>
#include <vector>

#include "engine/core/main_thread_queue.h"
#include "engine/scene/scene_context.h"

namespace cr {

struct AdsHost {
  SceneContext& context;
  MainThreadQueue& mainThread;
  std::function<void(bool)> suspendGame;
  std::vector<std::function<void()>>& frameEndHooks;
};

}  // namespace cr
