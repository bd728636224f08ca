/*
 * Edits the driving keys through one piece of state, waiting_: -1 when idle, else the slot whose
 * new key is awaited. rebind starts the wait, Update ends it with the first bindable key pressed,
 * and Back, open, close and resetKeys drop it. Changes go through Apply, which updates settings
 * and input, saves, and redraws with Show.
 */
#include "game/frontend/key_bindings_page.h"

#include <string>

#include "engine/input/key_bindings.h"
#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

using namespace cr;

namespace {

constexpr int kSlots = KeyBindings::kActions * KeyBindings::kSlots;
constexpr const char* kIdleHint = "CLICK A KEY, THEN PRESS THE NEW ONE";
constexpr const char* kWaitingHint = "NEW KEY OR PAD BUTTON (ESC CANCELS)";

// Slots number the keys action by action. With two keys per action, slot 5 gives action 5 / 2 = 2,
// and the remainder 1 picks its second key.
DriveAction ActionOf(int slot) { return static_cast<DriveAction>(slot / KeyBindings::kSlots); }

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// "PadX" shows as "PAD X", a key as its name.
std::string Shown(Key key) {
  std::string name = KeyName(key);
  if (name.rfind("Pad", 0) == 0) name.insert(3, " ");
  return Upper(name);
}

}  // namespace

void KeyBindingsPage::Start() { Show(); }

bool KeyBindingsPage::isOpen() const {
  const GameObject* p = page.Get();
  return p && p->activeSelf();
}

void KeyBindingsPage::open() {
  waiting_ = -1;
  if (GameObject* m = mainPanel.Get()) m->SetActive(false);
  if (GameObject* p = page.Get()) p->SetActive(true);
  Show();
}

void KeyBindingsPage::close() {
  waiting_ = -1;
  if (GameObject* p = page.Get()) p->SetActive(false);
  if (GameObject* m = mainPanel.Get()) m->SetActive(true);
  Show();
}

void KeyBindingsPage::rebind(int slot) {
  // Refusing slots out of range or a closed page keeps waiting_ a valid slot, which Update relies
  // on when it splits the number into action and key.
  if (slot < 0 || slot >= kSlots || !isOpen()) return;
  waiting_ = slot;
  Show();
}

void KeyBindingsPage::resetKeys() {
  waiting_ = -1;
  Apply(KeyBindings{});
}

bool KeyBindingsPage::Back() {
  // The wait is tested first because it begins only on an open page: testing the page first would
  // close it on the press meant to cancel the wait.
  if (waiting_ >= 0) {
    waiting_ = -1;
    Show();
    return true;
  }
  if (!isOpen()) return false;
  close();
  return true;
}

void KeyBindingsPage::Update() {
  if (waiting_ < 0) return;
  Input& input = services().input;
  // If several bindable keys go down in one frame, the lowest-numbered one is taken and the scan
  // stops.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    // The keys with jobs of their own (back, focus, click) keep them while the page waits.
    if (!input.GetKeyDown(key) || !KeyBindings::Bindable(key)) continue;
    KeyBindings keys = services().settings.keys;
    keys.Bind(ActionOf(waiting_), waiting_ % KeyBindings::kSlots, key);
    // Cleared before Apply, whose closing Show would otherwise still draw this slot as "...".
    waiting_ = -1;
    Apply(keys);
    return;
  }
}

void KeyBindingsPage::Apply(const KeyBindings& keys) {
  GameServices& rt = services();
  rt.settings.keys = keys;
  rt.input.SetKeyBindings(keys);
  rt.SaveSettings();
  Show();
}

void KeyBindingsPage::Show() {
  const KeyBindings& keys = services().settings.keys;
  // Walks the slots rather than the lists, so a label or button list shorter than the slot count
  // leaves the remaining slots undrawn.
  for (int slot = 0; slot < kSlots; ++slot) {
    const Key key = keys.Of(ActionOf(slot))[slot % KeyBindings::kSlots];
    if (slot < static_cast<int>(keyLabels.size()))
      if (Text* label = keyLabels[slot].Get())
        label->text = slot == waiting_ ? "..." : key == Key::Unknown ? "-" : Shown(key);
    if (slot < static_cast<int>(keyButtons.size()))
      if (Image* button = keyButtons[slot].Get()) button->sprite = slot == waiting_ ? waitingSprite : idleSprite;
  }
  if (Text* h = hint.Get()) h->text = waiting_ < 0 ? kIdleHint : kWaitingHint;
}

void RegisterKeyBindingsPage(TypeRegistry& types) {
  types.Register<KeyBindingsPage>("KeyBindingsPage")
      .CR_FIELD(page)
      .CR_FIELD(mainPanel)
      .CR_FIELD(keyLabels)
      .CR_FIELD(keyButtons)
      .CR_FIELD(hint)
      .CR_FIELD(idleSprite)
      .CR_FIELD(waitingSprite)
      .CR_HANDLER(open)
      .CR_HANDLER(close)
      .CR_HANDLER(rebind)
      .CR_HANDLER(resetKeys);
}
