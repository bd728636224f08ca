/*
 * Drives a rigid body in two stages: Update turns the axes into a thrust and a turn, and
 * FixedUpdate applies them together with the hover forces, so a physics step uses the input last
 * read. Awake has to find the body and build the ray mask before either is of use, and Start then
 * applies the upgrade levels. Without a body, FixedUpdate does nothing.
 */
#include "game/vehicle/hover_car_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"

using namespace cr;

void HoverCarControl::Awake() {
  m_body = GetComponent<Rigidbody>();
  // No layer "Characters" gives -1, whose low five bits make 31: then layer 31 is the one left out.
  const int characters = services().project.NameToLayer("Characters");
  // For layer 8 the mask is every bit but bit 8. The & 31 keeps the shift inside the 32 bits.
  m_layerMask = static_cast<int32_t>(~(1u << (static_cast<unsigned>(characters) & 31u)));
}

namespace {

// Upgrade levels below the top one, each with its step in the level tables.
constexpr size_t kLevelSteps = 5;

// Leaves `value` alone when the level has no step: with 5 steps, level 4 reads the last one, and 5
// or -1 reads none. The smaller of the two limits applies, so a short table is not read past its
// end.
void ApplyLevel(const std::vector<float>& steps, int32_t level, float& value) {
  if (level >= 0 && static_cast<size_t>(level) < std::min(kLevelSteps, steps.size()))
    value = steps[static_cast<size_t>(level)];
}

}  // namespace

void HoverCarControl::Start() {
  const SaveStore& prefs = services().prefs();
  ApplyLevel(m_accelLevels, prefs.GetInt(keys::VehicleAccelKey(GlobalVars::buggyElegido), keys::kUpgradeLevelDefault),
             m_forwardAcl);
  Rigidbody* body = m_body.Get();
  if (!body) return;
  // Seeded with the body's own drag, so a level without a step writes the same drag back.
  float drag = body->drag();
  ApplyLevel(m_dragLevels, prefs.GetInt(keys::VehicleSpeedKey(GlobalVars::buggyElegido), keys::kUpgradeLevelDefault),
             drag);
  body->SetDrag(drag);
}

void HoverCarControl::Update() {
  const Input& input = services().input;
  // Cleared every frame, so input inside the dead zone leaves no old thrust behind. Backward input
  // keeps its sign: -0.5 with m_backwardAcl at 25 gives -12.5.
  m_currThrust = 0;
  const float v = input.GetAxis("Vertical");
  if (v > m_deadZone)
    m_currThrust = v * m_forwardAcl;
  else if (v < -m_deadZone)
    m_currThrust = v * m_backwardAcl;

  m_currTurn = 0;
  const float h = input.GetAxis("Horizontal");
  if (std::fabs(h) > m_deadZone) m_currTurn = h;
}

void HoverCarControl::FixedUpdate() {
  Rigidbody* body = m_body.Get();
  if (!body) return;
  Physics& physics = scene().Service<Physics>();
  for (const auto& ref : m_hoverPoints) {
    GameObject* point = ref.Get();
    if (!point) continue;
    const Transform& p = point->transform();
    const Vector3 origin = p.position();
    Vector3 force;
    // The push fades linearly with height: force 9, height 2 and a hit at 0.5 give 9 x (1 - 0.25)
    // = 6.75. With no hit, a point lower than the car's origin pushes along its own up and one
    // level with it or higher pushes the opposite way, which tends to level a tilted car.
    if (auto hit = physics.RaycastGround(origin, Vec3::down, m_hoverHeight, m_layerMask))
      force = Vec3::up * (m_hoverForce * (1.f - hit->distance / m_hoverHeight));
    else if (transform().position().y > origin.y)
      force = p.up() * m_hoverForce;
    else
      force = p.up() * -m_hoverForce;
    // Applied at the point, not the centre, so uneven forces also tilt the body.
    body->AddForceAtPosition(force, origin, ForceMode::Force);
  }
  if (m_currThrust != 0) body->AddForce(transform().forward() * m_currThrust, ForceMode::Force);
  if (m_currTurn > 0 || m_currTurn < 0) body->AddRelativeTorque({0, m_currTurn * m_turnStrength, 0}, ForceMode::Force);
}

void RegisterHoverCarControl(TypeRegistry& types) {
  types.Register<HoverCarControl>("HoverCarControl")
      .CR_FIELD(m_hoverForce)
      .CR_FIELD(m_hoverHeight)
      .CR_FIELD(m_hoverPoints)
      .CR_FIELD(m_forwardAcl)
      .CR_FIELD(m_backwardAcl)
      .CR_FIELD(m_turnStrength)
      .CR_FIELD(m_accelLevels)
      .CR_FIELD(m_dragLevels)
      .CR_FIELD(m_leftAirBrake)
      .CR_FIELD(m_rightAirBrake)
      .Check([](const HoverCarControl& h, std::string& field) -> std::string {
        // Empty tables read no level; a table that is there covers levels 0-4.
        if (!h.m_accelLevels.empty() && h.m_accelLevels.size() != kLevelSteps) field = "m_accelLevels";
        // If both tables have the wrong size, this name replaces the first and only m_dragLevels
        // is reported.
        if (!h.m_dragLevels.empty() && h.m_dragLevels.size() != kLevelSteps) field = "m_dragLevels";
        return field.empty() ? "" : "needs 5 values, for upgrade levels 0-4";
      });
}
