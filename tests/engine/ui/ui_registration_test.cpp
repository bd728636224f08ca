/*
 * Loads small scenes from JSON text and checks what reaches the live components. Text goes through
 * a parse step and a build step, and the tests then find objects by slash path and read their
 * fields. One test goes further: it makes the scene active and sends pointer events, so that the
 * bindings written in the text have to call their handlers. The last two cover the error for an
 * unknown alignment name and the conversions between anchors, names and points.
 */
#include "engine/ui/ui_registration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/runtime.h"
#include "engine/scene/scene_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_axis_button.h"

namespace {

// Settings other than echoLog keep their defaults. Each test that loads a scene builds its own
// runtime from this, so no scene or log carries over between them.
cr::RuntimeConfig Quiet() {
  cr::RuntimeConfig config;
  config.echoLog = false;
  return config;
}

// Parsing and building share one error string, and a null result can come from either stage, so
// callers test the pointer first and then print the error. The caller owns the scene, which
// outlives the local loader.
std::unique_ptr<cr::Scene> LoadText(cr::Runtime& runtime, const std::string& text, std::string& error) {
  cr::SceneLoader loader(runtime.context);
  if (!loader.ParseText(text, "scenes/ui.json", error)) return nullptr;
  return loader.Build("UiTest", error);
}

// A small menu as the scene files write it.
const char* const kMenu = R"({ "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas", "sortingOrder": 2 } ], "children": [
    { "name": "Title", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
          "anchoredPosition": [0, -20], "sizeDelta": [-40, 80] },
        { "type": "Text", "text": "Circuit Rush", "fontSize": 48, "alignment": "MiddleCenter",
          "color": [1, 0.5, 0, 1] } ] },
    { "name": "Play", "components": [
        { "type": "RectTransform", "sizeDelta": [300, 90] },
        { "type": "Image", "preserveAspect": true, "raycastTarget": true },
        { "type": "Button", "interactable": false, "pressedColor": [0.5, 0.5, 0.5, 1],
          "onClick": [ { "target": "Canvas/Play", "component": "AudioSource", "handler": "Play" } ] },
        { "type": "AudioSource", "volume": 0.5, "pitch": 1.5, "loop": true, "minDistance": 5,
          "spatialBlend": 1, "playOnAwake": false } ] },
    { "name": "Gas", "components": [
        { "type": "RectTransform" }, { "type": "Image" },
        { "type": "TouchAxisButton", "axisName": "Vertical", "axisValue": -1, "responseSpeed": 4,
          "returnSpeed": 6 },
        { "type": "EventTrigger",
          "onPointerDown": [ { "target": "Canvas/Play", "component": "AudioSource", "handler": "Play" } ],
          "onPointerUp": [ { "target": "Canvas/Play", "component": "AudioSource", "handler": "Stop" } ] } ] },
    { "name": "Progress", "components": [
        { "type": "RectTransform" },
        { "type": "Slider", "minValue": 0, "maxValue": 100, "value": 30, "wholeNumbers": true,
          "interactable": false, "fillRect": "Canvas/Progress/Fill" } ],
      "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" } ] } ] } ] } ] })";

TEST(UiTypesTest, SceneFilesSetEveryRegisteredField) {
  cr::Runtime runtime(Quiet());
  std::string error;
  std::unique_ptr<cr::Scene> scene = LoadText(runtime, kMenu, error);
  // An ASSERT, because the lines below dereference the scene; on failure it prints the loader's
  // message and ends the test.
  ASSERT_TRUE(scene) << error;

  EXPECT_EQ(scene->FindPath("Canvas")->GetComponent<cr::Canvas>()->sortingOrder, 2);

  cr::GameObject* title = scene->FindPath("Canvas/Title");
  auto* rt = title->GetComponent<cr::RectTransform>();
  EXPECT_EQ(rt->anchorMin, cr::Vector2(0, 1));
  EXPECT_EQ(rt->anchorMax, cr::Vector2(1, 1));
  // 0.5 has an exact binary form, so exact comparison of floats holds here and in the checks
  // below.
  EXPECT_EQ(rt->pivot, cr::Vector2(0.5f, 1));
  EXPECT_EQ(rt->anchoredPosition, cr::Vector2(0, -20));
  EXPECT_EQ(rt->sizeDelta, cr::Vector2(-40, 80));
  auto* text = title->GetComponent<cr::Text>();
  EXPECT_EQ(text->text, "Circuit Rush");
  EXPECT_EQ(text->fontSize, 48);
  EXPECT_EQ(text->alignment, cr::TextAnchor::MiddleCenter);
  // The extra parentheses keep the commas of the braced list from splitting the macro's arguments.
  EXPECT_EQ(text->color, (cr::Color{1, 0.5f, 0, 1}));
  // The Title's text sets no raycastTarget, so this reads the default.
  EXPECT_FALSE(text->raycastTarget);

  cr::GameObject* play = scene->FindPath("Canvas/Play");
  EXPECT_TRUE(play->GetComponent<cr::Image>()->preserveAspect);
  auto* button = play->GetComponent<cr::Button>();
  EXPECT_FALSE(button->interactable);
  EXPECT_EQ(button->pressedColor, (cr::Color{0.5f, 0.5f, 0.5f, 1}));
  // Here the binding is asked for as component and handler joined by a dot; the Gas check below
  // uses the bare handler name. Both forms have to match.
  EXPECT_TRUE(button->onClick.Calls("AudioSource.Play", nullptr));
  auto* audio = play->GetComponent<cr::AudioSource>();
  EXPECT_EQ(audio->volume, 0.5f);
  EXPECT_EQ(audio->pitch, 1.5f);
  EXPECT_TRUE(audio->loop);
  EXPECT_EQ(audio->minDistance, 5);
  EXPECT_EQ(audio->spatialBlend, 1);
  EXPECT_FALSE(audio->playOnAwake);

  cr::GameObject* gas = scene->FindPath("Canvas/Gas");
  auto* axis = gas->GetComponent<cr::TouchAxisButton>();
  EXPECT_EQ(axis->axisName, "Vertical");
  EXPECT_EQ(axis->axisValue, -1);
  EXPECT_EQ(axis->responseSpeed, 4);
  EXPECT_EQ(axis->returnSpeed, 6);
  EXPECT_TRUE(gas->GetComponent<cr::EventTrigger>()->onPointerUp.Calls("Stop", nullptr));

  auto* slider = scene->FindPath("Canvas/Progress")->GetComponent<cr::Slider>();
  EXPECT_EQ(slider->maxValue, 100);
  // 30 is whole and lies between 0 and 100, so neither the range nor wholeNumbers gives a reason
  // to change it.
  EXPECT_EQ(slider->value, 30);
  EXPECT_TRUE(slider->wholeNumbers);
  EXPECT_FALSE(slider->interactable);
  // The reference is written as a path to a child that appears later in the text, and it must end
  // up at that child's own RectTransform.
  EXPECT_EQ(slider->fillRect.Get(), scene->FindPath("Canvas/Progress/Fill")->GetComponent<cr::RectTransform>());
}

