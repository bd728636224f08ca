#pragma once
// Records a replay of the scene that is waking: its start (see replay_data.h) and then, at each frame's end, the
// frame's length, whether the game was held, and what the game took in from outside during it. It sits between
// the devices and the game as the input's tap while it records, and changes nothing the game sees.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/replay/replay_data.h"

namespace cr {

class Runtime;
class Scene;

class ReplayRecorder final : public InputTap {
 public:
  // At most this many frames (an hour at 60 a second); a longer scene keeps its first hour.
  static constexpr size_t kMaxFrames = 60 * 60 * 60;

  // `gameVersion` names the build, so another build refuses its replays.
  ReplayRecorder(Runtime& runtime, std::string gameVersion, std::vector<std::string> axes);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  // From SceneManager::onActivating: records `scene` from here, with the game's own start values in `context`.
  void Begin(const Scene& scene, bool inFrame, std::vector<std::pair<std::string, std::string>> context);
  // Once at every frame's end, recording or not.
  void EndFrame();
  bool recording() const { return recording_; }
  // Stops; the replay recorded (nullopt when nothing was).
  std::optional<ReplayData> Finish();

  float Axis(std::string_view axis, float live) override;
  bool KeyEvent(const KeyStroke& stroke) override;
  bool Click(const std::string& buttonPath) override;
  bool Pointer(PointerPhase, int, Vector2) override { return true; }

 private:
  Runtime& rt_;
  std::string gameVersion_;
  std::vector<std::string> axes_;
  bool recording_ = false;
  ReplayData data_;
  ReplayFrame frame_;  // the frame under way
  Time clockBeforeFrame_;  // as the last frame left it
};

}  // namespace cr
