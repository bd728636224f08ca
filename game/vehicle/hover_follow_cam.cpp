#include "game/vehicle/hover_follow_cam.h"

#include <cmath>

#include "engine/physics/physics.h"
#include "engine/reflect/type_registry.h"
#include "engine/game_services.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

using namespace cr;

void HoverFollowCam::Awake() {
  GameObject* player = scene().FindWithTag("Player");
  m_player = player;
  if (player) {
    const Vector3 o = transform().position() - player->transform().position();
    m_camHeight = o.y;
    m_camDist = std::sqrt(o.x * o.x + o.z * o.z);
  }
  const int characters = services().project.NameToLayer("Characters");
  m_layerMask = static_cast<int32_t>(~(1u << (static_cast<unsigned>(characters) & 31u)));
}

void HoverFollowCam::Update() {
  // Placed anew each frame from the car alone, so a run that shows nothing can leave it.
  if (!services().drawsFrames()) return;
  GameObject* player = m_player.Get();
  if (!player) return;
  const Transform& car = player->transform();
  const Vector3 carPos = car.position();
  const Vector3 b = -car.forward();
  // Not normalised: the offset shrinks toward straight above as the car pitches.
  const Vector3 f(b.x, 0, b.z);
  const Vector3 d = f * m_camDist + Vec3::up * m_camHeight;
  if (auto hit = scene().Service<Physics>().Raycast(carPos, d, m_camDist, m_layerMask))
    transform().SetPosition(hit->point);
  else
    transform().SetPosition(carPos + d);
  transform().LookAt(carPos, Vec3::up);
}

void RegisterHoverFollowCam(TypeRegistry& types) { types.Register<HoverFollowCam>("HoverFollowCam"); }
