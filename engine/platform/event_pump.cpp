/*
 * Drains SDL's event queue and translates each event for the runtime, after the gamepads have had
 * first claim on it. Mouse and touch both end up as pointer calls in drawable pixels, told apart
 * by id. The held button and the finger map persist between pumps, so that downs and ups stay
 * paired even when focus is lost halfway through a press.
 */
#include "engine/platform/event_pump.h"

#include <SDL.h>

#include "engine/device/window_device.h"
#include "engine/platform/gamepads.h"
#include "engine/platform/window.h"
#include "engine/runtime.h"

namespace cr {

namespace {

// By physical position, so W A S D sit under the left hand on any keyboard layout.
cr::Key KeyFromScancode(int scancode) {
  // Keys whose scancodes need individual mapping come first; letters and digits left over fall
  // through to the range checks below.
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return Key::Escape;
    case SDL_SCANCODE_AC_BACK:
      return Key::AndroidBack;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key::Return;
    case SDL_SCANCODE_SPACE:
      return Key::Space;
    case SDL_SCANCODE_TAB:
      return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
      return Key::Backspace;
    case SDL_SCANCODE_UP:
      return Key::Up;
    case SDL_SCANCODE_DOWN:
      return Key::Down;
    case SDL_SCANCODE_LEFT:
      return Key::Left;
    case SDL_SCANCODE_RIGHT:
      return Key::Right;
    case SDL_SCANCODE_W:
      return Key::W;
    case SDL_SCANCODE_A:
      return Key::A;
    case SDL_SCANCODE_S:
      return Key::S;
    case SDL_SCANCODE_D:
      return Key::D;
    case SDL_SCANCODE_F3:
      return Key::F3;
    case SDL_SCANCODE_F11:
      return Key::F11;
    case SDL_SCANCODE_LSHIFT:
      return Key::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return Key::RightShift;
    case SDL_SCANCODE_LCTRL:
      return Key::LeftCtrl;
    case SDL_SCANCODE_RCTRL:
      return Key::RightCtrl;
    case SDL_SCANCODE_LALT:
      return Key::LeftAlt;
    case SDL_SCANCODE_RALT:
      return Key::RightAlt;
    default:
      break;
  }
  // The other letters and the digit row, which a player may bind to driving.
  static constexpr Key kOtherLetters[] = {Key::B, Key::C, Key::E, Key::F, Key::G, Key::H, Key::I, Key::J, Key::K,
                                          Key::L, Key::M, Key::N, Key::O, Key::P, Key::Q, Key::R, Key::T, Key::U,
                                          Key::V, Key::X, Key::Y, Key::Z};
  // SDL numbers A to Z consecutively, so the offset from A gives the letter, which is then matched
  // against the first character of each key's name.
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    const char letter = static_cast<char>('A' + (scancode - SDL_SCANCODE_A));
    for (Key k : kOtherLetters)
      if (KeyName(k)[0] == letter) return k;
  }
  // SDL places 0 after 9, so only 1 to 9 map by offset, and Num1 to Num9 must stay consecutive in
  // Key.
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (scancode - SDL_SCANCODE_1));
  if (scancode == SDL_SCANCODE_0) return Key::Num0;
  return Key::Unknown;
}

}  // namespace

EventPump::EventPump(Runtime& runtime, Window& window, Gamepads& gamepads, WindowDevice& device)
    : runtime_(runtime), window_(window), gamepads_(gamepads), device_(device) {
  // Size events only report changes, so the device gets its starting size here.
  device_.SetWindowSize(window_.DrawableSize());
}

void EventPump::Key(int scancode, bool down, bool repeat, bool shift) {
  // Inside this class plain Key names the method, hence cr:: for the type; in Key::Unknown the
  // lookup before :: skips functions.
  cr::Key key = KeyFromScancode(scancode);
  if (key == Key::Unknown) return;
  // Repeats are ignored, or holding F11 would keep flipping the mode. The stroke still goes on to
  // input.
  if (down && !repeat && key == Key::F11) window_.ToggleFullscreen();
  runtime_.input.KeyEvent(KeyStroke{key, down, repeat, shift});
}

int EventPump::FingerPointer(long long touchId, long long fingerId, bool create) {
  auto key = std::make_pair(touchId, fingerId);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  // A finger already released by a focus loss has no entry; its later motion and up get -1 and are
  // dropped.
  if (!create) return -1;
  // The lowest free id, so ids stay small and are reused as fingers lift.
  auto taken = [&](int id) {
    for (const auto& [k, v] : fingers_)
      if (v == id) return true;
    return false;
  };
  // With fingers 1, 2 and 3 down, lifting 2 gives the next finger id 2. Starting above
  // kMousePointer keeps fingers from colliding with the mouse.
  int id = kFirstFingerPointer;
  while (taken(id)) ++id;
  fingers_[key] = id;
  return id;
}

void EventPump::ReleaseEverything() {
  // Keys and pointers held when the window lost focus would otherwise stay down for good. Pointers lift far
  // off screen, so what they held gets its up but no click.
  const Vector2 nowhere(-1e6f, -1e6f);
  // Every key the device holds, also under a full-screen ad; a pressed button lets go without a click.
  runtime_.input.ReleaseAll();
  if (mouseDown_) runtime_.PointerUp(kMousePointer, nowhere);
  // Once this is false, a late button up counts as no change in Pump and is not delivered twice.
  mouseDown_ = false;
  for (const auto& [key, id] : fingers_) runtime_.PointerUp(id, nowhere);
  fingers_.clear();
}

bool EventPump::Pump() {
  bool open = true;
  // Mouse events come in window units, which on a high-density display differ from drawable
  // pixels.
  const Vector2 pixelScale = window_.PixelScale();
  const Vector2 drawable = window_.DrawableSize();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (gamepads_.HandleEvent(e)) continue;
    switch (e.type) {
      case SDL_QUIT:
        // The loop goes on, so events queued behind the quit are still delivered.
        open = false;
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) device_.SetWindowSize(window_.DrawableSize());
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) mouse_.reset();
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        Key(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0, (e.key.keysym.mod & KMOD_SHIFT) != 0);
        break;
      case SDL_MOUSEMOTION:
        // SDL can synthesize mouse events from touches; passing them on would make one finger act
        // as two pointers.
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        mouse_ = Vector2(e.motion.x, e.motion.y) * pixelScale;
        if (mouseDown_) runtime_.PointerMove(kMousePointer, *mouse_);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        mouse_ = Vector2(e.button.x, e.button.y) * pixelScale;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Only a real change passes, so the runtime sees downs and ups strictly alternate.
        if (down == mouseDown_) break;
        mouseDown_ = down;
        down ? runtime_.PointerDown(kMousePointer, *mouse_) : runtime_.PointerUp(kMousePointer, *mouse_);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // SDL gives finger positions as fractions of the window: x = 0.5 on a 1920 pixel wide
        // drawable is 960.
        Vector2 p(e.tfinger.x * drawable.x, e.tfinger.y * drawable.y);
        int id = FingerPointer(e.tfinger.touchId, e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) {
          runtime_.PointerDown(id, p);
        } else if (e.type == SDL_FINGERMOTION) {
          runtime_.PointerMove(id, p);
        } else {
          runtime_.PointerUp(id, p);
          // Erased only after the up is delivered, which frees the id for the next finger.
          fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
        }
        break;
      }
      default:
        break;
    }
  }
  // Runs after the queue is empty, so it sees all of this frame's gamepad events.
  gamepads_.Update();
  return open;
}

}  // namespace cr
