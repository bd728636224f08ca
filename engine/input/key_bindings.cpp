#include "engine/input/key_bindings.h"

#include <utility>

namespace cr {

namespace {

constexpr const char* kActionNames[] = {"accelerate", "brake", "left", "right"};

}  // namespace

const char* KeyBindings::ActionName(DriveAction action) {
  const int i = static_cast<int>(action);
  return i >= 0 && i < kActions ? kActionNames[i] : "unknown";
}

std::optional<DriveAction> KeyBindings::ActionFromName(std::string_view name) {
  for (int i = 0; i < kActions; ++i)
    if (name == kActionNames[i]) return static_cast<DriveAction>(i);
  return std::nullopt;
}

bool KeyBindings::Bindable(Key key) {
  switch (key) {
    case Key::Unknown:
    case Key::Count:
    case Key::Escape:
    case Key::AndroidBack:
    case Key::Return:
    case Key::Tab:
    case Key::F11:
    // A clicks the focused button and the d-pad moves the focus; the pad's X, Y and shoulders may drive.
    case Key::PadA:
    case Key::PadUp:
    case Key::PadDown:
    case Key::PadLeft:
    case Key::PadRight:
      return false;
    default:
      return true;
  }
}

bool KeyBindings::Held(const Input& input, DriveAction action) const {
  for (Key k : Of(action))
    if (k != Key::Unknown && input.GetKey(k)) return true;
  return false;
}

bool KeyBindings::Bind(DriveAction action, int slot, Key key) {
  const int a = static_cast<int>(action);
  if (a < 0 || a >= kActions || slot < 0 || slot >= kSlots || !Bindable(key)) return false;
  // A key already in use swaps places with the one it replaces, so no action is left without a key.
  const Key replaced = keys_[a][slot];
  for (Slots& slots : keys_)
    for (Key& k : slots)
      if (k == key) k = replaced;
  keys_[a][slot] = key;
  // An action robbed of its first key moves its second one up.
  for (Slots& slots : keys_)
    if (slots[0] == Key::Unknown) std::swap(slots[0], slots[1]);
  return true;
}

bool KeyBindings::Set(DriveAction action, const Slots& slots) {
  const int a = static_cast<int>(action);
  if (a < 0 || a >= kActions || !Bindable(slots[0]) || slots[0] == slots[1]) return false;
  if (slots[1] != Key::Unknown && !Bindable(slots[1])) return false;
  for (Slots& other : keys_)
    for (Key& k : other)
      if (k == slots[0] || k == slots[1]) k = Key::Unknown;
  keys_[a] = slots;
  for (Slots& other : keys_)
    if (other[0] == Key::Unknown) std::swap(other[0], other[1]);
  return true;
}

bool KeyBindings::Clear(DriveAction action, int slot) {
  const int a = static_cast<int>(action);
  if (a < 0 || a >= kActions || slot < 0 || slot >= kSlots) return false;
  Slots& slots = keys_[a];
  if (slots[1] == Key::Unknown && slot == 0) return false;
  slots[slot] = Key::Unknown;
  if (slots[0] == Key::Unknown) std::swap(slots[0], slots[1]);
  return true;
}

}  // namespace cr
