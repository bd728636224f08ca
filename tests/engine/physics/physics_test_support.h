#pragma once
// The behaviour harness with an empty live scene, and helpers that put bodies and colliders in from code.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime.h"
#include "tests/support/test_world.h"

namespace crtest {

// Writes down the physics callbacks its object receives.
struct ContactLog : cr::Component {
  std::vector<std::string> triggers;    // the other collider's object name
  std::vector<std::string> collisions;  // the other collider's object name
  std::vector<cr::Collision> seen;
  std::function<void()> onEvent;
  void OnTriggerEnter(cr::Collider& other) override {
    triggers.push_back(other.gameObject().name);
    if (onEvent) onEvent();
  }
  void OnCollisionEnter(const cr::Collision& c) override {
    collisions.push_back(c.gameObject()->name);
    seen.push_back(c);
    if (onEvent) onEvent();
  }
};

class PhysicsTest : public ::testing::Test, protected TestWorld {
 protected:
  cr::Physics& physics() { return service<cr::Physics>(); }

  cr::GameObject& Object(const std::string& name, const cr::Vector3& position, cr::Transform* parent = nullptr) {
    return Create(name, position, parent);
  }
  cr::BoxCollider& AddBox(cr::GameObject& o, const cr::Vector3& size) {
    auto& box = o.AddComponent<cr::BoxCollider>();
    box.SetSize(size);
    return box;
  }
  // A box with a body of `mass`, or a static box when mass is 0.
  cr::GameObject& Box(const std::string& name, const cr::Vector3& position, const cr::Vector3& size, float mass) {
    cr::GameObject& o = Object(name, position);
    AddBox(o, size);
    if (mass > 0) o.AddComponent<cr::Rigidbody>().SetMass(mass);
    return o;
  }
  static cr::Rigidbody& Body(cr::GameObject& o) { return *o.GetComponent<cr::Rigidbody>(); }
};

}  // namespace crtest
