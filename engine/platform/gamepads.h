#pragma once
// Every connected SDL game controller: opened when plugged in, closed when pulled out. Their sticks feed the
// axes through one axis source each for "Horizontal" and "Vertical"; B and Back are the back key; A and the
// d-pad are keys of their own (the UI's focus reads them); X, Y and the shoulders are keys the player may bind
// to driving (engine/input/key_bindings.h). Rumble plays on every pad that has a motor.
#include <map>
#include <memory>

#include "engine/platform/gamepad_mapping.h"

union SDL_Event;

namespace cr {

class Runtime;

class Gamepads {
 public:
  explicit Gamepads(Runtime& runtime);
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // True when the event was a controller's.
  bool HandleEvent(const SDL_Event& event);
  // Reads the sticks into the axes; once per frame after the events.
  void Update();
  // Rumbles every pad that can, at full strength for `milliseconds`.
  void Rumble(int milliseconds);
  size_t count() const { return pads_.size(); }

 private:
  struct Pad;
  void Open(int deviceIndex);
  void Close(int instanceId);
  void Button(int button, bool down);

  Runtime& runtime_;
  std::map<int, std::unique_ptr<Pad>> pads_;  // by SDL joystick instance id
  int horizontalSource_ = 0;
  int verticalSource_ = 0;
  bool subsystem_ = false;
};

}  // namespace cr
