#pragma once
// Load-time checks the track behaviours share.
#include <string>

#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

// The name of the collider under every car that the track's triggers react to.
inline constexpr const char* kCarBottomCollider = "ColliderBottom";

// "" when the component's own object has a trigger collider for the car to enter.
std::string CheckTriggerVolume(const cr::Component& component);

// "" when `ref` names an object that carries a `T`.
template <class T>
std::string CheckNamedComponent(const cr::Ref<cr::GameObject>& ref, const char* fieldName, const char* typeName,
                                std::string& field) {
  const cr::GameObject* target = ref.Get();
  if (target && target->GetComponent<T>()) return "";
  field = fieldName;
  if (!target) return std::string("names no object: it must name the object with the ") + typeName;
  return "'" + target->name + "' has no " + typeName;
}
