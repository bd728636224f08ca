/*
 * Tells the type registry which UI components exist and which of their fields it may handle by
 * name. RegisterUiTypes makes one chain of calls per component, and a field left out of its chain
 * is not known to the registry through this function.
 */
#include "engine/ui/ui_registration.h"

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
#include "engine/ui/touch_controls.h"

namespace cr {

void RegisterUiTypes(TypeRegistry& types) {
  // receivesWhileBlocked, which CanvasesInDrawOrder reads, is not registered here.
  types.Register<Canvas>("Canvas").CR_FIELD(sortingOrder);

  types.Register<RectTransform>("RectTransform")
      .CR_FIELD(anchorMin)
      .CR_FIELD(anchorMax)
      .CR_FIELD(pivot)
      .CR_FIELD(anchoredPosition)
      .CR_FIELD(sizeDelta);

  // Graphic comes ahead of Image and Text, which name it as their second type argument and list
  // just their own fields.
  types.Register<Graphic>("Graphic").CR_FIELD(color).CR_FIELD(raycastTarget);
  types.Register<Image, Graphic>("Image").CR_FIELD(sprite).CR_FIELD(preserveAspect);
  types.Register<Text, Graphic>("Text").CR_FIELD(text).CR_FIELD(fontSize).CR_FIELD(alignment);

  types.Register<Button>("Button")
      .CR_FIELD(interactable)
      .CR_FIELD(onClick)
      .CR_FIELD(targetGraphic)
      .CR_FIELD(normalColor)
      .CR_FIELD(highlightedColor)
      .CR_FIELD(pressedColor)
      .CR_FIELD(disabledColor);

  types.Register<EventTrigger>("EventTrigger").CR_FIELD(onPointerDown).CR_FIELD(onPointerUp);

  types.Register<Slider>("Slider")
      .CR_FIELD(minValue)
      .CR_FIELD(maxValue)
      .CR_FIELD(value)
      .CR_FIELD(wholeNumbers)
      .CR_FIELD(interactable)
      .CR_FIELD(onValueChanged)
      .CR_FIELD(fillRect)
      .CR_FIELD(handleRect);

  types.Register<TouchAxisButton>("TouchAxisButton")
      .CR_FIELD(axisName)
      .CR_FIELD(axisValue)
      .CR_FIELD(responseSpeed)
      .CR_FIELD(returnSpeed);

  // No fields: its members are all private running state, built up by Hide and emptied by Show.
  types.Register<TouchControls>("TouchControls");
}

}  // namespace cr
