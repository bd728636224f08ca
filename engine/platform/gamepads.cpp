/*
 * Keeps the open controllers in a map by joystick instance id and turns their state into the
 * runtime's input. HandleEvent opens and closes pads and passes buttons on as key events, while
 * stick and trigger motion is only acknowledged there. Update polls the open pads and writes one
 * merged value to each of the two axis sources. Those sources are added in the constructor and
 * removed in the destructor, so the runtime has to outlive this object.
 */
#include "engine/platform/gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/runtime.h"

namespace cr {

// Owns one open controller, so erasing its map entry is all it takes to close it.
struct Gamepads::Pad {
  SDL_GameController* controller = nullptr;
  ~Pad() {
    if (controller) SDL_GameControllerClose(controller);
  }
};

Gamepads::Gamepads(Runtime& runtime) : runtime_(runtime) {
  // A failure is only logged: the axis sources are still added, so Update and the destructor work
  // the same with no pads.
  subsystem_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!subsystem_) runtime_.log.Warning(std::string("no gamepad support: ") + SDL_GetError());
  horizontalSource_ = runtime_.input.AddAxisSource("Horizontal");
  verticalSource_ = runtime_.input.AddAxisSource("Vertical");
  // Pads already plugged in arrive as "added" events on the first pump.
}

Gamepads::~Gamepads() {
  // Pads close before the subsystem quits; left to the member's own destruction, they would close
  // after it.
  pads_.clear();
  runtime_.input.RemoveAxisSource(horizontalSource_);
  runtime_.input.RemoveAxisSource(verticalSource_);
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::Open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  // SDL's "added" event carries a device index, which shifts as devices come and go, but its
  // "removed" event carries the instance id, so the map is keyed by that.
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  if (pads_.count(id)) {
    // SDL counts opens of the same controller, so this gives back only the extra one and the
    // stored pad stays open.
    SDL_GameControllerClose(c);
    return;
  }
  auto pad = std::make_unique<Pad>();
  pad->controller = c;
  pads_[id] = std::move(pad);
  const char* name = SDL_GameControllerName(c);
  runtime_.log.Info(std::string("gamepad connected: ") + (name ? name : "unnamed"));
}

void Gamepads::Close(int instanceId) {
  // A device that was never opened here has no entry, so its removal logs nothing.
  if (pads_.erase(instanceId)) runtime_.log.Info("gamepad disconnected");
}

void Gamepads::Button(int button, bool down) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
      runtime_.input.KeyEvent(Key::Escape, down);
      // Escape is a keyboard key too, so the pad is named as the device explicitly.
      runtime_.input.NoteDevice(InputDevice::Gamepad);
      break;
    case SDL_CONTROLLER_BUTTON_A:
      runtime_.input.KeyEvent(Key::PadA, down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      runtime_.input.KeyEvent(Key::PadUp, down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      runtime_.input.KeyEvent(Key::PadDown, down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      runtime_.input.KeyEvent(Key::PadLeft, down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      runtime_.input.KeyEvent(Key::PadRight, down);
      break;
    case SDL_CONTROLLER_BUTTON_X:
      runtime_.input.KeyEvent(Key::PadX, down);
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      runtime_.input.KeyEvent(Key::PadY, down);
      break;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      runtime_.input.KeyEvent(Key::PadLeftShoulder, down);
      break;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      runtime_.input.KeyEvent(Key::PadRightShoulder, down);
      break;
    default:
      break;
  }
}

bool Gamepads::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      Close(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
      Button(e.cbutton.button, true);
      return true;
    case SDL_CONTROLLERBUTTONUP:
      Button(e.cbutton.button, false);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      return true;  // read in Update
    default:
      return false;
  }
}

void Gamepads::Update() {
  // The strongest pad wins, so a second pad lying idle never holds the axes at 0.
  GamepadAxes axes;
  for (const auto& entry : pads_) {
    SDL_GameController* controller = entry.second->controller;
    // A stick goes down to -32768, which divides to just below -1, hence the clamps.
    auto read = [&](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(controller, a) / 32767.f; };
    GamepadSticks s;
    s.leftX = std::clamp(read(SDL_CONTROLLER_AXIS_LEFTX), -1.f, 1.f);
    s.leftY = std::clamp(read(SDL_CONTROLLER_AXIS_LEFTY), -1.f, 1.f);
    s.leftTrigger = std::clamp(read(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.f, 1.f);
    s.rightTrigger = std::clamp(read(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.f, 1.f);
    GamepadAxes a = MapGamepad(s);
    // Each axis is chosen on its own, by size and not sign: 0.3 on one pad and -0.8 on another
    // gives -0.8. Two pads may thus supply one axis each.
    if (std::abs(a.horizontal) > std::abs(axes.horizontal)) axes.horizontal = a.horizontal;
    if (std::abs(a.vertical) > std::abs(axes.vertical)) axes.vertical = a.vertical;
  }
  // Written even with no pads open, so an axis falls back to 0 when its pad is pulled out.
  runtime_.input.SetAxisSource(horizontalSource_, axes.horizontal);
  runtime_.input.SetAxisSource(verticalSource_, axes.vertical);
  // A stick or trigger in use says the pad drives, as a button does (MapGamepad has taken off the dead zone).
  if (axes.horizontal != 0.f || axes.vertical != 0.f) runtime_.input.NoteDevice(InputDevice::Gamepad);
}

void Gamepads::Rumble(int milliseconds) {
  // A negative time is raised to 0 before the cast, which would otherwise turn it into weeks of
  // rumble.
  for (const auto& [id, pad] : pads_)
    SDL_GameControllerRumble(pad->controller, 0xFFFF, 0xFFFF, static_cast<Uint32>(std::max(milliseconds, 0)));
}

}  // namespace cr
