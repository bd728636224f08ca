/*
 * Gathers the frontend's separate registration functions into one call and passes the same
 * registry to each. No field or handler is described here, so a change to a behaviour's fields
 * belongs in its own registration function. A further behaviour needs its header included and its
 * function called here to join the list.
 */
#include "game/frontend/frontend_behaviours.h"

#include "engine/reflect/type_registry.h"
#include "game/frontend/cars_controller.h"
#include "game/frontend/controls_controller.h"
#include "game/frontend/default_focus.h"
#include "game/frontend/graphics_row.h"
#include "game/frontend/inicio_controller.h"
#include "game/frontend/key_bindings_page.h"
#include "game/frontend/level_controller.h"
#include "game/frontend/loading_controller.h"
#include "game/frontend/menu_controller.h"
#include "game/frontend/move_element_canvas.h"
#include "game/frontend/select_mode_controller.h"
#include "game/frontend/setts_controller.h"

void RegisterFrontendBehaviours(cr::TypeRegistry& types) {
  RegisterInicioController(types);
  RegisterMenuController(types);
  RegisterSelectModeController(types);
  RegisterLoadingController(types);
  RegisterLevelController(types);
  RegisterCarsController(types);
  RegisterSettsController(types);
  RegisterControlsController(types);
  RegisterKeyBindingsPage(types);
  RegisterGraphicsRow(types);
  RegisterMoveElementCanvas(types);
  RegisterDefaultFocus(types);
}
