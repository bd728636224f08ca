#include "game/race/road_rescue.h"

#include <cmath>
#include <optional>

#include "engine/ai/waypoint_driver.h"
#include "engine/game_services.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "engine/road/circuit.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/race/movimiento_coche_ia.h"
#include "game/race/ui_controller.h"
#include "game/state/global_vars.h"
#include "game/vehicle/game_controller.h"

namespace {

void SetActivePose(cr::GameObject& car, const cr::Vector3& at, const cr::Vector3& facing) {
  car.transform().SetPosition(at);
  car.transform().SetRotation(cr::LookRotation(facing));
  if (auto* body = car.GetComponent<cr::Rigidbody>()) {
    body->SetVelocity(cr::Vector3(0));
    body->SetAngularVelocity(cr::Vector3(0));
  }
}

bool Shown(const cr::Ref<cr::GameObject>& panel) {
  const cr::GameObject* o = panel.Get();
  return o && o->activeInHierarchy();
}

}  // namespace

void RoadRescue::Awake() {
  if (cr::GameObject* canvas = scene().FindPath("Canvas")) uiController.Reset(canvas->GetComponent<UIController>());
}

bool RoadRescue::RaceOn() const {
  const UIController* ui = uiController.Get();
  return ui && ui->comienzo && !UIController::terminado && !ui->pausa && !Shown(ui->GameOverMenu) &&
         !Shown(ui->SuccessMenu);
}

const cr::Circuit* RoadRescue::ActiveCircuit() const {
  const cr::GameObject* root = circuitObject_.Get();
  return root ? root->GetComponent<cr::Circuit>() : nullptr;
}

bool RoadRescue::Prepare() {
  if (prepared_) return true;
  UIController* ui = uiController.Get();
  const int c = GlobalVars::circuito;
  if (!ui || c < 0 || c >= static_cast<int>(ui->circuitos.size())) return false;
  cr::GameObject* root = ui->circuitos[static_cast<size_t>(c)].Get();
  const cr::Circuit* circuit = root ? root->GetComponent<cr::Circuit>() : nullptr;
  cr::GameObject* waypoints = root ? root->Find("Waypoints") : nullptr;
  if (!circuit || !circuit->line() || !waypoints) return false;
  line_ = cr::RacingLine(cr::WaypointPositions(*waypoints));
  if (!line_.valid()) return false;
  circuitObject_ = cr::Ref<cr::GameObject>(root);
  land_ = cr::Ref<cr::GameObject>(root->Find("Ground"));

  cr::GameObject* holder = scene().Find("gamecontroller");
  const GameController* gc = holder ? holder->GetComponent<GameController>() : nullptr;
  // Until a racer is first seen on the road, its last place there is where it stands now: its start slot.
  auto add = [this](cr::GameObject& car, int id) {
    racers_.push_back({cr::Ref<cr::GameObject>(&car), id, car.transform().position()});
  };
  if (cr::GameObject* player = gc ? gc->chosen() : nullptr) add(*player, 0);
  for (const auto& ref : circuit->opponents) {
    cr::GameObject* car = ref.Get();
    const auto* ai = car ? car->GetComponent<movimientoCocheIA>() : nullptr;
    if (ai) add(*car, ai->cochenumero);
  }
  prepared_ = true;
  return true;
}

void RoadRescue::FixedUpdate() {
  if (!Prepare()) return;
  // Looked up once a step, not once a racer: this runs every physics step of every race.
  const cr::Circuit* circuit = ActiveCircuit();
  const UIController* ui = uiController.Get();
  if (!circuit || !ui) return;
  const Ground ground{*circuit, circuitObject_.Get()->transform(), scene().Service<cr::Physics>(), land_.Get(), *ui};
  const bool on = RaceOn();
  const float dt = services().time.deltaTime;
  const RaceOrder& order = ui->raceOrder();
  ++steps_;
  for (Racer& r : racers_) {
    const cr::GameObject* car = r.car.Get();
    if (!car || !car->activeInHierarchy() || order.finished(r.id)) continue;
    Watch(r, ground, dt, on);
  }
}

