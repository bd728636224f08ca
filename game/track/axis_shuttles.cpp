/*
 * Prepares the sliding track pieces and lets a barrier report itself to the scene's RoadHazards
 * service. A barrier is added when enabled, if it has a box collider, and removed when disabled;
 * its footprint says where it stands and HeightsAhead how high its top will be at a given time.
 * Both measure against a road point and up direction taken from its parent. The registration code
 * exposes the movers' fields and checks their values.
 */
#include "game/track/axis_shuttles.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

// The child is stored before the base Awake starts the run, because Piece() returns `elevador`,
// which is null until then.
void AscensorScript::Awake() {
  if (transform().childCount() > 0) elevador = transform().GetChild(0);
  VerticalShuttle::Awake();
}

void BarreraCarretera::OnEnable() {
  VerticalShuttle::OnEnable();
  if (Box()) scene().Service<cr::RoadHazards>().Add(*this, *this);
}

void BarreraCarretera::OnDisable() {
  if (auto* hazards = scene().FindService<cr::RoadHazards>()) hazards->Remove(*this);
}

namespace {

// The road under a barrier: its holder's origin and up (the world's, for a barrier with no holder).
cr::Vector3 RoadPoint(const cr::Transform& piece) {
  // With no parent, the road is taken to be at height 0 directly below the piece.
  return piece.parent() ? piece.parent()->position() : cr::Vector3(piece.position().x, 0, piece.position().z);
}

cr::Vector3 RoadUp(const cr::Transform& piece) {
  return piece.parent() ? piece.parent()->rotation() * cr::Vec3::up : cr::Vec3::up;
}

}  // namespace

const cr::BoxCollider* BarreraCarretera::Box() const {
  // Components are only ever added after the others, so the first box stays the first until it goes.
  if (const cr::BoxCollider* box = box_.Get()) return box;
  box_ = GetComponent<cr::BoxCollider>();
  return box_.Get();
}

cr::RoadHazard::Footprint BarreraCarretera::footprint() const {
  Footprint f;
  const cr::BoxCollider* box = Box();
  if (!box) return f;
  const cr::Transform& t = transform();
  const cr::Vector3 up = RoadUp(t);
  const cr::Vector3 centre = t.TransformPoint(box->center());
  // Drops the centre onto the road along its up direction: a centre 3 units above the road point
  // is moved down by 3.
  f.centre = centre - up * glm::dot(centre - RoadPoint(t), up);
  cr::Vector3 across = t.rotation() * cr::Vec3::right;
  across.y = 0;
  // A right axis that points almost straight up leaves no usable length once flattened, and
  // normalizing it would divide by nearly zero.
  f.across = glm::length(across) > 1e-4f ? glm::normalize(across) : cr::Vec3::right;
  const cr::Vector3 scale = t.lossyScale();
  // Scale may be negative on a mirrored piece, hence fabs: size 4 at scale -1.5 gives a half width
  // of 3.
  f.halfWidth = std::fabs(box->size().x * scale.x) * 0.5f;
  f.halfDepth = std::fabs(box->size().z * scale.z) * 0.5f;
  return f;
}

float BarreraCarretera::HeightAt(double clock) const { return HeightsAhead()(clock); }

cr::RoadHazard::HeightCurve BarreraCarretera::HeightsAhead() const {
  const cr::BoxCollider* box = Box();
  if (!box) return [](double) { return 0.f; };
  const cr::Transform& t = transform();
  // The piece only slides: its top keeps the same offset from its origin while it moves.
  const cr::Vector3 top = t.TransformPoint(box->center() + cr::Vector3(0, box->size().y * 0.5f, 0)) - t.position();
  const cr::Vector3 road = RoadPoint(t), up = RoadUp(t);
  const cr::Transform* holder = t.parent();
  // The curve keeps raw pointers to the barrier and its parent, so it must not outlive either. The
  // top offset and the road are fixed when the curve is made.
  return [this, holder, top, road, up](double clock) {
    const cr::Vector3 local = PositionAhead(clock);
    const cr::Vector3 origin = holder ? holder->TransformPoint(local) : local;
    return glm::dot(origin + top - road, up);
  };
}

namespace {

template <class T>
void RegisterVertical(cr::TypeRegistry& types, const char* name, bool movesFirstChild) {
  types.Register<T>(name)
      .template Field<float>("speed", &T::speed)
      .template Field<float>("startY", &T::startY)
      .template Field<float>("endY", &T::endY)
      .Check([movesFirstChild](const T& m, std::string& field) -> std::string {
        // An empty string means the check passed; the first problem found is the one reported.
        if (auto e = CheckShuttleSpeed(m.speed, field); !e.empty()) return e;
        if (auto e = CheckShuttleEnds({0, m.startY, 0}, {0, m.endY, 0}, "startY", "endY", field); !e.empty()) return e;
        if (movesFirstChild && m.transform().childCount() == 0)
          return "has no child: the elevator moves its first child, the platform";
        return "";
      });
}

}  // namespace

void RegisterAxisShuttles(cr::TypeRegistry& types) {
  types.Register<RampElevatedItems>("RampElevatedItems")
      .Field<float>("speed", &RampElevatedItems::speed)
      .CR_FIELD(startX)
      .CR_FIELD(endX)
      .Check([](const RampElevatedItems& m, std::string& field) -> std::string {
        if (auto e = CheckShuttleSpeed(m.speed, field); !e.empty()) return e;
        return CheckShuttleEnds({m.startX, 0, 0}, {m.endX, 0, 0}, "startX", "endX", field);
      });
  RegisterVertical<AscensorScript>(types, "AscensorScript", true);
  RegisterVertical<BarreraCarretera>(types, "BarreraCarretera", false);
  RegisterVertical<ContainerScript>(types, "ContainerScript", false);
}
