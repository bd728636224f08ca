/*
 * Redraws the place and lap share each frame from the race order held by the UIController found
 * above this object. Start looks that controller up once and decides whether the place panel
 * shows; LateUpdate then reads the order and writes the text and the bar, skipping any widget the
 * scene left unset.
 */
#include "game/race/race_hud.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/race/race_order.h"
#include "game/race/ui_controller.h"
#include "game/state/save_keys.h"

std::string RaceHud::PlaceText(int placeNow) {
  return std::to_string(placeNow) + "/" + std::to_string(RaceOrder::kRacers);
}

std::string RaceHud::LapText(float share) {
  // Whole percent, rounded down: 100% only once the lap is really done.
  const int percent = static_cast<int>(std::floor(std::clamp(share, 0.f, 1.f) * 100.f));
  // A share of 0.459 gives 45.9, floored to "LAP 45%".
  return "LAP " + std::to_string(percent) + "%";
}

void RaceHud::Start() {
  const bool timeTrial = services().prefs().GetInt(keys::kModo, keys::kModoDefault) == keys::kModeTimeTrial;
  if (cr::GameObject* panel = placePanel.Get()) panel->SetActive(!timeTrial);
  race_.Reset(gameObject().GetComponentInParent<UIController>());
}

void RaceHud::LateUpdate() {
  const UIController* controller = race_.Get();
  // With no controller above, the texts and the bar keep whatever the scene gave them.
  if (!controller) return;
  const RaceOrder& order = controller->raceOrder();
  if (cr::Text* t = place.Get()) t->text = PlaceText(order.PlaceOf(0));
  // A finished lap is a whole one whatever the reading at the line; before any reading there is no lap yet.
  float share = order.finished(0) ? 1.f : (order.lap() > 0 ? order.progress(0) / order.lap() : 0.f);
  // A car 8 metres behind the line on a 400 metre lap gives -0.02, which must become 0 before it
  // reaches the bar's anchor.
  share = std::clamp(share, 0.f, 1.f);
  if (cr::Text* t = lapText.Get()) t->text = LapText(share);
  if (cr::RectTransform* fill = lapFill.Get()) fill->anchorMax.x = share;
}

void RegisterRaceHud(cr::TypeRegistry& types) {
  types.Register<RaceHud>("RaceHud")
      .CR_FIELD(placePanel)
      .CR_FIELD(place)
      .CR_FIELD(lapText)
      .CR_FIELD(lapFill);
}
