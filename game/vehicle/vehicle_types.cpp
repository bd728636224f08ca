/*
 * Gathers the registration of eleven behaviour types into one call, each handled by its own
 * function from the headers included above. Those functions tie a type to its scene name and
 * fields, so a new behaviour needs both its include and its call here.
 */
#include "game/vehicle/vehicle_types.h"

#include "engine/reflect/type_registry.h"
#include "game/vehicle/cameras_controller.h"
#include "game/vehicle/game_controller.h"
#include "game/vehicle/gira_coche.h"
#include "game/vehicle/gira_rueda.h"
#include "game/vehicle/girar_rueda.h"
#include "game/vehicle/girar_ruedas_ia.h"
#include "game/vehicle/hover_car_control.h"
#include "game/vehicle/hover_follow_cam.h"
#include "game/vehicle/rotacion_reloj.h"
#include "game/vehicle/tarquel.h"
#include "game/vehicle/tubo_script.h"

void RegisterVehicleBehaviours(cr::TypeRegistry& types) {
  RegisterHoverCarControl(types);
  RegisterTarquel(types);
  RegisterGameController(types);
  RegisterGiraRueda(types);
  RegisterRotacionReloj(types);
  RegisterCamerasController(types);
  RegisterHoverFollowCam(types);
  RegisterGirarRueda(types);
  RegisterGirarRuedasIA(types);
  RegisterTuboScript(types);
  RegisterGiraCoche(types);
}