TEST(UiTypesTest, PressBindingsReachTheirHandlersThroughARealPointer) {
  cr::Runtime runtime(Quiet());
  std::string error;
  std::unique_ptr<cr::Scene> loaded = LoadText(runtime, kMenu, error);
  ASSERT_TRUE(loaded) << error;
  // The reference is taken before the move below empties the pointer. The scene itself stays where
  // it is on the heap, now owned by the runtime's scene manager.
  cr::Scene& scene = *loaded;
  runtime.scenes.SetActiveScene(std::move(loaded));
  scene.Activate();
  auto* audio = scene.FindPath("Canvas/Play")->GetComponent<cr::AudioSource>();
  // The scene text names no clip, so the test supplies one for the source to play. No frames run
  // between press and release, so it cannot simply play out.
  audio->clip = std::make_shared<cr::AudioClip>();
  audio->clip->length = 2;

  // The gas pedal sits in the middle of the screen (default rect, centred) under the disabled play button;
  // Gas is drawn later, so it is on top.
  runtime.PointerDown(1, {640, 360});
  // playOnAwake is false in the text, so the sound can only come from the press: the trigger on
  // Gas calls Play on a component of another object.
  EXPECT_TRUE(audio->isPlaying());
  runtime.PointerUp(1, {640, 360});
  EXPECT_FALSE(audio->isPlaying());
}

TEST(UiTypesTest, BadAlignmentIsALoadErrorNamingTheField) {
  cr::Runtime runtime(Quiet());
  std::string error;
  auto scene = LoadText(runtime, R"({ "objects": [ { "name": "Label", "components": [
      { "type": "Text", "alignment": "Centre" } ] } ] })",
                        error);
  EXPECT_FALSE(scene);
  EXPECT_NE(error.find("alignment"), std::string::npos) << error;
  EXPECT_NE(error.find("'Centre'"), std::string::npos) << error;
  // UpperLeft appears nowhere in the scene text, so finding it shows that the message offers a
  // valid name.
  EXPECT_NE(error.find("UpperLeft"), std::string::npos) << error;
}

TEST(UiTypesTest, TextAnchorNamesAndPoints) {
  // Goes from value to name and back for 0 to 8. The returned flag is asserted too, because back
  // starts at value 0 and would equal the first anchor even if nothing were written to it.
  for (int i = 0; i < 9; ++i) {
    auto anchor = static_cast<cr::TextAnchor>(i);
    cr::TextAnchor back{};
    ASSERT_TRUE(cr::TextAnchorFromName(cr::TextAnchorName(anchor), back));
    EXPECT_EQ(back, anchor);
  }
  // Points run from 0 at the left to 1 at the right, and from 0 at the bottom to 1 at the top.
  EXPECT_EQ(cr::TextAnchorPoint(cr::TextAnchor::UpperLeft), cr::Vector2(0, 1));
  EXPECT_EQ(cr::TextAnchorPoint(cr::TextAnchor::MiddleCenter), cr::Vector2(0.5f, 0.5f));
  EXPECT_EQ(cr::TextAnchorPoint(cr::TextAnchor::LowerRight), cr::Vector2(1, 0));
}

}  // namespace
