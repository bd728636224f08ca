#pragma once
// A racer in the standings: racer id (0 the player, 1 to 4 the opponents) and championship points.
#include <cstdint>

class PojoCorredores {
 public:
  int32_t Id = 0;
  int32_t Puntos = 0;

  PojoCorredores() = default;
  PojoCorredores(int32_t id, int32_t puntos) : Id(id), Puntos(puntos) {}
};
