#pragma once
// On the race canvas, in a time trial only: records the player's run (pose at a fixed rate of race time, the
// race time at each checkpoint and at the finish) and keeps it as the circuit's ghost once its best time is
// saved; shows the last best run as a see-through car that passes through everything, from the clock's start;
// and at each checkpoint shows the split against the ghost's, then lists the splits on the result panel. In the
// other modes it does nothing at all.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"
#include "game/race/ghost_run.h"
#include "game/race/split_times.h"

namespace cr {
class GameObject;
class GameServices;
class Text;
class TypeRegistry;
}  // namespace cr

class UIController;

class TimeTrialGhost : public cr::Behaviour {
 public:
  // Scene data.
  cr::Ref<cr::GameObject> splitPanel;  // the HUD's split label, shown for `splitSeconds` at each checkpoint
  cr::Ref<cr::Text> splitText;
  cr::Ref<cr::GameObject> splitsPanel;          // the result panel's list of splits
  std::vector<cr::Ref<cr::Text>> splitLines;  // one per checkpoint, then the finish
  float splitSeconds = 3;
  cr::Color ghostColor{0.55f, 0.85f, 1.f, 0.4f};

  // The ghost car is shown (the player's setting; the splits stay either way).
  static bool ShowGhostSetting(cr::GameServices& services);

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  // For the driver and the tests.
  bool timeTrial() const { return timeTrial_; }
  const std::optional<GhostRun>& ghost() const { return ghost_; }
  const GhostRun& recording() const { return run_; }
  const std::vector<Split>& splits() const { return splits_; }
  cr::GameObject* ghostCar() const { return car_.Get(); }
  bool kept() const { return kept_; }  // this run became the circuit's ghost
  const std::filesystem::path& file() const { return file_; }

 private:
  void FindCheckpoints();
  void BuildCar(cr::GameObject& model);
  GhostPose PlayerPose() const;
  void CheckCheckpoints(float clock);
  void Passed(float clock);
  void Finish(float clock);
  void ShowSplit(const Split& split);
  void FillList();
  void KeepIfRecord();

  bool timeTrial_ = false;
  cr::Ref<UIController> ui_;
  cr::Ref<cr::GameObject> vehicle_;
  cr::Ref<cr::GameObject> car_;
  std::vector<cr::Ref<cr::GameObject>> checkpoints_;  // in driving order, the finish line left out
  std::vector<bool> wasActive_;
  std::filesystem::path file_;
  std::string recordAtStart_;
  std::optional<GhostRun> ghost_;
  GhostRun run_;
  std::vector<Split> splits_;
  float lastClock_ = 0;  // the clock at the previous fixed step: the race time of the pose a step starts from
  bool finished_ = false;
  bool kept_ = false;
  bool replaying_ = false;  // the ghost came from a replay, which writes no file
  double hideSplitAt_ = -1;
};

void RegisterTimeTrialGhost(cr::TypeRegistry& types);
