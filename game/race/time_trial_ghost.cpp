#include "game/race/time_trial_ghost.h"

#include <cmath>

#include "engine/reflect/type_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/procedural/procedural_mesh.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/race/ghost_store.h"
#include "game/race/race_text.h"
#include "game/race/replayed_ghost.h"
#include "game/race/track_triggers.h"
#include "game/race/ui_controller.h"
#include "game/state/best_time.h"
#include "game/state/global_vars.h"
#include "game/state/save_keys.h"
#include "game/vehicle/game_controller.h"

using namespace cr;

namespace {

// Half an hour of samples; a longer run is still timed but no longer recorded.
constexpr size_t kMaxSamples = static_cast<size_t>(30 * 60 / GhostRun::kSampleStep);
// Float clocks add 0.02 at a time; a sample due at 1.04 s may read 1.0399998.
constexpr float kClockSlack = 1e-4f;

void SetActive(const Ref<GameObject>& object, bool value) {
  if (GameObject* o = object.Get()) o->SetActive(value);
}

// The mesh an object draws with: its procedural shape (built now for a vehicle that never woke) or its own.
MeshPtr ModelMesh(GameObject& o) {
  if (auto* shape = o.GetComponent<ProceduralMesh>()) {
    if (shape->mesh()) return shape->mesh();
    std::string why;
    return shape->Build(why);
  }
  if (auto* renderer = o.GetComponent<MeshRenderer>()) return renderer->mesh;
  return nullptr;
}

// Mirrors `source`'s children under `target`: the same local poses, a see-through copy of every mesh, nothing
// else (no collider, body, camera, shadow or behaviour).
void CopyModel(Scene& scene, const GameObject& source, Transform& target, const Color& tint) {
  for (const auto& child : source.children()) {
    GameObject& copy = scene.CreateObject(child->name, &target);
    const Transform& from = child->transform();
    copy.transform().SetLocalPosition(from.localPosition());
    copy.transform().SetLocalRotation(from.localRotation());
    copy.transform().SetLocalScale(from.localScale());
    if (MeshPtr mesh = ModelMesh(*child)) {
      MeshRenderer& renderer = copy.AddComponent<MeshRenderer>();
      renderer.mesh = std::move(mesh);
      renderer.material = SeeThroughMaterial(tint);
    }
    CopyModel(scene, *child, copy.transform(), tint);
    copy.SetActive(child->activeSelf());
  }
}

}  // namespace

bool TimeTrialGhost::ShowGhostSetting(GameServices& services) { return services.settings.ghost; }

void TimeTrialGhost::Start() {
  GameServices& rt = services();
  timeTrial_ = rt.prefs().GetInt(keys::kModo, keys::kModoDefault) == keys::kModeTimeTrial;
  SetActive(splitPanel, false);
  SetActive(splitsPanel, false);
  if (!timeTrial_) return;
  ui_ = gameObject().GetComponent<UIController>();
  if (!ui_) ui_ = scene().FindObjectOfType<UIController>();
  GameController* garage = scene().FindObjectOfType<GameController>();
  if (garage) vehicle_ = garage->chosen();
  run_.circuit = GlobalVars::circuito;
  run_.vehicle = GlobalVars::buggyElegido;
  run_.accelLevel = rt.prefs().GetInt(keys::VehicleAccelKey(run_.vehicle), keys::kUpgradeLevelDefault);
  run_.speedLevel = rt.prefs().GetInt(keys::VehicleSpeedKey(run_.vehicle), keys::kUpgradeLevelDefault);
  FindCheckpoints();

  LoadedGhost loaded;
  if (const ReplayedGhost* replayed = rt.Provided<ReplayedGhost>()) {
    replaying_ = true;
    file_ = replayed->file;
    loaded.run = replayed->run;
  } else {
    file_ = GhostPath(rt.prefs().Path(), run_.circuit);
    loaded = LoadGhost(file_, run_.circuit, rt.log);
  }
  // A ghost whose time is not the saved record is another run's (the record was beaten, or never saved): not shown.
  const std::string record = rt.prefs().GetString(keys::CircuitTimeKey(run_.circuit), keys::kNoBestTime);
  recordAtStart_ = record;
  if (loaded.run && loaded.run->bestTime == record && !IsNoRecord(record)) ghost_ = std::move(loaded.run);
  if (!ghost_ || !ShowGhostSetting(rt) || !garage) return;

  const std::vector<Ref<GameObject>>& models = garage->coches;
  const int index = GameController::ChosenIndex(ghost_->vehicle, static_cast<int>(models.size()));
  GameObject* model = index < static_cast<int>(models.size()) ? models[static_cast<size_t>(index)].Get() : nullptr;
  if (model) BuildCar(*model);
}

void TimeTrialGhost::FindCheckpoints() {
  UIController* ui = ui_.Get();
  if (!ui || GlobalVars::circuito < 0 || GlobalVars::circuito >= static_cast<int>(ui->circuitos.size())) return;
  GameObject* circuit = ui->circuitos[static_cast<size_t>(GlobalVars::circuito)].Get();
  // The chain's triggers share a parent with the finish line; each checkpoint retires itself when passed.
  GameObject* finish = nullptr;
  if (circuit)
    scene().ForEachObject([&](GameObject& o) {
      if (finish || o.name != "Meta") return;
      for (GameObject* p = o.parent(); p; p = p->parent())
        if (p == circuit) finish = &o;
    });
  if (!finish || !finish->parent()) return;
  for (const auto& child : finish->parent()->children()) {
    if (NameContains(child->name, triggers::kFinishWord)) continue;
    checkpoints_.emplace_back(child.get());
    wasActive_.push_back(child->activeSelf());
  }
}

