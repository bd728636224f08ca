/*
 * Merges static colliders of equal friction and bounciness into one massless compound body, and
 * finds out when a transform they depend on has changed. For picks the group, Build makes its body
 * and records a link for each collider's transform and every ancestor, and CheckMoved compares
 * changed transforms with those links. Leave and CheckMoved mark a group dirty without touching
 * its compound, which changes when Build next runs. Build and Forget set linksStale_, so
 * CheckMoved refills its lookup before using it.
 */
#include "engine/physics/static_groups.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/collider.h"
#include "engine/physics/collider_shape.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace cr {

StaticGroupRecord& StaticGroups::For(const Collider& c) {
  for (StaticGroupRecord* g : groups_)
    if (g->friction == c.friction() && g->bounciness == c.bounciness()) return *g;
  auto& g = world_.NewRecord<StaticGroupRecord>();
  g.friction = c.friction();
  g.bounciness = c.bounciness();
  groups_.push_back(&g);
  return g;
}

void StaticGroups::Forget(StaticGroupRecord& g) {
  // linkOf_ may still point at this group; the stale flag has it refilled before the next lookup.
  groups_.erase(std::remove(groups_.begin(), groups_.end(), &g), groups_.end());
  linksStale_ = true;
}

void StaticGroups::Build(StaticGroupRecord& r) {
  world_.TakeDown(r);
  r.dirty = false;
  r.watch.Clear();
  // Leave empties slots without erasing them, so child numbers stay valid until this point; the
  // loop below numbers the remaining colliders afresh.
  r.colliders.erase(std::remove(r.colliders.begin(), r.colliders.end(), nullptr), r.colliders.end());
  r.links.clear();
  r.below.clear();
  linksStale_ = true;
  if (r.colliders.empty()) return;
  std::unordered_map<const Transform*, uint32_t> linkOf;
  // The compound keeps its own tree of child boxes, so a contact or a ray looks at the few children near it.
  auto* compound = new btCompoundShape(true, static_cast<int>(r.colliders.size()));
  for (size_t i = 0; i < r.colliders.size(); ++i) {
    Collider& c = *r.colliders[i];
    c.child_ = static_cast<int>(i);
    ColliderShape made = MakeShape(c);
    const Transform& t = c.transform();
    const Quaternion rot = t.rotation();
    // The compound's body starts at the identity pose, so a child's place in it is its world pose.
    compound->addChildShape(btTransform(Bt(rot), Bt(t.position() + rot * made.offset)), made.shape);
    r.childShapes.push_back(made.shape);
    // Moving an ancestor moves the collider too, so each one gets a link, shared between its
    // colliders. Two pieces under one root parent give three links: the first piece with below
    // {0}, the parent with {0, 1}, the second piece with {1}.
    for (const Transform* at = &t; at; at = at->parent()) {
      auto [it, fresh] = linkOf.emplace(at, static_cast<uint32_t>(r.links.size()));
      if (fresh) {
        r.links.push_back({at, at->gameObject().parent(), at->localPosition(), at->localRotation(), at->localScale()});
        r.below.emplace_back();
      }
      r.below[it->second].push_back(static_cast<uint32_t>(i));
    }
  }
  r.shape = compound;
  btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, compound);
  info.m_friction = r.friction;
  info.m_restitution = r.bounciness;
  r.bt = new btRigidBody(info);
  // Converted to the base type first, so that the untyped pointer can be cast back to
  // PhysicsRecord whatever the record's kind.
  r.bt->setUserPointer(static_cast<PhysicsRecord*>(&r));
  world_.AddToWorld(r);
}

void StaticGroups::Leave(StaticGroupRecord& group, size_t child) {
  Collider* c = group.colliders[child];
  if (!c) return;
  group.colliders[child] = nullptr;
  group.dirty = true;
  auto& own = world_.NewRecord<StaticRecord>();
  own.colliders = {c};
  own.moving = true;
  c->record_ = &own;
  c->child_ = 0;
}

bool StaticGroups::CheckMoved(Scene& scene, std::vector<std::pair<StaticGroupRecord*, size_t>>& leaving) {
  const std::vector<Ref<Transform>> changed = scene.TakeChangedTransforms();
  if (linksStale_) {
    linksStale_ = false;
    linkOf_.clear();
    for (StaticGroupRecord* g : groups_)
      for (uint32_t i = 0; i < g->links.size(); ++i) linkOf_[g->links[i].transform].emplace_back(g, i);
  }
  bool reshaped = false;
  for (const Ref<Transform>& ref : changed) {
    Transform* t = ref.Get();
    if (!t) continue;
    t->ClearChanged();
    auto found = linkOf_.find(t);
    if (found == linkOf_.end()) continue;
    for (auto [group, i] : found->second) {
      // A dirty group will be built again from the current transforms, so its old links no longer
      // matter.
      if (group->dirty) continue;
      // The values are still compared: a transform set back to where it was, or listed before its group was
      // built, has not moved.
      const StaticGroupRecord::Link& link = group->links[i];
      // A new parent or scale outweighs a move: the whole group is rebuilt, whereas a plain move
      // lists just the colliders below this link.
      if (t->gameObject().parent() != link.parent || t->localScale() != link.scale)
        group->dirty = reshaped = true;
      else if (t->localPosition() != link.position || t->localRotation() != link.rotation)
        for (uint32_t child : group->below[i]) leaving.emplace_back(group, child);
    }
  }
  return reshaped;
}

}  // namespace cr
