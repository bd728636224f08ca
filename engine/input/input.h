#pragma once
// Keys and the virtual axes "Vertical" and "Horizontal".
// An axis reads the strongest of its sources this frame: the keyboard (the driving keys of the bindings,
// arrows and WASD by default, toward +-1 at 3 per second, back to 0 at 3 per second, snapping through 0 on reversal), touch-axis buttons, the gamepad, an
// autopilot; a driver override, while set, wins over all of them.
// Besides the held/down/up state the game reads, each frame keeps its key strokes in order (auto-repeats
// included, also while blocked): the UI's keyboard navigation and a full-screen ad's close read those.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace cr {

enum class Key {
  Unknown,
  Escape,
  AndroidBack,
  Return,
  Space,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  W,
  A,
  S,
  D,
  F3,
  F11,
  LeftShift,
  // The rest of the keys a player may bind to driving (engine/input/key_bindings.h).
  B, C, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, T, U, V, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  RightShift,
  LeftCtrl,
  RightCtrl,
  LeftAlt,
  RightAlt,
  // The gamepad's face button A and its d-pad (B and Back are the back key, Escape).
  PadA,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
  // The pad's other buttons, free for driving (engine/input/key_bindings.h).
  PadX,
  PadY,
  PadLeftShoulder,
  PadRightShoulder,
  Count
};

// One key event as the platform delivered it.
struct KeyStroke {
  Key key = Key::Unknown;
  bool down = false;
  bool repeat = false;     // an auto-repeat of a key still held
  bool shift = false;      // a Shift key was held (Shift+Tab steps back)
  bool cancelled = false;  // an up that lets go without acting: the window lost focus
};

// What the player touched last: the on-screen driving controls show for touch and the mouse only.
enum class InputDevice { None, Pointer, Keyboard, Gamepad };

enum class PointerPhase { Down, Move, Up };

// "Escape", "Return", "Space", "Up", "W", "7", "LeftCtrl"... as the driver, logs and settings name them.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);

// Stands between the devices and the game (a replay's recorder or player): it sees every axis value the game
// reads, every key event from a device and every button click, and may put its own in their place.
class InputTap {
 public:
  virtual ~InputTap() = default;
  // What the game reads of `axis`, given what the devices say.
  virtual float Axis(std::string_view axis, float live) = 0;
  // A key event from a device; false keeps it from the game.
  virtual bool KeyEvent(const KeyStroke& stroke) = 0;
  // A button about to run its click handlers (its path of names from the scene root); false keeps them from running.
  virtual bool Click(const std::string& buttonPath) = 0;
  // A pointer event from a device (screen pixels, origin top left); false keeps it from the game's UI.
  virtual bool Pointer(PointerPhase phase, int pointerId, Vector2 screenPos) = 0;
};
class KeyBindings;

class Input {
 public:
  Input();
  ~Input();

  // --- read by behaviours ---
  float GetAxis(std::string_view axis) const;
  bool GetKey(Key key) const;      // held
  bool GetKeyDown(Key key) const;  // went down this frame
  bool GetKeyUp(Key key) const;    // released this frame
  // The device back button: Escape or the Android back key, released this frame.
  bool BackPressed() const { return GetKeyUp(Key::Escape) || GetKeyUp(Key::AndroidBack); }

  // This frame's key strokes, in order.
  const std::vector<KeyStroke>& strokes() const { return strokes_; }
  InputDevice lastDevice() const { return lastDevice_; }

  // --- fed by the platform and the driver ---
  void KeyEvent(Key key, bool down) { KeyEvent(KeyStroke{key, down}); }
  void KeyEvent(const KeyStroke& stroke);
  // Lets go of every held key (the window lost focus): the game sees them released, the UI acts on none.
  void ReleaseAll();
  // A pointer went down, or a pad's stick moved: what the player is using now.
  void NoteDevice(InputDevice device) { lastDevice_ = device; }
  // Sources other than the keyboard (touch-axis buttons, the gamepad, an autopilot) hold a value until they
  // change it or are removed.
  int AddAxisSource(std::string_view axis);
  void SetAxisSource(int source, float value);
  void RemoveAxisSource(int source);
  void SetAxisOverride(std::string_view axis, float value);
  void ClearAxisOverride(std::string_view axis);
  // While set (a full-screen ad is up) the game reads no input: every axis reads 0, key events do not reach
  // the game and held keys are let go without a release, so the back key that dismisses the ad does not also
  // go back in the game. When it clears, the keys still held on the device count as held again (a throttle
  // held through the ad drives on at once); their release then makes no "released this frame".
  void SetBlocked(bool blocked);
  bool blocked() const { return blocked_; }

  // At most one tap at a time; null removes it. The tap outlives its setting.
  void SetTap(InputTap* tap) { tap_ = tap; }
  InputTap* tap() const { return tap_; }
  // A key event that does not pass the tap: the tap's own (a replay playing its recorded keys).
  void InjectKeyEvent(const KeyStroke& stroke);
  // The keys that feed "Vertical" and "Horizontal"; the player's settings replace the defaults.
  void SetKeyBindings(const KeyBindings& bindings);
  const KeyBindings& keyBindings() const { return *bindings_; }

  // --- frame loop ---
  // Advances the keyboard axes by the unscaled frame time; call after this frame's events arrived.
  void BeginFrame(float unscaledDeltaTime);
  // Forgets this frame's downs, ups and strokes.
  void EndFrame();

 private:
  struct AxisState {
    float keyboard = 0;
    std::map<int, float> sources;
    std::optional<float> override;
  };
  bool blocked_ = false;
  InputTap* tap_ = nullptr;
  std::unique_ptr<KeyBindings> bindings_;
  std::map<int, std::string> sourceAxis_;
  int nextSource_ = 1;
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);
  std::array<bool, kKeys> held_{};
  std::array<bool, kKeys> pressed_{};  // as the device has them, blocked or not
  std::array<bool, kKeys> silent_{};   // held again after a block: the game never saw the press
  std::array<bool, kKeys> down_{};
  std::array<bool, kKeys> up_{};
  std::map<std::string, AxisState, std::less<>> axes_;
  std::vector<KeyStroke> strokes_;
  InputDevice lastDevice_ = InputDevice::None;
};

}  // namespace cr
