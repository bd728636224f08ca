#include "game/race/replay_badge.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "game/race/race_hud.h"

void ShowReplayBadge(cr::Scene& scene, bool shown) {
  RaceHud* hud = scene.FindObjectOfType<RaceHud>();
  cr::GameObject* badge = hud ? hud->gameObject().Find("Replay") : nullptr;
  if (badge && badge->activeSelf() != shown) badge->SetActive(shown);
}
