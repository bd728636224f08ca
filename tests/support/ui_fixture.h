#pragma once
// A runtime with a recording device and an empty live scene, plus helpers that build UI trees from code.
// Screen pixels have their origin at the top left; with the default 1280x720 screen, canvas units are
// pixels with y flipped (canvas y = 720 - screen y).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/runtime.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace crtest {

class UiFixture : public ::testing::Test {
 protected:
  static cr::RuntimeConfig Quiet() {
    cr::RuntimeConfig config;
    config.echoLog = false;
    return config;
  }

  UiFixture() {
    auto device = std::make_unique<cr::RecordingDevice>();
    device_ = device.get();
    runtime.SetDevice(std::move(device));
    auto scene = std::make_unique<cr::Scene>(runtime.context, "T");
    scene_ = scene.get();
    runtime.scenes.SetActiveScene(std::move(scene));
    scene_->Activate();
  }

  cr::Scene& scene() { return *scene_; }
  cr::RecordingDevice& device() { return *device_; }
  cr::EventSystem& events() { return scene_->Service<cr::EventSystem>(); }

  cr::GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    cr::GameObject& o = scene_->CreateObject(name);
    o.AddComponent<cr::Canvas>().sortingOrder = sortingOrder;
    return o;
  }

  // An element with its pivot at `centre` (canvas units from the parent's centre) and the given size.
  cr::GameObject& MakeElement(const std::string& name, cr::GameObject& parent, cr::Vector2 centre, cr::Vector2 size,
                              bool withImage = true) {
    cr::GameObject& o = scene_->CreateObject(name, &parent.transform());
    auto& rt = o.AddComponent<cr::RectTransform>();
    rt.anchoredPosition = centre;
    rt.sizeDelta = size;
    if (withImage) o.AddComponent<cr::Image>();
    return o;
  }

  // Screen pixels of a canvas point on the default 1280x720 screen.
  static cr::Vector2 Screen(float canvasX, float canvasY) { return {canvasX, 720.f - canvasY}; }

  void Tap(int pointerId, cr::Vector2 screenPos) {
    runtime.PointerDown(pointerId, screenPos);
    runtime.PointerUp(pointerId, screenPos);
  }

  cr::Runtime runtime{Quiet()};

 private:
  cr::RecordingDevice* device_ = nullptr;
  cr::Scene* scene_ = nullptr;
};

}  // namespace crtest
