#include "game/vehicle/rotacion_reloj.h"
