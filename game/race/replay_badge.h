#pragma once
// "REPLAY" on the race HUD (its `Replay` panel, hidden in play) while a replay plays, with the replay's camera keys;
// "PAUSED" in its place while the replay is paused.
namespace cr {
class Scene;
}  // namespace cr

// Shows or hides the badge of the scene's race HUD; nothing in a scene without one.
void ShowReplayBadge(cr::Scene& scene, bool shown, bool paused = false);
