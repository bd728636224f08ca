#pragma once
// A chase camera. When first activated it measures its height above the car (the first active object tagged
// "Player") and its horizontal distance from it; every frame it holds that offset behind the car, whichever way
// the car heads, sits on the first solid surface in the way (within that distance), and looks at the car.
// No smoothing.
#include <cstdint>

#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class TypeRegistry;
}  // namespace cr

class HoverFollowCam : public cr::Behaviour {
 public:
  void Awake() override;
  void Update() override;

  float camHeight() const { return m_camHeight; }
  float camDist() const { return m_camDist; }
  cr::GameObject* player() const { return m_player.Get(); }
  int32_t layerMask() const { return m_layerMask; }

 private:
  float m_camHeight = 0;
  float m_camDist = 0;
  cr::Ref<cr::GameObject> m_player;
  int32_t m_layerMask = 0;  // every layer but "Characters"
};

void RegisterHoverFollowCam(cr::TypeRegistry& types);
