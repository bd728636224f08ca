/*
 * Scans the enabled cameras for the one with the highest depth, and after LateUpdate copies its
 * position and axes to the audio listener, which stays put without a camera.
 */
#include "engine/render/render_world.h"

#include "engine/audio/audio_system.h"
#include "engine/render/camera.h"
#include "engine/scene/scene.h"

namespace cr {

Camera* RenderWorld::DrawingCamera() const {
  Camera* best = nullptr;
  for (Camera* c : cameras.items)
    if (!best || c->depth >= best->depth) best = c;
  return best;
}

void RenderWorld::AfterLateUpdate() {
  if (Camera* camera = DrawingCamera()) {
    const Transform& t = camera->transform();
    scene_.context().Get<AudioSystem>().SetListener(t.position(), t.forward(), t.up());
  }
}

}  // namespace cr
