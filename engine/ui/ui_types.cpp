/*
 * Describes the UI components to the type registry, pairing a name string with a pointer to the
 * member it stands for. Everything happens in one pass over RegisterUiTypes, which keeps no state
 * of its own. The string and the member are separate, so renaming a member in C++ leaves the
 * registered name as it was, and changing the string changes the name that lookups must use.
 */
#include "engine/ui/ui_types.h"

#include "engine/reflect/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_axis_button.h"

namespace cr {

void RegisterUiTypes(TypeRegistry& types) {
  types.Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);

  types.Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta);

  // The colour and raycast flag are listed once, here; Image and Text below name Graphic as their
  // second type argument and add just what is their own.
  types.Register<Graphic>("Graphic").Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  types.Register<Image, Graphic>("Image")
      .Field("sprite", &Image::sprite)
      .Field("preserveAspect", &Image::preserveAspect);
  types.Register<Text, Graphic>("Text")
      .Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment);

  types.Register<Button>("Button")
      .Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("targetGraphic", &Button::targetGraphic)
      .Field("normalColor", &Button::normalColor)
      .Field("highlightedColor", &Button::highlightedColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor);

  types.Register<EventTrigger>("EventTrigger")
      .Field("onPointerDown", &EventTrigger::onPointerDown)
      .Field("onPointerUp", &EventTrigger::onPointerUp);

  // The field name interactable is also used by Button; the two do not clash, as each belongs to
  // the chain of its own type.
  types.Register<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("interactable", &Slider::interactable)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect);

  // The four public settings. The held pointers and the current value are private and stay out, so
  // a new button starts at 0 with nothing holding it.
  types.Register<TouchAxisButton>("TouchAxisButton")
      .Field("axisName", &TouchAxisButton::axisName)
      .Field("axisValue", &TouchAxisButton::axisValue)
      .Field("responseSpeed", &TouchAxisButton::responseSpeed)
      .Field("returnSpeed", &TouchAxisButton::returnSpeed);
}

}  // namespace cr
