/*
 * Forwards a component's calls to its owning GameObject and to that object's scene; apart from
 * SetEnabled, these calls need the component attached to an object first.
 */
#include "engine/scene/component.h"

#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace cr {

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return *owner_->scene(); }
SceneContext& Component::context() const { return owner_->scene()->context(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // While unattached or on an inactive object, only the flag changes; ActivateComponent reads it
  // on the next activation.
  if (!owner_ || !owner_->activeInHierarchy()) return;
  if (value)
    owner_->ActivateComponent(*this);
  else
    owner_->DeactivateComponent(*this, false);
}

RoutineId Component::StartRoutine(Routine routine) { return scene().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { scene().StopRoutine(id); }
void Component::StopAllRoutines() { scene().StopAllRoutines(*this); }

}  // namespace cr
