#include "engine/replay/replay_recorder.h"

#include "engine/runtime.h"

namespace cr {

ReplayRecorder::ReplayRecorder(Runtime& runtime, std::string gameVersion, std::vector<std::string> axes)
    : rt_(runtime), gameVersion_(std::move(gameVersion)), axes_(std::move(axes)), clockBeforeFrame_(runtime.time) {}

ReplayRecorder::~ReplayRecorder() {
  if (rt_.input.tap() == this) rt_.input.SetTap(nullptr);
}

void ReplayRecorder::Begin(const Scene& scene, bool inFrame, std::vector<std::pair<std::string, std::string>> context) {
  Finish();
  data_ = ReplayData();
  frame_ = ReplayFrame();
  data_.gameVersion = gameVersion_;
  data_.scene = scene.name();
  data_.startedInFrame = inFrame;
  data_.clock = rt_.time;
  if (inFrame) {
    // As it stood before this frame began (to the bit), so that the replay's first frame wakes the scene the
    // same way; the time scale is the one this frame runs at.
    data_.clock = clockBeforeFrame_;
    data_.clock.timeScale = rt_.time.timeScale;
  }
  data_.fixedAccumulator = rt_.fixedAccumulator();
  data_.randomState = rt_.random.State();
  for (const auto& [key, value] : rt_.prefs().All()) data_.saveKeys.emplace_back(key, value);
  data_.context = std::move(context);
  for (size_t k = 0; k < static_cast<size_t>(Key::Count); ++k)
    if (rt_.input.GetKey(static_cast<Key>(k))) data_.heldKeys.push_back(static_cast<uint8_t>(k));
  data_.axes = axes_;
  recording_ = true;
  rt_.input.SetTap(this);
}

void ReplayRecorder::EndFrame() {
  clockBeforeFrame_ = rt_.time;
  if (!recording_) return;
  frame_.unscaledDelta = rt_.frameLength();
  frame_.suspended = rt_.frameSuspended();
  frame_.device = static_cast<uint8_t>(rt_.input.lastDevice());
  if (data_.frames.size() < kMaxFrames) data_.frames.push_back(std::move(frame_));
  frame_ = ReplayFrame();
}

std::optional<ReplayData> ReplayRecorder::Finish() {
  if (!recording_) return std::nullopt;
  recording_ = false;
  if (rt_.input.tap() == this) rt_.input.SetTap(nullptr);
  return std::move(data_);
}

float ReplayRecorder::Axis(std::string_view axis, float live) {
  for (size_t i = 0; i < axes_.size(); ++i)
    if (axes_[i] == axis) {
      if (data_.frames.size() < kMaxFrames) frame_.reads.emplace_back(static_cast<uint8_t>(i), live);
      break;
    }
  return live;
}

bool ReplayRecorder::KeyEvent(const KeyStroke& stroke) {
  frame_.keys.push_back({static_cast<uint8_t>(stroke.key), stroke.down, stroke.repeat, stroke.shift, stroke.cancelled});
  return true;
}

bool ReplayRecorder::Click(const std::string& buttonPath) {
  // Under a full-screen ad only the ad's own buttons take clicks; a replay shows no ad.
  if (rt_.input.blocked()) return true;
  // A click inside the frame came from its keys (the UI's focus), which the replay plays again.
  (rt_.inFrame() ? frame_.frameClicks : frame_.clicks).push_back(buttonPath);
  return true;
}

}  // namespace cr
