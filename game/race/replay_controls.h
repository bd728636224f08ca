#pragma once
// The race HUD's buttons that a replay answers itself while it plays (no pointer reaches the game then): the
// camera button switches the camera, as C does, and the pause button pauses the replay, as P does.
namespace cr {
class GameObject;
}  // namespace cr

enum class ReplayControl { None, Camera, Pause };

// What a pointer over `hit` (EventSystem::HitTest) works during a replay.
ReplayControl ReplayControlAt(const cr::GameObject* hit);
