/*
 * Passes pointer downs and ups on to the bound handler lists.
 */
#include "engine/ui/event_trigger.h"

namespace cr {

void EventTrigger::OnPointerDown(const PointerEvent&) { onPointerDown.Invoke(); }

void EventTrigger::OnPointerUp(const PointerEvent&) { onPointerUp.Invoke(); }

}  // namespace cr
