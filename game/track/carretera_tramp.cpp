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
  slot1_.move = false;
  slot2_.move = false;
}

void CarreteraTramp::OnTriggerEnter(Collider& other) {
  const std::string& name = other.gameObject().name;
  services().log.Info(name);
  if (name != kCarBottomCollider) return;
  instanciarTrampa();
  instanciarTrampa2(true);
}

void CarreteraTramp::instanciarTrampa() { Spawn(slot1_, startX); }

void CarreteraTramp::instanciarTrampa2(bool first) { Spawn(slot2_, first ? startX + kSecondSlotHeadStart : startX); }

void CarreteraTramp::Spawn(Slot& slot, float fromX) {
  // Two templates, so the draw is 0 or 1 and always names one of them.
  const bool right = services().random.Range(0, 2) == 1;
  const GameObject* tmpl = (right ? trampaDer : trampaIzq).Get();
  const float y = right ? kRightTrapY : kLeftTrapY;
  slot.run.start = {fromX, y, Zpos};
  slot.run.end = {endX, y, Zpos};

  // A new pair while one is running would leave the old traps standing on the road for ever; they go.
  if (GameObject* old = slot.trampaGenerada.Get()) scene().Destroy(*old);
  slot.trampaGenerada = nullptr;
  slot.move = false;
  if (!tmpl) return;

  GameObject& copy = Instantiate(*tmpl, scene(), transform().position(), tmpl->transform().rotation(), &transform());
  copy.transform().SetLocalPosition(slot.run.start);
  copy.SetActive(true);  // the templates may wait switched off in the scene
  slot.trampaGenerada = &copy;
  slot.move = true;
  slot.run.startTime = services().time.time;
  slot.run.journeyLength = glm::distance(slot.run.start, slot.run.end);
}

void CarreteraTramp::Update() {
  Step(slot1_, false);
  Step(slot2_, true);
}

void CarreteraTramp::Step(Slot& slot, bool second) {
  if (!slot.move) return;
  GameObject* trap = slot.trampaGenerada.Get();
  if (!trap) {  // destroyed by something else: the slot frees up
    slot.move = false;
    return;
  }
  const double clock = services().time.time;
  Transform& t = trap->transform();
  t.SetLocalPosition(slot.run.PositionAt(clock, speed));
  if (!slot.run.ArrivedAt(clock, speed) && !CloseToEnd(t.localPosition(), slot.run.end)) return;
  slot.move = false;
  scene().Destroy(*trap);
  slot.trampaGenerada = nullptr;
  if (!canInstan) return;
  if (second)
    instanciarTrampa2(false);
  else
    instanciarTrampa();
}

GameObject* CarreteraTramp::trap(int slot) const { return (slot == 1 ? slot1_ : slot2_).trampaGenerada.Get(); }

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
        if (!(c.speed > 0)) {
          field = "speed";
          std::ostringstream s;
          s << "must be above 0 (it is " << c.speed << "): the traps would never arrive";
          return s.str();
        }
        if (auto e = CheckRun(c.startX, c.endX, "startX", field); !e.empty()) return e;
        if (auto e = CheckRun(c.startX + CarreteraTramp::kSecondSlotHeadStart, c.endX, "startX + 64", field);
            !e.empty())
          return e + " for the first trap of the second slot";
        return CheckTriggerVolume(c);
      });
}
