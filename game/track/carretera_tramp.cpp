/*
 * Runs two independent trap slots that a car sets off by entering the section's trigger. Spawn
 * draws a lane and marks the slot as waiting, Place creates the trap once its start is clear of
 * cars, and Step, called for each slot every Update, retries waiting slots, moves the trap and
 * replaces it on arrival while canInstan holds. A slot is therefore idle, waiting or moving, and
 * `waiting` and `move` are not both set. Positions are in the section's local space, which is also
 * where cars are compared with a trap's start.
 */
#include "game/track/carretera_tramp.h"

#include <sstream>

#include "engine/physics/collider.h"
#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/instantiate.h"
#include "game/track/track_checks.h"

using namespace cr;

void CarreteraTramp::Awake() {
  canInstan = true;
  slot1_.move = slot1_.waiting = false;
  slot2_.move = slot2_.waiting = false;
}

void CarreteraTramp::OnTriggerEnter(Collider& other) {
  const std::string& name = other.gameObject().name;
  services().log.Info(name);
  if (name != kCarBottomCollider) return;
  // Must come before the spawns, since Place looks for cars in the list made here.
  FindCars();
  // A pair already running stays as it is: restarting it would take the traps from in front of the cars that
  // set it off and drop new ones on whoever is at the start line.
  if (!slot1_.move && !slot1_.waiting) instanciarTrampa();
  if (!slot2_.move && !slot2_.waiting) instanciarTrampa2(true);
}

void CarreteraTramp::instanciarTrampa() { Spawn(slot1_, startX); }

// With startX at -100 the first trap starts at -36, and its replacements start at -100.
void CarreteraTramp::instanciarTrampa2(bool first) { Spawn(slot2_, first ? startX + kSecondSlotHeadStart : startX); }

void CarreteraTramp::Spawn(Slot& slot, float fromX) {
  // Two templates, so the draw is 0 or 1 and always names one of them.
  slot.right = services().random.Range(0, 2) == 1;
  slot.fromX = fromX;
  if (GameObject* old = slot.trampaGenerada.Get()) scene().Destroy(*old);
  slot.trampaGenerada = nullptr;
  slot.move = false;
  // Set before Place, which clears it only when a lane is free; otherwise Step tries again.
  slot.waiting = true;
  slot.replacing = false;
  Place(slot);
}

void CarreteraTramp::Place(Slot& slot) {
  // The lane drawn, else the other one; with a car in both the trap waits for the next frame.
  if (CarAt(slot.right, slot.fromX)) {
    if (CarAt(!slot.right, slot.fromX)) return;
    slot.right = !slot.right;
  }
  slot.waiting = false;
  const GameObject* tmpl = (slot.right ? trampaDer : trampaIzq).Get();
  const float y = slot.right ? kRightTrapY : kLeftTrapY;
  slot.run.start = {slot.fromX, y, Zpos};
  slot.run.end = {endX, y, Zpos};
  // Without a template the slot ends up neither waiting nor moving, so the next car through can
  // start it again.
  if (!tmpl) return;

  GameObject& copy = Instantiate(*tmpl, scene(), transform().position(), tmpl->transform().rotation(), &transform());
  copy.transform().SetLocalPosition(slot.run.start);
  copy.SetActive(true);  // the templates may wait switched off in the scene
  slot.trampaGenerada = &copy;
  slot.move = true;
  slot.run.startTime = services().time.time;
  slot.run.journeyLength = glm::distance(slot.run.start, slot.run.end);
}

