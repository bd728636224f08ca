/*
 * Duplicates an object tree in two passes. The first creates the objects and components and
 * records in a TreeCopy which copy stands for which original. The second copies the fields through
 * that record, so a reference to something created later in the pass is still remapped. Both
 * public overloads end in Copy, which flattens the source, builds below an inactive root, places
 * it and switches it on last.
 */
#include "engine/scene/instantiate.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/reflect/type_registry.h"

namespace cr {

namespace {

class TreeCopy final : public CopyContext {
 public:
  // A miss, which includes a null reference, hands back the reference unchanged.
  Ref<GameObject> Remap(const Ref<GameObject>& original) override {
    auto it = objects.find(original.Get());
    return it == objects.end() ? original : Ref<GameObject>(it->second);
  }
  Component* Remap(Component* original) override {
    auto it = components.find(original);
    return it == components.end() ? original : it->second;
  }

  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  std::vector<std::pair<const Component*, Component*>> filled;  // original -> copy, in tree order
};

struct Node {
  const GameObject* original;
  int parent;  // index into the node list, -1 for the root
};

// Taken before anything is created: the copy may be placed inside the original's own subtree.
std::vector<Node> Flatten(const GameObject& root) {
  // Breadth-first, so a parent comes before its children: a root with children A and B, and C
  // below A, gives parents -1, 0, 0, 1. Copy relies on this when it looks up made[parent].
  std::vector<Node> nodes{{&root, -1}};
  for (size_t i = 0; i < nodes.size(); ++i)
    for (const auto& child : nodes[i].original->children()) nodes.push_back({child.get(), static_cast<int>(i)});
  return nodes;
}

void CopyObject(const GameObject& src, GameObject& dst, TreeCopy& copy) {
  copy.objects[&src] = &dst;
  // The new object already has a transform, so the two are paired here and the component loop
  // skips it.
  copy.components[&src.transform()] = &dst.transform();
  dst.tag = src.tag;
  dst.layer = src.layer;
  dst.transform().SetLocalPosition(src.transform().localPosition());
  dst.transform().SetLocalRotation(src.transform().localRotation());
  dst.transform().SetLocalScale(src.transform().localScale());
  for (const auto& c : src.components()) {
    const TypeInfo* type = c->type();
    if (c.get() == &src.transform() || !type || !type->create) continue;
    Component& made = dst.AddComponent(type->create(), type);
    made.SetEnabled(c->enabled());
    copy.components[c.get()] = &made;
    copy.filled.emplace_back(c.get(), &made);
  }
}

GameObject& Copy(const GameObject& original, Scene& scene, Transform* parent, const Vector3* position,
                 const Quaternion* rotation) {
  const std::vector<Node> nodes = Flatten(original);

  // Switched off while it is filled: no hook runs until every field is in place.
  auto staged = std::make_unique<GameObject>(original.name);
  staged->SetActive(false);
  GameObject& root = scene.Adopt(std::move(staged), parent);

  TreeCopy copy;
  std::vector<GameObject*> made(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const GameObject& src = *nodes[i].original;
    made[i] = i == 0 ? &root : &scene.CreateObject(src.name, &made[static_cast<size_t>(nodes[i].parent)]->transform());
    // The root above is still off, so a child can take its own flag now.
    if (i > 0) made[i]->SetActive(src.activeSelf());
    CopyObject(src, *made[i], copy);
  }
  // Needs the complete maps, hence a separate loop after the last object is made.
  for (auto& [src, dst] : copy.filled) src->type()->CopyFields(*src, *dst, copy);

  // Without a position or rotation the local values set by CopyObject stand.
  if (position) root.transform().SetPosition(*position);
  if (rotation) root.transform().SetRotation(*rotation);
  root.SetActive(original.activeSelf());
  return root;
}

}  // namespace

GameObject& Instantiate(const GameObject& original, Scene& scene, Transform* parent) {
  return Copy(original, scene, parent, nullptr, nullptr);
}

GameObject& Instantiate(const GameObject& original, Scene& scene, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Copy(original, scene, parent, &position, &rotation);
}

}  // namespace cr
