/*
 * Builds the numbered save-store keys by joining a prefix, a decimal number and an optional
 * suffix. The keys are case-sensitive text: the lock key starts with a capital V, the two upgrade
 * keys do not.
 */
#include "game/state/save_keys.h"

namespace keys {
namespace {

std::string Numbered(const char* prefix, int64_t n, const char* suffix = "") {
  return prefix + std::to_string(n) + suffix;
}

}  // namespace

// Widened to 64 bits before adding one, so even the largest index cannot overflow.
std::string VehicleBlockKey(int32_t vehicleIndex) { return Numbered("Vehiculo", int64_t{vehicleIndex} + 1, "block"); }
std::string VehicleAccelKey(int32_t vehicleIndex) { return Numbered("vehiculo", vehicleIndex, "accel"); }
std::string VehicleSpeedKey(int32_t vehicleIndex) { return Numbered("vehiculo", vehicleIndex, "speed"); }
std::string AchievementKey(int32_t achievement) { return Numbered("logro", achievement); }
std::string CircuitTimeKey(int32_t circuit) { return Numbered("circuitoTime", circuit); }
std::string CircuitPositionKey(int32_t circuit) { return Numbered("circuitoPosition", circuit); }
std::string RacerPointsKey(int32_t racer) { return Numbered("puntuacioncoche", racer); }
std::string RacerCountKey(int32_t racer) { return Numbered("vecessumadas", racer); }

}  // namespace keys