void TimeTrialGhost::BuildCar(GameObject& model) {
  GameObject& car = scene().CreateObject("GhostCar");
  car.transform().SetLocalScale(model.transform().lossyScale());
  CopyModel(scene(), model, car.transform(), ghostColor);
  car_ = &car;
  if (const auto pose = ghost_->PoseAt(0)) {
    car.transform().SetPosition(pose->position);
    car.transform().SetRotation(pose->rotation);
  }
}

GhostPose TimeTrialGhost::PlayerPose() const {
  GhostPose p;
  if (const GameObject* v = vehicle_.Get()) {
    p.position = v->transform().position();
    p.rotation = v->transform().rotation();
  }
  return p;
}

void TimeTrialGhost::FixedUpdate() {
  UIController* ui = ui_.Get();
  if (!timeTrial_ || !ui || finished_) return;
  // The clock runs before this on the same object: the pose now is the one the clock read at the last step.
  const float poseTime = lastClock_;
  lastClock_ = ui->guiTime;
  CheckCheckpoints(poseTime);
  if (!vehicle_) return;
  const GhostPose pose = PlayerPose();
  if (poseTime <= 0) {
    run_.samples.assign(1, pose);  // on the grid until the clock starts
    return;
  }
  while (run_.samples.size() < kMaxSamples &&
         poseTime + kClockSlack >= static_cast<float>(run_.samples.size()) * run_.sampleStep)
    run_.samples.push_back(pose);
}

void TimeTrialGhost::CheckCheckpoints(float clock) {
  for (size_t i = 0; i < checkpoints_.size(); ++i) {
    const GameObject* c = checkpoints_[i].Get();
    const bool active = c && c->activeSelf();
    if (wasActive_[i] && !active && splits_.size() == i) Passed(clock);
    wasActive_[i] = active;
  }
}

void TimeTrialGhost::Passed(float clock) {
  Split split;
  split.time = clock;
  const size_t i = splits_.size();
  if (ghost_ && i < ghost_->checkpoints.size()) split.ghostTime = ghost_->checkpoints[i];
  splits_.push_back(split);
  run_.checkpoints.push_back(clock);
  ShowSplit(split);
}

void TimeTrialGhost::Update() {
  UIController* ui = ui_.Get();
  if (!timeTrial_ || !ui) return;
  GameServices& rt = services();
  if (!finished_) {
    CheckCheckpoints(ui->guiTime);
    if (ui->dineroAumentado) Finish(ui->guiTime);
  }
  if (GameObject* car = car_.Get()) {
    const auto pose = ghost_->PoseAt(ui->guiTime);
    car->SetActive(pose.has_value());
    if (pose) {
      car->transform().SetPosition(pose->position);
      car->transform().SetRotation(pose->rotation);
    }
  }
  if (hideSplitAt_ >= 0 && rt.time.time >= hideSplitAt_) {
    hideSplitAt_ = -1;
    SetActive(splitPanel, false);
  }
}

void TimeTrialGhost::Finish(float clock) {
  finished_ = true;
  run_.finishTime = clock;
  if (vehicle_ && run_.samples.size() < kMaxSamples) run_.samples.push_back(PlayerPose());
  FillList();
  KeepIfRecord();
}

void TimeTrialGhost::ShowSplit(const Split& split) {
  Text* label = splitText.Get();
  if (!label) return;
  if (split.ghostTime) {
    label->text = split.DeltaText();
    label->color = split.DeltaColor();
  } else {
    label->text = FormatSplitTime(split.time);
    label->color = {1, 1, 1, 1};
  }
  SetActive(splitPanel, true);
  hideSplitAt_ = services().time.time + splitSeconds;
}

void TimeTrialGhost::FillList() {
  SetActive(splitPanel, false);
  hideSplitAt_ = -1;
  Split finish;
  finish.time = run_.finishTime;
  if (ghost_) finish.ghostTime = ghost_->finishTime;
  // The checkpoints in order, then the finish; lines left over stay empty.
  for (size_t i = 0; i < splitLines.size(); ++i) {
    Text* line = splitLines[i].Get();
    if (!line) continue;
    if (i > splits_.size()) {
      line->text.clear();
      continue;
    }
    const bool atFinish = i == splits_.size();
    const Split& s = atFinish ? finish : splits_[i];
    const std::string name = atFinish ? std::string("FINISH") : std::to_string(i + 1);
    // The finish's longer name takes single spaces, so its line fits the panel as the numbered ones do.
    const std::string gap = atFinish ? " " : "   ";
    line->text = name + gap + FormatSplitTime(s.time) + (s.ghostTime ? gap + s.DeltaText() : "");
    line->color = s.ghostTime ? s.DeltaColor() : Color{1, 1, 1, 1};
  }
  SetActive(splitsPanel, true);
}

void TimeTrialGhost::KeepIfRecord() {
  SaveStore& prefs = services().prefs();
  const std::string record = prefs.GetString(keys::CircuitTimeKey(run_.circuit), keys::kNoBestTime);
  // Only the run that set the record (a tie keeps the older run), and only once that record is on the disk.
  if (record == recordAtStart_ || record != FormatBestTime(run_.finishTime) || prefs.HasPendingWrites() ||
      run_.samples.empty())
    return;
  run_.bestTime = record;
  // A replay keeps it as its save: in memory, as the recorded race kept it on the disk.
  kept_ = replaying_ || SaveGhost(file_, run_, services().log);
}

void RegisterTimeTrialGhost(TypeRegistry& types) {
  types.Register<TimeTrialGhost>("TimeTrialGhost")
      .CR_FIELD(splitPanel)
      .CR_FIELD(splitText)
      .CR_FIELD(splitsPanel)
      .CR_FIELD(splitLines)
      .CR_FIELD(splitSeconds)
      .CR_FIELD(ghostColor);
}
