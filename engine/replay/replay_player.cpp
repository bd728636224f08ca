/*
 * Feeds a recorded replay back into a Runtime frame by frame. Start restores the recorded state
 * and installs the player as the input tap; after that BeginFrame and EndFrame must bracket each
 * frame, the first loading its input and the second checking that it was used up and moving on. In
 * between, the tap methods answer the game's axis reads and hold back device keys, pointers and
 * clicks. A difference from the recording is counted in misses_ and play goes on.
 */
#include "engine/replay/replay_player.h"

#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"

namespace cr {

ReplayPlayer::ReplayPlayer(Runtime& runtime, ReplayData replay) : rt_(runtime), replay_(std::move(replay)) {}

ReplayPlayer::~ReplayPlayer() {
  // The input must not keep a pointer to a destroyed tap, while a different tap set since then is
  // left in place.
  if (rt_.input.tap() == this) rt_.input.SetTap(nullptr);
}

bool ReplayPlayer::Start(std::string& why) {
  // This check and the next come before any saved key or held key is applied.
  if (!rt_.scenes.HasScene(replay_.scene)) return why = "it starts in the scene '" + replay_.scene + "', which this game does not have", false;
  if (!rt_.random.SetState(replay_.randomState)) return why = "its random state does not read", false;
  SaveStore& store = rt_.prefs();
  for (const auto& [key, value] : replay_.saveKeys) {
    if (const int32_t* i = std::get_if<int32_t>(&value))
      store.SetInt(key, *i);
    else
      store.SetString(key, std::get<std::string>(value));
  }
  for (uint8_t k : replay_.heldKeys)
    if (k < static_cast<uint8_t>(Key::Count)) rt_.input.InjectKeyEvent(KeyStroke{static_cast<Key>(k), true});
  last_.assign(replay_.axes.size(), 0.f);
  reads_.assign(replay_.axes.size(), {});
  readAt_.assign(replay_.axes.size(), 0);
  // Restored before the scene loads, so that whatever wakes in it sees the recorded clock.
  rt_.RestoreClock(replay_.clock, replay_.fixedAccumulator);
  playing_ = !replay_.frames.empty();
  if (playing_) rt_.input.SetTap(this);
  if (!replay_.startedInFrame) return rt_.scenes.LoadNow(replay_.scene, &why);
  // Read and built now, held back, so that the first frame wakes it as the recorded one did.
  auto load = rt_.scenes.LoadAsync(replay_.scene);
  load->allowSceneActivation = false;
  for (int step = 0; step < 2 && !load->isDone; ++step) rt_.scenes.Process();
  if (!load->error.empty()) return why = load->error, false;
  load->allowSceneActivation = true;
  return true;
}

double ReplayPlayer::BeginFrame(double live) {
  if (!playing_) return live;
  // next_ is in range while playing_ is true: Start leaves playing_ false for an empty replay, and
  // EndFrame stops after the last frame.
  const ReplayFrame& f = replay_.frames[next_];
  // Held as the recorded frame was, before its keys: under an ad they reached neither the game nor its UI.
  Block(f.suspended);
  for (const ReplayKeyEvent& k : f.keys)
    if (k.key < static_cast<uint8_t>(Key::Count))
      rt_.input.InjectKeyEvent(KeyStroke{static_cast<Key>(k.key), k.down, k.repeat, k.shift, k.cancelled});
  if (f.device <= static_cast<uint8_t>(InputDevice::Gamepad)) rt_.input.NoteDevice(static_cast<InputDevice>(f.device));
  frameClickAt_ = 0;
  for (const std::string& path : f.clicks) {
    // Fetched again for each click, since the click before may have changed the active scene.
    Scene* scene = rt_.activeScene();
    GameObject* o = scene ? scene->FindPath(path) : nullptr;
    Button* button = o ? o->GetComponent<Button>() : nullptr;
    if (button && button->interactable && button->isActiveAndEnabled())
      button->onClick.Invoke();
    else
      ++misses_;
  }
  for (size_t a = 0; a < reads_.size(); ++a) {
    reads_[a].clear();
    readAt_[a] = 0;
  }
  // Split by axis, so reads of different axes may interleave in another way without a miss; the
  // order within one axis still counts.
  for (const auto& [axis, value] : f.reads)
    if (axis < reads_.size()) reads_[axis].push_back(value);
  return f.unscaledDelta;
}

void ReplayPlayer::EndFrame() {
  if (!playing_) return;
  // One miss per axis, not per value: three values recorded and one read add 1.
  for (size_t a = 0; a < reads_.size(); ++a)
    if (readAt_[a] != reads_[a].size()) ++misses_;
  if (frameClickAt_ != replay_.frames[next_].frameClicks.size()) ++misses_;
  if (++next_ >= replay_.frames.size()) Stop();
}

void ReplayPlayer::Block(bool blocked) {
  rt_.SetGameSuspended(blocked);
  if (rt_.input.blocked() != blocked) rt_.input.SetBlocked(blocked);
  if (Scene* scene = rt_.activeScene())
    if (EventSystem* events = scene->FindService<EventSystem>(); events && events->blocked() != blocked)
      events->SetBlocked(blocked);
}

void ReplayPlayer::Stop() {
  playing_ = false;
  Block(false);
  if (rt_.input.tap() == this) rt_.input.SetTap(nullptr);
  rt_.log.Info("replay: played " + std::to_string(replay_.frames.size()) + " frames" +
               (misses_ ? "; " + std::to_string(misses_) + " inputs did not match the recording" : ""));
}

// With 0.5 and 0.7 recorded for the frame, a third read gets 0.7 again and counts a miss. An axis
// the recording does not list gets its live value.
float ReplayPlayer::Axis(std::string_view axis, float live) {
  for (size_t a = 0; a < replay_.axes.size(); ++a) {
    if (replay_.axes[a] != axis) continue;
    if (readAt_[a] < reads_[a].size()) return last_[a] = reads_[a][readAt_[a]++];
    ++misses_;
    return last_[a];
  }
  return live;
}

// Returning false holds the stroke back from the game. Cancelled strokes do not reach the callback
// either.
bool ReplayPlayer::KeyEvent(const KeyStroke& stroke) {
  if (!playing_) return true;
  if (onDeviceKey && !stroke.cancelled) onDeviceKey(stroke.key, stroke.down);
  return false;
}

bool ReplayPlayer::Pointer(PointerPhase phase, int pointerId, Vector2 screenPos) {
  if (!playing_) return true;
  if (onDevicePointer) onDevicePointer(phase, pointerId, screenPos);
  return false;
}

bool ReplayPlayer::Click(const std::string& buttonPath) {
  if (!playing_) return true;
  // The devices' clicks never reach the game; the replay's keys click what they clicked, in the same order.
  if (!rt_.inFrame()) return false;
  const std::vector<std::string>& expected = replay_.frames[next_].frameClicks;
  // Only the next expected path matches, so a click out of order is refused and the position stays
  // where it was.
  if (frameClickAt_ < expected.size() && expected[frameClickAt_] == buttonPath) {
    ++frameClickAt_;
    return true;
  }
  ++misses_;
  return false;
}

}  // namespace cr