// Measures the solid boxes of a template and its descendants as one box in section space, relative
// to the template's origin. Triggers and other collider shapes are not counted.
CarreteraTramp::Footprint CarreteraTramp::FootprintOf(const GameObject& tmpl) const {
  Footprint f;
  const Transform& section = transform();
  const Vector3 origin = section.InverseTransformPoint(tmpl.transform().position());
  std::vector<const GameObject*> parts = {&tmpl};
  // The list grows while it is walked, which is why this uses an index: push_back can invalidate
  // iterators.
  for (size_t i = 0; i < parts.size(); ++i) {
    for (const auto& child : parts[i]->children()) parts.push_back(child.get());
    for (const Collider* c : parts[i]->GetComponents<Collider>()) {
      const auto* box = dynamic_cast<const BoxCollider*>(c);
      if (!box || box->isTrigger()) continue;
      for (int corner = 0; corner < 8; ++corner) {
        // The three bits of `corner` pick the signs of x, y and z; corner 5 gives (1, -1, 1).
        const Vector3 sign(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
        const Vector3 local = box->center() + sign * box->size() * 0.5f;
        const Vector3 p = section.InverseTransformPoint(parts[i]->transform().TransformPoint(local)) - origin;
        f.min = f.any ? glm::min(f.min, p) : p;
        f.max = f.any ? glm::max(f.max, p) : p;
        f.any = true;
      }
    }
  }
  return f;
}

void CarreteraTramp::FindCars() {
  cars_.clear();
  scene().ForEachObject([&](GameObject& o) {
    if (o.name == kCarBottomCollider) cars_.push_back(&o);
  });
}

// True when an active car's bottom collider lies within the lane's trap box at this start, widened
// by the clearances. Templates are measured on the first call only, so later changes to them go
// unnoticed.
bool CarreteraTramp::CarAt(bool right, float fromX) {
  if (!lanesKnown_) {
    for (int lane : {0, 1})
      if (const GameObject* tmpl = (lane ? trampaDer : trampaIzq).Get()) lanes_[lane] = FootprintOf(*tmpl);
    lanesKnown_ = true;
  }
  const Footprint& f = lanes_[right ? 1 : 0];
  // A lane without solid boxes has nothing to hit, so it always counts as clear.
  if (!f.any) return false;
  const float y = right ? kRightTrapY : kLeftTrapY;
  const Vector3 at(fromX, y, Zpos);
  // The runs go from startX toward endX: "behind" a trap is on the startX side.
  const bool towardMinusX = endX < startX;
  // For a run toward -x from 50 with a footprint from -1 to 1, the lane is held by cars between x
  // 46.5 and 61: 2.5 units ahead of the trap and 10 behind it.
  const float below = towardMinusX ? kClearAhead : kClearBehind, above = towardMinusX ? kClearBehind : kClearAhead;
  const Vector3 lo = at + f.min - Vector3(below, kClearHeight, kClearAcross);
  const Vector3 hi = at + f.max + Vector3(above, kClearHeight, kClearAcross);
  for (const auto& ref : cars_) {
    const GameObject* car = ref.Get();
    if (!car || !car->activeInHierarchy()) continue;
    const Vector3 p = transform().InverseTransformPoint(car->transform().position());
    if (p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z) return true;
  }
  return false;
}

void CarreteraTramp::Update() {
  Step(slot1_, false);
  Step(slot2_, true);
}

void CarreteraTramp::Step(Slot& slot, bool second) {
  // Only a waiting replacement is cancelled by the switch-off; a trap due from the trigger itself
  // is still placed.
  if (slot.waiting && slot.replacing && !canInstan) slot.waiting = false;
  if (slot.waiting) Place(slot);
  if (!slot.move) return;
  GameObject* trap = slot.trampaGenerada.Get();
  if (!trap) {  // destroyed by something else: the slot frees up
    slot.move = false;
    return;
  }
  const double clock = services().time.time;
  Transform& t = trap->transform();
  // The position comes from the clock and the start time, not from adding up frame steps, so
  // uneven frames do not build up error.
  t.SetLocalPosition(slot.run.PositionAt(clock, speed));
  if (!slot.run.ArrivedAt(clock, speed) && !CloseToEnd(t.localPosition(), slot.run.end)) return;
  slot.move = false;
  scene().Destroy(*trap);
  // Cleared so that Spawn does not find the old trap and destroy it a second time.
  slot.trampaGenerada = nullptr;
  if (!canInstan) return;
  if (second)
    instanciarTrampa2(false);
  else
    instanciarTrampa();
  // Has to follow the spawn, which resets this flag.
  slot.replacing = true;
}

GameObject* CarreteraTramp::trap(int slot) const { return (slot == 1 ? slot1_ : slot2_).trampaGenerada.Get(); }

bool CarreteraTramp::waiting(int slot) const { return (slot == 1 ? slot1_ : slot2_).waiting; }

namespace {

std::string CheckRun(float from, float to, const char* what, std::string& field) {
  if (from != to) return "";
  field = "endX";
  std::ostringstream s;
  s << "is the same as " << what << " (" << to << "): a trap would have no run";
  return s.str();
}

}  // namespace

void RegisterCarreteraTramp(TypeRegistry& types) {
  types.Register<CarreteraTramp>("CarreteraTramp")
      .CR_FIELD(trampaIzq)
      .CR_FIELD(trampaDer)
      .CR_FIELD(startX)
      .CR_FIELD(endX)
      .CR_FIELD(Zpos)
      .CR_FIELD(speed)
      .Check([](const CarreteraTramp& c, std::string& field) -> std::string {
        if (!c.trampaIzq || !c.trampaDer) {
          field = c.trampaIzq ? "trampaDer" : "trampaIzq";
          return "names no trap template: the section needs both its left and its right trap";
        }
        // Written as a negation so that a NaN speed is refused too.
        if (!(c.speed > 0)) {
          field = "speed";
          std::ostringstream s;
          s << "must be above 0 (it is " << c.speed << "): the traps would never arrive";
          return s.str();
        }
        if (auto e = CheckRun(c.startX, c.endX, "startX", field); !e.empty()) return e;
        // The second slot starts 64 further along, so startX -64 with endX 0 passes the check
        // above but fails here.
        if (auto e = CheckRun(c.startX + CarreteraTramp::kSecondSlotHeadStart, c.endX, "startX + 64", field);
            !e.empty())
          return e + " for the first trap of the second slot";
        return CheckTriggerVolume(c);
      });
}
