/*
 * Adds one frame's turn to each wheel's present rotation, storing no angle of its own.
 */
#include "game/vehicle/wheel_spin.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

using namespace cr;

void SpinWheels(const std::vector<Ref<GameObject>>& ruedas, bool gira, bool girainverso, float reverseRate, float dt) {
  if (!gira && !girainverso) return;
  for (const auto& ref : ruedas) {
    GameObject* wheel = ref.Get();
    if (!wheel) continue;
    // Accelerate wins when both flags are set; reverseRate is then unused.
    if (gira)
      wheel->transform().Rotate(Vec3::right, 360 * dt, Space::Self);
    else
      wheel->transform().Rotate(-Vec3::right, reverseRate * dt, Space::Self);
  }
}
