#pragma once
// Every key of the save store, and the default that its readers pass. Numbered keys are a prefix, the number in
// plain decimal digits (no padding, no separators) and, for some, a suffix: VehicleAccelKey(3) is "vehiculo3accel".
// Build keys only here, so that a typo cannot make a reader and a writer disagree.
#include <cstdint>
#include <string>

namespace keys {

// Plain keys.
inline constexpr char kSound[] = "sound";                  // 1 on, anything else off
inline constexpr char kVib[] = "vib";                      // 1 on, anything else off
inline constexpr char kModo[] = "modo";                    // game mode, see kMode* below
inline constexpr char kLevelId[] = "LevelID";              // circuit carousel position last shown
inline constexpr char kMoneyActual[] = "moneyActual";      // coin balance
inline constexpr char kGanadas[] = "ganadas";              // races won, counted up to 10
inline constexpr char kPosicionFinal[] = "PosicionFinal";  // player's row in the last standings, 0 = top

// Numbered families.
// Lock of vehicle `vehicleIndex`: "Vehiculo"+N+"block" where N is the vehicle index PLUS ONE, so vehicles 1 to 4
// use "Vehiculo2block" to "Vehiculo5block". Vehicle 0 has no lock key (see VehicleHasLock). 1 locked, 0 unlocked.
std::string VehicleBlockKey(int32_t vehicleIndex);
std::string VehicleAccelKey(int32_t vehicleIndex);  // "vehiculo"+N+"accel", N = vehicle index; level 0 to 5
std::string VehicleSpeedKey(int32_t vehicleIndex);  // "vehiculo"+N+"speed", N = vehicle index; level 0 to 5
std::string AchievementKey(int32_t achievement);    // "logro"+N, N = 0 to 7; 1 earned
std::string CircuitTimeKey(int32_t circuit);        // "circuitoTime"+N: best time text, see best_time.h
std::string CircuitPositionKey(int32_t circuit);    // "circuitoPosition"+N: best place 1 to 5
std::string RacerPointsKey(int32_t racer);          // "puntuacioncoche"+N, racer 0 = player, 1 to 4 opponents
std::string RacerCountKey(int32_t racer);           // "vecessumadas"+N: races of the mode run racer N was placed in

// Vehicle 0 is always unlocked and has no lock key; vehicles 1 to 4 do.
constexpr bool VehicleHasLock(int32_t vehicleIndex) { return vehicleIndex >= 1; }

// Defaults passed at reads.
inline constexpr int32_t kSoundDefault = 1;
inline constexpr int32_t kVibDefault = 1;
inline constexpr int32_t kModoDefault = 0;
inline constexpr int32_t kLevelIdDefault = 0;
inline constexpr int32_t kMoneyDefault = 0;  // the garage's reward check passes its in-memory balance instead
inline constexpr int32_t kGanadasDefault = 0;
inline constexpr int32_t kPosicionFinalDefault = 0;
inline constexpr int32_t kVehicleLockedDefault = 1;
inline constexpr int32_t kUpgradeLevelDefault = 0;
inline constexpr int32_t kAchievementDefault = 0;
inline constexpr char kNoBestTime[] = "600";  // the best-time text that means "no record"
inline constexpr int32_t kNoBestPosition = 6;
inline constexpr int32_t kRacerPointsDefault = 0;
inline constexpr int32_t kRacerCountDefault = 0;

// Values with a meaning.
inline constexpr int32_t kOn = 1;  // sound, vib, achievements: only this value counts as on / earned
inline constexpr int32_t kLocked = 1;
inline constexpr int32_t kUnlocked = 0;
inline constexpr int32_t kModeSingleRace = 0;
inline constexpr int32_t kModeTimeTrial = 1;
inline constexpr int32_t kModeTournament = 2;

// Ranges of the numbered families.
inline constexpr int32_t kAchievementCount = 8;
inline constexpr int32_t kRacerCount = 5;
inline constexpr int32_t kMaxUpgradeLevel = 5;

}  // namespace keys
