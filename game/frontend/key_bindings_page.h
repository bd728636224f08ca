#pragma once
// The "Controls" page of the settings screen: the driving keys, two per action, each on a button. Clicking a
// key's button (tap, mouse, Enter or the pad's A) waits for the next key or pad button (X, Y, a shoulder)
// pressed and binds it there; a key already in use swaps places. The back key (Escape, the pad's B) cancels the wait, or else closes the page.
// Every change is applied and written to the player's settings at once.
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class Image;
class KeyBindings;
class Text;
class TypeRegistry;
}  // namespace cr

class KeyBindingsPage : public cr::Behaviour {
 public:
  cr::Ref<cr::GameObject> page;       // shown while the page is open
  cr::Ref<cr::GameObject> mainPanel;  // the screen's switches, hidden meanwhile
  // One per key slot, in the order accelerate 1, accelerate 2, brake 1, brake 2, left 1, 2, right 1, 2.
  std::vector<cr::Ref<cr::Text>> keyLabels;
  std::vector<cr::Ref<cr::Image>> keyButtons;
  cr::Ref<cr::Text> hint;
  cr::SpritePtr idleSprite, waitingSprite;

  void Start() override;
  void Update() override;  // the key pressed while waiting

  void open();
  void close();
  void rebind(int slot);  // wait for a key for that slot
  void resetKeys();       // back to the defaults
  // The back key or button on the settings screen: true when the page took it (a wait cancelled or the page
  // closed), false when the screen should go back.
  bool Back();
  bool isOpen() const;
  int waitingSlot() const { return waiting_; }

 private:
  void Show();
  void Apply(const cr::KeyBindings& keys);
  int waiting_ = -1;
};

void RegisterKeyBindingsPage(cr::TypeRegistry& types);
