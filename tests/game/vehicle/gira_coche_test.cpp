// The garage turntable turns at 40 degrees a second of game time, clockwise from above, and stands still at
// time scale 0.
#include "game/vehicle/gira_coche.h"

#include <gtest/gtest.h>

#include "engine/runtime.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace {

TEST(GiraCoche, TurnsFortyDegreesASecondAboutItsUpAxis) {
  cr::RuntimeConfig config;
  config.echoLog = false;
  cr::Runtime rt(config);
  auto scene = std::make_unique<cr::Scene>(rt.context, "Garage");
  cr::GameObject& table = scene->CreateObject("Turntable");
  table.transform().SetLocalRotation(cr::EulerToQuaternion({0, 30, 0}));
  table.AddComponent<gira_coche>();
  rt.scenes.SetActiveScene(std::move(scene));
  for (int i = 0; i < 25; ++i) rt.Frame(0.02);  // 0.5 s
  EXPECT_NEAR(table.transform().eulerAngles().y, 50, 0.01);
  EXPECT_NEAR(table.transform().eulerAngles().x, 0, 0.01);
  rt.time.timeScale = 0;
  for (int i = 0; i < 25; ++i) rt.Frame(0.02);
  EXPECT_NEAR(table.transform().eulerAngles().y, 50, 0.01);
}

}  // namespace