void RoadRescue::Update() { fade_.Advance(services().time.unscaledDeltaTime); }

void RoadRescue::Watch(Racer& racer, const Ground& ground, float dt, bool rescue) {
  cr::GameObject& car = *racer.car.Get();
  const cr::Vector3 p = car.transform().position();
  const cr::Transform& frame = ground.frame;
  // The race order has read most racers this step already, where they still stand.
  const std::optional<float> read = ground.ui.AlongIfAt(racer.id, p);
  const cr::road::RoadSample local = ground.circuit.line()->At(read ? *read : ground.circuit.DistanceAlong(p));
  const cr::Vector3 road = frame.position() + frame.rotation() * local.position;
  const cr::Vector3 right = frame.rotation() * local.right;

  const float halfWidth = local.width * 0.5f;
  const cr::Vector3 off = p - road;
  const float across = std::fabs(glm::dot(off, right));
  const bool inBand = across < halfWidth && std::fabs(off.y) < kRoadBand;
  const bool fallen = road.y - p.y > kFallDepth;
  // A racer the last ray found on the road, and still within its width and height, goes without a ray on
  // the steps between: the ray is the dearest part of the watch. Its last place on the road and the time in
  // the air then lag by one step at most (see rayEvery).
  if (racer.onRoad && inBand && rayEvery > 1 &&
      (steps_ + static_cast<uint64_t>(racer.id)) % static_cast<uint64_t>(rayEvery) != 0) {
    racer.across = across;
    if (rescue && fallen) Rescue(racer);
    return;
  }
  const auto under = ground.physics.RaycastGround(p + cr::Vec3::up * 0.5f, cr::Vec3::down, kSupportReach + 0.5f);
  // The time in the air runs only while the race does.
  racer.airborne = under || !rescue ? 0.f : racer.airborne + dt;
  racer.onRoad = under && inBand;
  if (racer.onRoad) racer.lastOnRoad = p;
  // On the land, and not on its way back to the road.
  const bool onLand = under && ground.land && &under->collider->gameObject() == ground.land;
  const bool closing = dt > 0 && (racer.across - across) / dt > kClosing;
  if (!onLand || !rescue)
    racer.stranded = 0;
  else if (!closing)
    racer.stranded += dt;
  racer.across = across;
  if (rescue && (fallen || racer.airborne > kAirborneSeconds || racer.stranded > kStrandedSeconds)) Rescue(racer);
}

void RoadRescue::Rescue(Racer& racer) {
  cr::GameObject& car = *racer.car.Get();
  // Behind the last place on the road along the racing line, further back while another racer holds it.
  float at = line_.Project(racer.lastOnRoad).distance - kBehind;
  for (int tries = 0; tries < 8; ++tries) {
    const cr::Vector3 spot = line_.PositionAt(at);
    bool clear = true;
    for (const Racer& other : racers_) {
      const cr::GameObject* o = other.car.Get();
      if (&other == &racer || !o || !o->activeInHierarchy()) continue;
      clear = clear && glm::distance(o->transform().position(), spot) > kClearance;
    }
    if (clear) break;
    at -= 6;
  }
  cr::Vector3 spot = line_.PositionAt(at);
  if (auto hit = scene().Service<cr::Physics>().RaycastGround(spot + cr::Vec3::up * 4.f, cr::Vec3::down, 10))
    spot = hit->point;
  SetActivePose(car, spot + cr::Vec3::up * 0.4f, line_.DirectionAt(at));
  racer.airborne = 0;
  racer.stranded = 0;
  racer.onRoad = false;  // a ray at the next step
  racer.lastOnRoad = spot;
  ++rescues_;
  if (racer.id == 0 && services().drawsFrames()) fade_.Start(scene());
}

void RegisterRoadRescue(cr::TypeRegistry& types) { types.Register<RoadRescue>("RoadRescue"); }
