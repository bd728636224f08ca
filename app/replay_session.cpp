#include "app/replay_session.h"

#include "engine/core/record_file.h"
#include "engine/core/text_file.h"
#include "engine/replay/content_hash.h"
#include "engine/replay/replay_player.h"
#include "engine/replay/replay_recorder.h"
#include "engine/runtime.h"
#include "engine/ui/event_system.h"
#include "game/race/race_replay.h"
#include "game/race/replay_badge.h"
#include "game/race/replay_camera.h"
#include "game/race/replay_controls.h"
#include "game/race/replayed_ghost.h"
#include "game/state/shared_globals.h"

namespace app {

namespace {

// Context entries of the program itself, beside the game's shared values.
constexpr char kAutopilot[] = "app.autopilot";
// In a time trial: the ghost file the race read, and the content hash of the ghost it raced against (kept beside
// the replay), if it raced one.
constexpr char kGhostFile[] = "app.ghostFile";
constexpr char kGhostHash[] = "app.ghost";
// The replay's own keys; the game never sees a device key while a replay plays.
constexpr cr::Key kSwitchCamera = cr::Key::C;
constexpr cr::Key kOrbit = cr::Key::O;
constexpr cr::Key kPause = cr::Key::P;

ReplayCamera* CameraOf(cr::Runtime& rt) {
  cr::Scene* scene = rt.activeScene();
  return scene ? scene->FindObjectOfType<ReplayCamera>() : nullptr;
}

}  // namespace

ReplaySession::ReplaySession(cr::Runtime& runtime) : rt_(runtime) {}

ReplaySession::~ReplaySession() { Keep(); }

std::filesystem::path ReplaySession::LastReplayPath(const std::filesystem::path& saveFile) {
  if (saveFile.empty()) return {};
  const std::filesystem::path folder = saveFile.has_parent_path() ? saveFile.parent_path() : ".";
  return folder / "replays" / "last.replay";
}

std::filesystem::path ReplaySession::GhostBeside(const std::filesystem::path& replayFile) {
  return std::filesystem::path(replayFile).replace_extension(".ghost");
}

std::string ReplaySession::GameVersion(const cr::Runtime& runtime) {
  const cr::ProductInfo& product = runtime.project.product;
  return product.id + " " + product.version;
}

void ReplaySession::Record(const std::filesystem::path& saveFile, std::function<bool()> autopilot) {
  keepAt_ = LastReplayPath(saveFile);
  if (keepAt_.empty()) return;
  recorder_ = std::make_unique<cr::ReplayRecorder>(rt_, GameVersion(rt_), ReplayAxes());
  rt_.scenes.onActivating = [this, autopilot = std::move(autopilot)](cr::Scene& scene, bool inFrame) {
    Keep();
    if (!RecordsReplay(scene.name())) return;
    auto context = SharedGlobalsText();
    context.emplace_back(kAutopilot, autopilot && autopilot() ? "1" : "0");
    NoteGhost(context);
    recorder_->Begin(scene, inFrame, std::move(context));
  };
  rt_.frameEndHooks.push_back([this] {
    if (recorder_) recorder_->EndFrame();
  });
}

void ReplaySession::NoteGhost(std::vector<std::pair<std::string, std::string>>& context) {
  ghost_.clear();
  const std::filesystem::path file = RaceGhostFile(rt_.prefs());
  if (file.empty()) return;
  context.emplace_back(kGhostFile, file.string());
  // Read now: a run that sets the record writes its own ghost over it at the finish.
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return;
  std::string why;
  std::optional<std::string> bytes = cr::ReadTextFile(file, why);
  // One the race cannot use (it sets it aside) is no ghost to the replay either.
  if (!bytes || !RaceGhostIn(*bytes, why)) return;
  ghost_ = std::move(*bytes);
  context.emplace_back(kGhostHash, cr::ContentHash(ghost_));
}

void ReplaySession::Keep() {
  if (!recorder_) return;
  std::optional<cr::ReplayData> data = recorder_->Finish();
  if (!data || data->frames.empty()) return;
  std::string why;
  // The ghost first: a replay is never on the disk without the ghost it names (a stale one fails its hash).
  const std::filesystem::path ghostAt = GhostBeside(keepAt_);
  std::error_code ec;
  if (ghost_.empty()) {
    std::filesystem::remove(ghostAt, ec);
  } else if (!cr::WriteFileAtomically(ghostAt, ghost_, why)) {
    rt_.log.Error("the ghost of the race's replay could not be kept: " + why);
  }
  ghost_.clear();
  if (cr::WriteFileAtomically(keepAt_, cr::EncodeReplay(*data), why))
    rt_.log.Info("replay of the race kept in " + keepAt_.string());
  else
    rt_.log.Error("replay could not be kept: " + why);
}

bool ReplaySession::Play(const std::filesystem::path& file, bool& autopilot, std::string& error) {
  std::string why;
  const std::optional<std::string> bytes = cr::ReadTextFile(file, why);
  if (!bytes) return error = file.string() + ": " + why, false;
  cr::DecodedReplay decoded = cr::DecodeReplay(*bytes, GameVersion(rt_));
  if (!decoded.replay) {
    error = file.string() + ": cannot play it: " + decoded.error;
    if (decoded.damaged) {
      if (auto aside = cr::SetFileAside(file, why))
        error += "; moved it to " + aside->string();
      else
        error += "; it could not be moved aside (" + why + ")";
    }
    return false;
  }
  cr::ReplayData replay = std::move(*decoded.replay);
  std::vector<std::pair<std::string, std::string>> shared;
  autopilot = false;
  std::optional<std::string> ghostFile, ghostHash;
  for (auto& [name, value] : replay.context) {
    if (name == kAutopilot)
      autopilot = value == "1";
    else if (name == kGhostFile)
      ghostFile = value;
    else if (name == kGhostHash)
      ghostHash = value;
    else
      shared.emplace_back(name, value);
  }
  if (!RestoreSharedGlobals(shared, why)) return error = file.string() + ": cannot play it: " + why, false;
  if (ghostFile) {
    replayedGhost_ = std::make_unique<ReplayedGhost>();
    replayedGhost_->file = *ghostFile;
    if (ghostHash) replayedGhost_->run = GhostOf(file, *ghostHash);
    rt_.context.Provide(*replayedGhost_);
  }

  player_ = std::make_unique<cr::ReplayPlayer>(rt_, std::move(replay));
  player_->onDeviceKey = [this](cr::Key key, bool down) { DeviceKey(static_cast<int>(key), down); };
  player_->onDevicePointer = [this](cr::PointerPhase phase, int id, cr::Vector2 at) { DevicePointer(phase, id, at); };
  if (!player_->Start(why)) return error = file.string() + ": cannot play it: " + why, false;
  rt_.frameEndHooks.push_back([this] {
    player_->EndFrame();
    // "REPLAY" while it plays; once it has ended the game runs on live and the badge goes.
    if (cr::Scene* scene = rt_.activeScene()) ShowReplayBadge(*scene, player_->playing(), paused_);
  });
  pacer_.length = [this](double live) { return player_->BeginFrame(live); };
  pacer_.ended = [this] { return !player_->playing(); };
  pacer_.held = [this] { return paused_ && player_->playing(); };
  return true;
}

std::optional<GhostRun> ReplaySession::GhostOf(const std::filesystem::path& replayFile, const std::string& hash) {
  // Without it the race plays the same (a ghost touches nothing) but shows no ghost car and no splits against it.
  const std::filesystem::path file = GhostBeside(replayFile);
  const std::string without = "; playing the replay without it";
  std::string why;
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) {
    rt_.log.Warning("replay: the ghost its race raced against is missing (" + file.string() + ")" + without);
    return std::nullopt;
  }
  std::optional<std::string> bytes = cr::ReadTextFile(file, why);
  if (!bytes) {
    rt_.log.Warning("replay: the ghost " + file.string() + " could not be read (" + why + ")" + without);
    return std::nullopt;
  }
  if (cr::ContentHash(*bytes) != hash) {
    bool damaged = false;
    RaceGhostIn(*bytes, why, &damaged);
    std::string aside;
    if (damaged)
      if (auto moved = cr::SetFileAside(file, why)) aside = "; moved it to " + moved->string();
    rt_.log.Warning("replay: " + file.string() + " is not the ghost its race raced against (" +
                    (damaged ? "it is damaged" : "another run") + aside + ")" + without);
    return std::nullopt;
  }
  std::optional<GhostRun> run = RaceGhostIn(*bytes, why);
  if (!run) rt_.log.Warning("replay: the ghost " + file.string() + " does not read (" + why + ")" + without);
  return run;
}

