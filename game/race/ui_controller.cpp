#include "game/race/ui_controller.h"

bool UIController::terminado = false;
