#include "engine/input/input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math.h"
#include "engine/input/key_bindings.h"

namespace cr {

namespace {

constexpr float kKeyboardSensitivity = 3.f;  // units per second toward the pressed direction
constexpr float kKeyboardGravity = 3.f;      // units per second back to rest

struct KeyboardAxis {
  const char* name;
  DriveAction positive;
  DriveAction negative;
};

constexpr KeyboardAxis kKeyboardAxes[] = {
    {"Vertical", DriveAction::Accelerate, DriveAction::Brake},
    {"Horizontal", DriveAction::SteerRight, DriveAction::SteerLeft},
};

size_t Index(Key key) { return static_cast<size_t>(key); }

bool ValidKey(Key key) { return key != Key::Unknown && key != Key::Count; }

bool IsPadKey(Key key) { return key >= Key::PadA && key <= Key::PadRightShoulder; }

// One frame of the keyboard's contribution: toward the target, back to rest without one, and straight to 0
// when the direction reverses so a quick left-right flick does not first have to climb back through 0.
float StepKeyboardAxis(float current, float target, float dt) {
  if (target == 0.f) return Mathf::MoveTowards(current, 0.f, kKeyboardGravity * dt);
  if (current != 0.f && (current > 0.f) != (target > 0.f)) current = 0.f;
  return Mathf::MoveTowards(current, target, kKeyboardSensitivity * dt);
}

// Every axis value enters here: an axis reads -1 to 1 whatever a source sends, and a NaN reads as 0.
float AxisValue(float v) { return std::isnan(v) ? 0.f : std::clamp(v, -1.f, 1.f); }

}  // namespace

Input::Input() : bindings_(std::make_unique<KeyBindings>()) {}
Input::~Input() = default;

void Input::SetKeyBindings(const KeyBindings& bindings) { *bindings_ = bindings; }

float Input::GetAxis(std::string_view axis) const {
  float live = 0.f;  // the game under a full-screen ad reads no input at all
  if (auto it = axes_.find(axis); !blocked_ && it != axes_.end()) {
    const AxisState& state = it->second;
    if (state.override) {
      live = *state.override;
    } else {
      live = state.keyboard;
      for (const auto& [id, value] : state.sources)
        if (std::fabs(value) > std::fabs(live)) live = value;
    }
  }
  return tap_ ? tap_->Axis(axis, live) : live;
}

bool Input::GetKey(Key key) const { return ValidKey(key) && held_[Index(key)]; }
bool Input::GetKeyDown(Key key) const { return ValidKey(key) && down_[Index(key)]; }
bool Input::GetKeyUp(Key key) const { return ValidKey(key) && up_[Index(key)]; }

void Input::KeyEvent(const KeyStroke& stroke) {
  const Key key = stroke.key;
  if (!ValidKey(key)) return;
  if (tap_ && !tap_->KeyEvent(stroke)) return;
  InjectKeyEvent(stroke);
}

void Input::InjectKeyEvent(const KeyStroke& stroke) {
  const Key key = stroke.key;
  if (!ValidKey(key)) return;
  strokes_.push_back(stroke);
  const bool down = stroke.down;
  size_t i = Index(key);
  pressed_[i] = down;
  if (down) lastDevice_ = IsPadKey(key) ? InputDevice::Gamepad : InputDevice::Keyboard;
  if (blocked_) return;
  if (down) {
    // Auto-repeat sends more downs while held; only the first one counts.
    if (!held_[i]) down_[i] = true;
    held_[i] = true;
  } else {
    if (held_[i] && !silent_[i]) up_[i] = true;
    held_[i] = false;
    silent_[i] = false;
  }
}

void Input::ReleaseAll() {
  // As the device's own releases (a key is held only while pressed), so that a tap sees them as it sees those.
  for (size_t i = 1; i < kKeys; ++i)
    if (pressed_[i]) KeyEvent(KeyStroke{static_cast<Key>(i), false, false, false, true});
}

void Input::SetBlocked(bool blocked) {
  if (blocked && !blocked_) {
    held_.fill(false);
    down_.fill(false);
    up_.fill(false);
  }
  if (!blocked && blocked_) {
    held_ = pressed_;
    silent_ = pressed_;
  }
  blocked_ = blocked;
}

int Input::AddAxisSource(std::string_view axis) {
  int id = nextSource_++;
  auto it = axes_.find(axis);
  if (it == axes_.end()) it = axes_.emplace(std::string(axis), AxisState{}).first;
  it->second.sources[id] = 0.f;
  sourceAxis_[id] = it->first;
  return id;
}

void Input::SetAxisSource(int source, float value) {
  auto owner = sourceAxis_.find(source);
  if (owner == sourceAxis_.end()) return;
  axes_[owner->second].sources[source] = AxisValue(value);
}

void Input::RemoveAxisSource(int source) {
  auto owner = sourceAxis_.find(source);
  if (owner == sourceAxis_.end()) return;
  axes_[owner->second].sources.erase(source);
  sourceAxis_.erase(owner);
}

void Input::SetAxisOverride(std::string_view axis, float value) {
  auto it = axes_.find(axis);
  if (it == axes_.end()) it = axes_.emplace(std::string(axis), AxisState{}).first;
  it->second.override = AxisValue(value);
}

void Input::ClearAxisOverride(std::string_view axis) {
  auto it = axes_.find(axis);
  if (it != axes_.end()) it->second.override.reset();
}

void Input::BeginFrame(float unscaledDeltaTime) {
  float dt = unscaledDeltaTime > 0.f ? unscaledDeltaTime : 0.f;
  for (const KeyboardAxis& axis : kKeyboardAxes) {
    bool positive = bindings_->Held(*this, axis.positive);
    bool negative = bindings_->Held(*this, axis.negative);
    float target = static_cast<float>(positive) - static_cast<float>(negative);
    auto it = axes_.find(std::string_view(axis.name));
    if (it == axes_.end()) it = axes_.emplace(axis.name, AxisState{}).first;
    it->second.keyboard = StepKeyboardAxis(it->second.keyboard, target, dt);
  }
}

void Input::EndFrame() {
  down_.fill(false);
  up_.fill(false);
  strokes_.clear();
}

}  // namespace cr
