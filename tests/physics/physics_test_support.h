#pragma once
// A live scene with nothing in it, and helpers that put bodies and colliders in from code.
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

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    cr::RuntimeConfig config;
    config.echoLog = false;
    rt_ = std::make_unique<cr::Runtime>(std::move(config));
    rt_->project.layers = {"Default",    "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                           "Characters", "Bike"};
    auto scene = std::make_unique<cr::Scene>(*rt_, "physics");
    scene_ = scene.get();
    rt_->scenes.SetActiveScene(std::move(scene));
  }

  cr::Runtime& rt() { return *rt_; }
  cr::Scene& scene() { return *scene_; }
  cr::Physics& physics() { return scene_->Service<cr::Physics>(); }

  // One frame of 0.02 s is exactly one physics step.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) rt_->Frame(0.02);
  }

  cr::GameObject& Object(const std::string& name, const cr::Vector3& position, cr::Transform* parent = nullptr) {
    cr::GameObject& o = scene_->CreateObject(name, parent);
    o.transform().localPosition = position;
    return o;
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

 private:
  std::unique_ptr<cr::Runtime> rt_;
  cr::Scene* scene_ = nullptr;
};

}  // namespace crtest
