/*
 * Finds the replay badge below the race HUD and sets its visibility and title. The title is
 * rewritten on each call that finds it, so pausing changes the wording while the badge stays up.
 */
#include "game/race/replay_badge.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/text.h"
#include "game/race/race_hud.h"

void ShowReplayBadge(cr::Scene& scene, bool shown, bool paused) {
  RaceHud* hud = scene.FindObjectOfType<RaceHud>();
  cr::GameObject* badge = hud ? hud->gameObject().Find("Replay") : nullptr;
  if (!badge) return;
  if (badge->activeSelf() != shown) badge->SetActive(shown);
  cr::GameObject* title = badge->Find("Title");
  if (cr::Text* text = title ? title->GetComponent<cr::Text>() : nullptr) text->text = paused ? "PAUSED" : "REPLAY";
}
