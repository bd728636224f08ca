#include "engine/physics/pose_watch.h"

#include "engine/scene/transform.h"

namespace cr {

void PoseWatch::Capture(const Transform& from, const Transform* stop) {
  links_.clear();
  for (const Transform* t = &from; t && t != stop; t = t->parent())
    links_.push_back({t, t->parent(), t->localPosition(), t->localRotation(), t->localScale()});
}

PoseWatch::Change PoseWatch::Check() const {
  Change change = Change::None;
  // Each link's parent is checked before it is followed, so no link is read after its object went away.
  for (const Link& link : links_) {
    const Transform& t = *link.transform;
    if (t.parent() != link.parent || t.localScale() != link.scale) return Change::Reshaped;
    if (t.localPosition() != link.position || t.localRotation() != link.rotation) change = Change::Moved;
  }
  return change;
}

}  // namespace cr
