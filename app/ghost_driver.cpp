/*
 * Turns the state of the active scene's time trial into an ordered JSON object for the driver's
 * dump. RegisterGhostDriver gives the runner a callback, and each call of it runs DumpGhost
 * afresh, which finds the TimeTrialGhost in the active scene and reads its ghost, recording,
 * splits and labels. Absent parts are written as null instead of being left out, so the top-level
 * keys are the same in every time trial.
 */
#include "app/driver_commands.h"

#include "engine/driver/script_runner.h"
#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/race/time_trial_ghost.h"

namespace app {

namespace {

nlohmann::ordered_json Vec(const cr::Vector3& v) { return {v.x, v.y, v.z}; }

// Returns null, not an empty object, when there is no active scene, no TimeTrialGhost in it, or
// the race is not a time trial.
nlohmann::ordered_json DumpGhost(cr::Runtime& runtime) {
  nlohmann::ordered_json j = nullptr;
  cr::Scene* scene = runtime.activeScene();
  const TimeTrialGhost* tt = scene ? scene->FindObjectOfType<TimeTrialGhost>() : nullptr;
  if (!tt || !tt->timeTrial()) return j;
  j = nlohmann::ordered_json::object();
  if (const auto& ghost = tt->ghost()) {
    j["loaded"] = {{"bestTime", ghost->bestTime},
                   {"vehicle", ghost->vehicle},
                   {"samples", ghost->samples.size()},
                   {"checkpoints", ghost->checkpoints},
                   {"finishTime", ghost->finishTime}};
  } else {
    j["loaded"] = nullptr;
  }
  const cr::GameObject* car = tt->ghostCar();
  j["car"] = car ? nlohmann::ordered_json{{"shown", car->activeInHierarchy()},
                                          {"position", Vec(car->transform().position())}}
                 : nlohmann::ordered_json(nullptr);
  j["recorded"] = {{"samples", tt->recording().samples.size()}, {"checkpoints", tt->recording().checkpoints}};
  nlohmann::ordered_json splits = nlohmann::ordered_json::array();
  for (const Split& s : tt->splits()) {
    nlohmann::ordered_json row = {{"time", s.time}};
    row["ghost"] = s.ghostTime ? nlohmann::ordered_json(*s.ghostTime) : nlohmann::ordered_json(nullptr);
    row["delta"] = s.DeltaText();
    splits.push_back(std::move(row));
  }
  j["splits"] = std::move(splits);
  const cr::Text* label = tt->splitText.Get();
  // A hidden label gives null, whatever text it still holds.
  j["label"] = label && label->gameObject().activeInHierarchy() ? nlohmann::ordered_json(label->text)
                                                                 : nlohmann::ordered_json(nullptr);
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  // Hidden and empty lines are left out, so a position in this list need not match one in
  // splitLines.
  for (const auto& line : tt->splitLines)
    if (const cr::Text* t = line.Get(); t && t->gameObject().activeInHierarchy() && !t->text.empty())
      lines.push_back(t->text);
  j["list"] = std::move(lines);
  j["kept"] = tt->kept();
  j["file"] = tt->file().string();
  return j;
}

}  // namespace

void RegisterGhostDriver(cr::ScriptRunner& driver) {
  // The callback keeps a reference to the runtime, so the runtime must outlive the driver.
  driver.AddDumpSection("ghost", [&rt = driver.runtime()] { return DumpGhost(rt); });
}

}  // namespace app
