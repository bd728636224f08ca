#pragma once
// The hover car: floats on its hover points, whose rays find the road and the scenery (what the physics does
// not move), never another car, so it cannot ride on one; thrusts along its own forward and turns about its
// own up. Reads the "Vertical" and "Horizontal" axes every frame and pushes the body every physics step,
// always with continuous forces. Top speed and turning rate are where the body's drag and angular drag (scene
// data) balance the thrust and the torque.
//
// The garage's upgrade levels act on it as on the bikes: when it starts, the acceleration level 0-4 of the
// chosen vehicle sets `m_forwardAcl` from `m_accelLevels`, and the speed level 0-4 sets the body's drag from
// `m_dragLevels` (less drag, a higher top speed: it is thrust / (mass x drag)); level 5, or an empty table,
// keeps the configured value.
#include <cstdint>
#include <vector>

#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class Rigidbody;
class TypeRegistry;
}  // namespace cr

class HoverCarControl : public cr::Behaviour {
 public:
  // Scene data.
  float m_hoverForce = 9;   // per hover point at zero height, and when no ground is found
  float m_hoverHeight = 2;  // ray length; the height where the hover force reaches 0
  std::vector<cr::Ref<cr::GameObject>> m_hoverPoints;
  float m_forwardAcl = 100;                // thrust per unit of forward input
  float m_backwardAcl = 25;                // thrust per unit of backward input
  float m_turnStrength = 10;               // torque per unit of turn input
  std::vector<float> m_accelLevels;        // m_forwardAcl by acceleration level 0-4
  std::vector<float> m_dragLevels;         // the body's drag by speed level 0-4
  cr::Ref<cr::GameObject> m_leftAirBrake;  // nothing reads these
  cr::Ref<cr::GameObject> m_rightAirBrake;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

  // What the next physics steps use.
  float currThrust() const { return m_currThrust; }
  float currTurn() const { return m_currTurn; }
  int32_t layerMask() const { return m_layerMask; }

 private:
  cr::Ref<cr::Rigidbody> m_body;
  float m_deadZone = 0.1f;  // input magnitudes not above it count as none
  float m_currThrust = 0;
  float m_currTurn = 0;
  int32_t m_layerMask = 0;  // every layer but "Characters", where the car's own colliders are
};

void RegisterHoverCarControl(cr::TypeRegistry& types);
