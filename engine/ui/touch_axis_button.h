#pragma once
// An on-screen control that drives a virtual axis: while a pointer holds it, its axis source moves toward
// axisValue at responseSpeed per second; once released, back toward 0 at returnSpeed. Runs on unscaled time,
// so it keeps working while the game is paused.
#include <set>
#include <string>

#include "engine/scene/component.h"
#include "engine/ui/pointer_handler.h"

namespace cr {

class TouchAxisButton final : public Component, public PointerHandler {
 public:
  std::string axisName = "Horizontal";
  float axisValue = 1;
  float responseSpeed = 3;
  float returnSpeed = 3;

  bool held() const { return !holders_.empty(); }
  float value() const { return value_; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnPointerDown(const PointerEvent& event) override;
  void OnPointerUp(const PointerEvent& event) override;

 private:
  void Attach();
  void Detach();

  int source_ = 0;
  std::string sourceAxis_;  // the axis the source was made for; follows axisName if code changes it
  float value_ = 0;
  std::set<int> holders_;  // pointer ids; two fingers on one button release it only when both lift
};

}  // namespace cr
