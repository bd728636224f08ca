#pragma once
// The race display beside the clock: the player's place among the five ("2/5") and how much of the lap the
// player has driven ("LAP 45%", and a bar), both from the race's one order (the one the results use). In a
// time trial there is nobody to be placed against, so the place stays hidden. It sits under the canvas that
// carries the race controller.
#include <string>

#include "engine/core/object.h"
#include "engine/behaviour.h"

namespace cr {
class GameObject;
class RectTransform;
class Text;
class TypeRegistry;
}  // namespace cr

class UIController;

class RaceHud : public cr::Behaviour {
 public:
  // Scene data.
  cr::Ref<cr::GameObject> placePanel;  // hidden in a time trial
  cr::Ref<cr::Text> place;
  cr::Ref<cr::Text> lapText;
  cr::Ref<cr::RectTransform> lapFill;  // its right anchor follows the share of the lap

  void Start() override;
  void LateUpdate() override;

  // The texts as shown: "3/5", "LAP 45%".
  static std::string PlaceText(int place);
  static std::string LapText(float share);

 private:
  cr::Ref<UIController> race_;  // the race controller above, which keeps the order
};

void RegisterRaceHud(cr::TypeRegistry& types);
