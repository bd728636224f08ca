#include "engine/road/circuit.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <optional>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/reflect/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural/shapes.h"
#include "engine/road/circuit_data.h"
#include "engine/road/ground.h"
#include "engine/road/nearest_sample.h"
#include "engine/road/racing_points.h"
#include "engine/road/road_meshes.h"
#include "engine/road/scenery.h"
#include "engine/scene/game_object.h"
#include "engine/scene/presentation.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace cr {

namespace {

using road::CentreLine;
using road::CircuitData;
using road::NearestSample;
using road::RoadSample;

template <class T>
T& Add(GameObject& obj) {
  const TypeInfo* type = obj.scene()->context().types.Of<T>();
  return static_cast<T&>(obj.AddComponent(std::make_unique<T>(), type));
}

GameObject& Child(GameObject& parent, const std::string& name) {
  GameObject& obj = parent.scene()->CreateObject(name, &parent.transform());
  obj.layer = parent.layer;
  return obj;
}

void Place(GameObject& obj, const Vector3& position, const Quaternion& rotation) {
  obj.transform().SetLocalPosition(position);
  obj.transform().SetLocalRotation(rotation);
}

// An object that will draw a mesh, and collide with one when `friction` is given; the meshes come at Start.
void Drawn(GameObject& parent, const std::string& name, std::optional<float> friction = std::nullopt) {
  GameObject& obj = Child(parent, name);
  Add<MeshRenderer>(obj);
  if (friction) Add<MeshCollider>(obj).SetFriction(*friction);
}

void Fill(GameObject& root, const std::string& name, Mesh drawn, std::optional<Mesh> collided = std::nullopt) {
  GameObject* obj = root.Find(name);
  if (!obj) return;
  if (auto* r = obj->GetComponent<MeshRenderer>()) r->mesh = std::make_shared<Mesh>(std::move(drawn));
  if (auto* c = obj->GetComponent<MeshCollider>(); c && collided)
    c->SetMesh(std::make_shared<Mesh>(std::move(*collided)));
}

std::vector<Vector2> DefaultSlots() {
  // Two by two from 8 m behind the line, the left column a little ahead.
  return {{8, -3}, {12, 3}, {16, -3}, {20, 3}, {24, -3}};
}

// "" when the data has every trigger in `needs`, else the one-line error naming the first it lacks.
std::string MissingTrigger(const CircuitData& data, const std::vector<std::string>& needs) {
  for (const std::string& need : needs) {
    const bool found = std::any_of(data.triggers.begin(), data.triggers.end(),
                                   [&](const road::TriggerSpec& t) { return t.group + "/" + t.name == need; });
    if (!found)
      return data.file + ": triggers: no trigger '" + need +
             "', which the scene's circuit needs (a race on it could not "
             "end without it)";
  }
  return "";
}

bool BuildTriggers(const CircuitData& data, const CentreLine& line, GameObject& root, std::string& error) {
  std::vector<std::pair<std::string, GameObject*>> groups;
  for (const auto& t : data.triggers) {
    float d = 0;
    if (!road::ResolvePlace(data, line, t.at, d, error)) return false;
    GameObject* group = nullptr;
    for (auto& [name, obj] : groups)
      if (name == t.group) group = obj;
    if (!group) {
      group = &Child(root, t.group);
      groups.push_back({t.group, group});
    }
    const RoadSample s = line.At(d);
    GameObject& obj = Child(*group, t.name);
    Place(obj, s.position + s.up * (t.height * 0.5f - 1.f), LookRotation(s.forward, s.up));
    auto& box = Add<BoxCollider>(obj);
    box.SetTrigger(true);
    box.SetSize({2 * (road::BarrierOffset(data, s) + data.barrierThickness), t.height, t.depth});
    obj.SetActive(t.active);
  }
  return true;
}

bool BuildGrid(const CircuitData& data, const CentreLine& line, GameObject& root, std::string& error) {
  float start = 0;
  if (!road::ResolvePlace(data, line, data.gridAt, start, error)) return false;
  const auto slots = data.gridSlots.empty() ? DefaultSlots() : data.gridSlots;
  GameObject& grid = Child(root, "Grid");
  for (size_t i = 0; i < slots.size(); ++i) {
    const RoadSample s = line.At(start - slots[i].x);
    if (std::fabs(slots[i].y) > s.width * 0.5f - 1) {
      char buf[160];
      std::snprintf(buf, sizeof buf, ": grid.slots[%zu]: %g m across is off the road (%g m wide there)", i,
                    static_cast<double>(slots[i].y), static_cast<double>(s.width));
      error = data.file + buf;
      return false;
    }
    GameObject& slot = Child(grid, "Slot" + std::to_string(i));
    Vector3 at = s.Across(slots[i].y);
    Place(slot, at, LookRotation(s.forward, s.up));
  }
  return true;
}

void BuildWaypoints(const CircuitData& data, const CentreLine& line, GameObject& root) {
  GameObject& parent = Child(root, "Waypoints");
  const auto points = road::RacingPoints(line, data.racingSpacing, data.racingMargin);
  char name[32];
  for (size_t i = 0; i < points.size(); ++i) {
    std::snprintf(name, sizeof name, "W%03zu", i);
    GameObject& w = Child(parent, name);
    w.transform().SetLocalPosition(points[i].position);
  }
}

// Whether the object and every parent are switched on, as the scene file left them.
bool OnInTheFile(const GameObject& obj) {
  for (const GameObject* o = &obj; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

}  // namespace

bool Circuit::CheckScenery(const CircuitData& data, const CentreLine& line, std::string& error) {
  return road::CheckScenery(data, line, context().Get<procedural::ShapeCatalogue>(),
                            scene().Service<road::ModelCounts>(), error);
}

std::string Circuit::Generate() {
  // The data's size is bounded when it is read; what is left is a machine short of memory, which gets a clear
  // message instead of an abort.
  try {
    return GenerateObjects();
  } catch (const std::bad_alloc&) {
    return "circuit '" + circuit + "': out of memory while building it";
  }
}

std::string Circuit::GenerateObjects() {
  std::string error;
  if (circuit.empty()) return "Circuit of '" + gameObject().name + "': field 'circuit': no circuit data named";
  auto text = context().assets.ReadText(circuit, error);
  if (!text) return error;
  CircuitData data;
  if (!road::ParseCircuit(*text, circuit, data, error)) return error;
  if (std::string missing = MissingTrigger(data, needs); !missing.empty()) return missing;
  auto line = std::make_shared<CentreLine>();
  // The layout and scenery checks are most of a circuit's load. A circuit the scene loads switched off may
  // never race (five of Level1's six do not), so it is checked when it first starts; one that is on is checked
  // now, and its faults stop the load.
  checked_ = OnInTheFile(gameObject());
  if (!road::BuildCentreLine(data, *line, error) || (checked_ && !road::CheckLayout(data, *line, error))) return error;
  for (const auto& [name, d] : data.marks) {
    float at = 0;
    if (!road::ResolvePlace(data, *line, {name, "marks." + name}, at, error)) return error;
  }

  if (checked_ && !CheckScenery(data, *line, error)) return error;

  // The objects exist from the load on; their meshes are made when the circuit first starts, so a circuit
  // that stays inactive costs only its data, triggers, waypoints and grid.
  GameObject& root = gameObject();
  Drawn(root, "road", 0.9f);
  Drawn(root, "Barriers", 0.05f);  // low friction: a car along a wall slides on instead of being caught
  Drawn(root, "Ground", 0.8f);
  // Far away (see kFarDistance) the land is drawn on an 18 m grid, sunk so it never rises over the road beside
  // it; the road and the walls on a 3 m one, the road keeping its edges.
  auto far = [&](const char* name, float cell, bool land) {
    auto* r = root.Find(name)->GetComponent<MeshRenderer>();
    r->farCell = cell;
    r->farLand = land;
  };
  far("Ground", 18, true);
  far("road", 3, true);
  far("Barriers", 3, false);
  if (data.waterLevel) Drawn(root, "Water");
  if (!data.scenery.empty()) {
    Drawn(root, "Scenery");
    // What a lower graphics setting thins out in the distance; far away, what is smaller than a cell goes.
    root.Find("Scenery")->GetComponent<MeshRenderer>()->detail = true;
    far("Scenery", 1.5f, false);
  }
  if (!BuildTriggers(data, *line, root, error)) return error;
  BuildWaypoints(data, *line, root);
  if (!BuildGrid(data, *line, root, error)) return error;
  line_ = std::move(line);
  std::vector<Vector3> positions;
  for (const RoadSample& sample : line_->samples) positions.push_back(sample.position);
  nearest_ = std::make_shared<NearestSample>();
  nearest_->Build(positions);
  data_ = std::make_shared<CircuitData>(std::move(data));
  return "";
}

void Circuit::MakeMeshes() {
  if (!data_ || !line_) return;
  const CircuitData& data = *data_;
  const CentreLine& line = *line_;
  GameObject& root = gameObject();
  // A run that shows nothing builds only what collides: the drawn meshes and the scenery stay empty.
  const bool drawn = DrawsFrames(context());
  Fill(root, "road", drawn ? road::RoadSurface(data, line) : Mesh{}, road::RoadCollider(data, line));
  Fill(root, "Barriers", drawn ? road::Barriers(data, line) : Mesh{}, road::BarrierCollider(data, line));
  const road::Ground ground(data, line);
  Fill(root, "Ground", drawn ? ground.Drawn() : Mesh{}, ground.Collider(data.width * 0.5f + data.verge + 25));
  if (data.waterLevel && drawn) Fill(root, "Water", ground.Water());
  if (!data.scenery.empty() && drawn) {
    Mesh scenery;
    std::string error;
    if (!road::BuildScenery(data, line, ground, context().Get<procedural::ShapeCatalogue>(), scenery, error))
      context().log.Error(error);
    Fill(root, "Scenery", std::move(scenery));
  }
  data_.reset();  // built once; the centre line stays for the queries
}

void Circuit::Start() {
  try {
    if (!checked_ && data_ && line_) {
      std::string error;
      if (!road::CheckLayout(*data_, *line_, error) || !CheckScenery(*data_, *line_, error)) {
        data_.reset();
        // Nothing is built, so its colliders are switched off rather than reported empty by the physics.
        for (const char* name : {"road", "Barriers", "Ground"})
          if (GameObject* obj = gameObject().Find(name))
            if (auto* collider = obj->GetComponent<MeshCollider>()) collider->SetEnabled(false);
        Fail(error);
        return;
      }
      checked_ = true;
    }
    MakeMeshes();
  } catch (const std::bad_alloc&) {
    data_.reset();
    Fail("circuit '" + circuit + "': out of memory while building its meshes");
    return;
  }
  for (auto& v : playerVehicles)
    if (GameObject* o = v.Get()) PlaceOnSlot(*o, 0);
  for (size_t i = 0; i < opponents.size(); ++i)
    if (GameObject* o = opponents[i].Get()) PlaceOnSlot(*o, static_cast<int>(i) + 1);
}

void Circuit::Fail(const std::string& message) {
  context().log.Error(message);
  // A race cannot run without its road: the program ends the way a failed scene load ends it.
  if (context().Get<SceneManager>().onLoadError) context().Get<SceneManager>().onLoadError(message);
}

bool Circuit::PlaceOnSlot(GameObject& vehicle, int slot) const {
  GameObject* s = gameObject().Find("Grid/Slot" + std::to_string(slot));
  if (!s) return false;
  Transform& t = vehicle.transform();
  const float height = Mathf::Clamp(t.position().y, 0, 3);
  t.SetPosition(s->transform().position() + s->transform().up() * height);
  t.SetRotation(s->transform().rotation());
  if (auto* body = vehicle.GetComponent<Rigidbody>()) {
    body->SetVelocity(Vec3::zero);
    body->SetAngularVelocity(Vec3::zero);
  }
  return true;
}

float Circuit::DistanceAlong(const Vector3& world) const {
  if (!line_ || !nearest_) return 0;
  const Vector3 local = glm::inverse(transform().rotation()) * (world - transform().position());
  const int nearest = nearest_->Find(local);
  return nearest < 0 ? 0.f : line_->samples[static_cast<size_t>(nearest)].distance;
}

}  // namespace cr
