#include "game/vehicle/rotacion_reloj.h"

bool rotacion_reloj::puedeGirar = false;
