#pragma once
// The keys that drive the car: two per action, the second may be left empty (Key::Unknown). One key drives
// at most one action. The back key, Tab, Enter and F11 keep their jobs and cannot be bound, nor can the pad's
// A and d-pad (the menus' click and focus); its X, Y and shoulder buttons can, beside its sticks and triggers.
#include <array>
#include <optional>
#include <string_view>

#include "engine/input/input.h"

namespace cr {

enum class DriveAction { Accelerate, Brake, SteerLeft, SteerRight, Count };

class KeyBindings {
 public:
  static constexpr int kActions = static_cast<int>(DriveAction::Count);
  static constexpr int kSlots = 2;
  using Slots = std::array<Key, kSlots>;

  // "accelerate", "brake", "left", "right": the names in the settings file.
  static const char* ActionName(DriveAction action);
  static std::optional<DriveAction> ActionFromName(std::string_view name);
  // False for the keys that keep a job of their own (back, focus, click, full screen).
  static bool Bindable(Key key);

  const Slots& Of(DriveAction action) const { return keys_[static_cast<size_t>(action)]; }
  bool Held(const Input& input, DriveAction action) const;
  // Puts `key` into `slot` (0 or 1) of `action`; where the key was bound already, the key it replaces takes
  // its old place (a swap). An empty slot 0 takes slot 1's key, so every action keeps a first key while it
  // has any. False (nothing changes) for a key that cannot be bound or a slot out of range.
  bool Bind(DriveAction action, int slot, Key key);
  // Gives `action` exactly these keys (the first not empty, the two different, both bindable) and takes them
  // away from every other action. False (nothing changes) for slots that break those rules.
  bool Set(DriveAction action, const Slots& slots);
  // Empties a slot; the first slot of an action cannot be emptied while the second is empty too.
  bool Clear(DriveAction action, int slot);

  bool operator==(const KeyBindings&) const = default;

 private:
  std::array<Slots, kActions> keys_ = {{
      {Key::Up, Key::W},
      {Key::Down, Key::S},
      {Key::Left, Key::A},
      {Key::Right, Key::D},
  }};
};

}  // namespace cr
