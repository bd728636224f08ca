#pragma once
// Whether the run ever shows a frame. A headless run shows none, so work whose only product is the picture
// (posing wheel models, aiming the chase camera, a circuit's drawn meshes) is left out there. Nothing a race
// reads may be left out this way: the same seed races the same whether its frames are drawn or not.
#include "engine/scene/scene_context.h"

namespace cr {

struct Presentation {
  bool drawsFrames = true;
};

// True unless the context says no frame is ever drawn (a context without the service draws).
inline bool DrawsFrames(const SceneContext& context) {
  const Presentation* presentation = context.Find<Presentation>();
  return !presentation || presentation->drawsFrames;
}

}  // namespace cr
