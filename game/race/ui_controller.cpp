#include "game/race/ui_controller.h"