ReplayCamera* ReplaySession::Camera() {
  if (ReplayCamera* camera = CameraOf(rt_)) return camera;
  // Made at the first camera key, so a replay no one watches holds exactly the objects its race held.
  cr::Scene* scene = rt_.activeScene();
  return scene && RecordsReplay(scene->name()) ? ReplayCamera::AddTo(*scene) : nullptr;
}

void ReplaySession::SwitchCamera(bool orbit) {
  ReplayCamera* camera = Camera();
  if (!camera) return;
  orbit ? camera->ToggleOrbit() : camera->SwitchCamera();
  camera->Follow();  // a paused replay runs no frame to place it
}

void ReplaySession::TogglePause() {
  if (!player_ || !player_->playing()) return;
  paused_ = !paused_;
  if (cr::Scene* scene = rt_.activeScene()) ShowReplayBadge(*scene, true, paused_);
}

void ReplaySession::DevicePointer(cr::PointerPhase phase, int id, cr::Vector2 at) {
  if (phase == cr::PointerPhase::Move) return;
  // A click is a press and a release over the same button, as on any button.
  cr::Scene* scene = rt_.activeScene();
  const cr::EventSystem* events = scene ? scene->FindService<cr::EventSystem>() : nullptr;
  const ReplayControl control = events ? ReplayControlAt(events->HitTest(at)) : ReplayControl::None;
  if (phase == cr::PointerPhase::Down) {
    pressed_[id] = control;
    return;
  }
  const auto it = pressed_.find(id);
  if (it == pressed_.end()) return;
  const bool clicked = it->second == control;
  pressed_.erase(it);
  if (clicked && control == ReplayControl::Camera) SwitchCamera(false);
  if (clicked && control == ReplayControl::Pause) TogglePause();
}

void ReplaySession::DeviceKey(int key, bool down) {
  const cr::Key k = static_cast<cr::Key>(key);
  if (down && k == kSwitchCamera) SwitchCamera(false);
  if (down && k == kOrbit) SwitchCamera(true);
  if (down && k == kPause) TogglePause();
  ReplayCamera* camera = CameraOf(rt_);
  const float amount = down ? 1.f : 0.f;
  if (k == cr::Key::Left || k == cr::Key::A) turn_ = -90 * amount;
  if (k == cr::Key::Right || k == cr::Key::D) turn_ = 90 * amount;
  if (k == cr::Key::Up || k == cr::Key::W) zoom_ = -10 * amount;
  if (k == cr::Key::Down || k == cr::Key::S) zoom_ = 10 * amount;
  if (camera) camera->SetSteer(turn_, zoom_);
}

}  // namespace app
