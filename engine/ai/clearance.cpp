#include "engine/ai/clearance.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace cr {

namespace {

constexpr float kUpright = 0.95f;  // the vehicle's up (world y) at least this to be measured
constexpr float kGroundReach = 4;  // metres under it the surface must be
constexpr int kSmoothing = 25;     // samples the value follows over (a hover car bobs)

void Collect(const GameObject& o, std::vector<const GameObject*>& out) {
  if (!o.activeInHierarchy()) return;
  out.push_back(&o);
  for (const auto& child : o.children()) Collect(*child, out);
}

// The lowest world height of a solid collider (infinite for a trigger or a shape it does not know).
float LowestPoint(const Collider& c) {
  constexpr float kNone = std::numeric_limits<float>::infinity();
  if (c.isTrigger() || !c.enabled()) return kNone;
  const Transform& t = c.transform();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&c)) {
    float lowest = kNone;
    for (int corner = 0; corner < 8; ++corner) {
      const Vector3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
      lowest = std::min(lowest, t.TransformPoint(box->center() + sign * box->size() * 0.5f).y);
    }
    return lowest;
  }
  const float scale = std::max({std::fabs(t.lossyScale().x), std::fabs(t.lossyScale().y), std::fabs(t.lossyScale().z)});
  if (const auto* sphere = dynamic_cast<const SphereCollider*>(&c))
    return t.TransformPoint(sphere->center()).y - sphere->radius() * scale;
  if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&c)) {
    Vector3 axis(0);
    axis[capsule->direction()] = std::max(0.f, capsule->height() * 0.5f - capsule->radius());
    const float a = t.TransformPoint(capsule->center() + axis).y, b = t.TransformPoint(capsule->center() - axis).y;
    return std::min(a, b) - capsule->radius() * scale;
  }
  return kNone;
}

}  // namespace

void ClearanceGauge::Sample(const GameObject& vehicle, Physics& physics) {
  const Transform& t = vehicle.transform();
  if ((t.rotation() * Vec3::up).y < kUpright) return;
  const auto ground = physics.RaycastGround(t.position(), Vec3::down, kGroundReach);
  if (!ground) return;
  found_.clear();
  Collect(vehicle, found_);
  if (!PartsStillAre(found_)) {
    parts_.clear();
    for (const GameObject* part : found_) {
      Part& p = parts_.emplace_back();
      p.object = part;
      for (const auto& c : part->components()) p.components.emplace_back(c.get());
      p.colliders = part->GetComponents<const Collider>();
    }
  }
  float lowest = std::numeric_limits<float>::infinity();
  for (const Part& part : parts_) {
    for (const Collider* c : part.colliders) lowest = std::min(lowest, LowestPoint(*c));
  }
  if (!std::isfinite(lowest)) return;
  const float measured = std::max(0.f, lowest - ground->point.y);
  samples_ = std::min(samples_ + 1, kSmoothing);
  value_ += (measured - value_) / static_cast<float>(samples_);
}

bool ClearanceGauge::PartsStillAre(const std::vector<const GameObject*>& found) const {
  if (found.size() != parts_.size()) return false;
  for (size_t i = 0; i < found.size(); ++i) {
    const Part& part = parts_[i];
    // A part or component gone ends its Ref, so a new one at the same address never passes for it.
    if (part.object.Get() != found[i]) return false;
    const auto& now = found[i]->components();
    if (now.size() != part.components.size()) return false;
    for (size_t j = 0; j < now.size(); ++j)
      if (part.components[j].Get() != now[j].get()) return false;
  }
  return true;
}

}  // namespace cr
