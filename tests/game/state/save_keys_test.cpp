/*
 * Pins the exact text of the keys under which the game saves its progress, since a changed letter
 * would make existing saves read as absent. Builder functions join a prefix, a number and
 * sometimes a suffix, and plain constants cover the rest along with their default values. The last
 * test builds the whole set and checks that no two keys coincide, taking the vehicle count from
 * the shipped facts table.
 */
#include "game/state/save_keys.h"

#include <gtest/gtest.h>

#include "tests/game/source_facts.h"

#include <functional>
#include <set>
#include <string>

namespace {

// The lock key counts from one while the speed and acceleration keys count from zero, so vehicle 1
// has "Vehiculo2block" beside "vehiculo1speed". The capital V is part of the key too.
TEST(SaveKeys, NumberedKeysArePrefixNumberSuffix) {
  struct Case {
    std::string built;
    const char* expected;
  };
  const Case cases[] = {
      {keys::VehicleAccelKey(3), "vehiculo3accel"},
      {keys::VehicleSpeedKey(0), "vehiculo0speed"},
      {keys::VehicleSpeedKey(4), "vehiculo4speed"},
      {keys::VehicleBlockKey(1), "Vehiculo2block"},  // the lock key's number is the index plus one
      {keys::VehicleBlockKey(4), "Vehiculo5block"},
      {keys::AchievementKey(0), "logro0"},
      {keys::AchievementKey(7), "logro7"},
      {keys::CircuitTimeKey(12), "circuitoTime12"},
      {keys::CircuitTimeKey(0), "circuitoTime0"},
      {keys::CircuitPositionKey(5), "circuitoPosition5"},
      {keys::CircuitPositionKey(10), "circuitoPosition10"},
      {keys::RacerPointsKey(0), "puntuacioncoche0"},
      {keys::RacerPointsKey(4), "puntuacioncoche4"},
      {keys::RacerCountKey(0), "vecessumadas0"},
      {keys::RacerCountKey(3), "vecessumadas3"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(SaveKeys, PlainKeysAndDefaults) {
  EXPECT_STREQ(keys::kSound, "sound");
  EXPECT_STREQ(keys::kVib, "vib");
  EXPECT_STREQ(keys::kModo, "modo");
  EXPECT_STREQ(keys::kLevelId, "LevelID");
  EXPECT_STREQ(keys::kMoneyActual, "moneyActual");
  EXPECT_STREQ(keys::kGanadas, "ganadas");
  EXPECT_STREQ(keys::kPosicionFinal, "PosicionFinal");
  // The missing time is text, because best times are stored as text; the missing position below it
  // is a number.
  EXPECT_STREQ(keys::kNoBestTime, "600");
  EXPECT_EQ(keys::kNoBestPosition, 6);
  EXPECT_EQ(keys::kVehicleLockedDefault, 1);
  EXPECT_EQ(keys::kSoundDefault, 1);
  EXPECT_EQ(keys::kVibDefault, 1);
  EXPECT_FALSE(keys::VehicleHasLock(0));
  // Vehicle 0 is the one without a lock, so the loop starts at 1 and follows the facts table as
  // vehicles are added.
  for (int32_t v = 1; v < crtest::LoadSourceFacts().vehicleCount(); ++v) EXPECT_TRUE(keys::VehicleHasLock(v));
}

// No two keys of the whole table collide, whatever family and number built them.
TEST(SaveKeys, EveryKeyOfTheTableIsDistinct) {
  // The set drops repeats while total counts the calls, so the two sizes agree only if no key came
  // up twice. The check inside add names the key that collided.
  std::set<std::string> seen;
  int total = 0;
  auto add = [&](const std::string& key) {
    ++total;
    EXPECT_TRUE(seen.insert(key).second) << key;
  };
  for (const char* key : {keys::kSound, keys::kVib, keys::kModo, keys::kLevelId, keys::kMoneyActual, keys::kGanadas,
                          keys::kPosicionFinal})
    add(key);
  for (int32_t v = 0; v < crtest::LoadSourceFacts().vehicleCount(); ++v) {
    // Without a lock there is no key to build, so vehicle 0 adds two keys and the others three.
    if (keys::VehicleHasLock(v)) add(keys::VehicleBlockKey(v));
    add(keys::VehicleAccelKey(v));
    add(keys::VehicleSpeedKey(v));
  }
  for (int32_t a = 0; a < keys::kAchievementCount; ++a) add(keys::AchievementKey(a));
  // Twenty numbers go beyond the circuits that exist, to bring two-digit suffixes into the
  // comparison.
  for (int32_t c = 0; c < 20; ++c) {
    add(keys::CircuitTimeKey(c));
    add(keys::CircuitPositionKey(c));
  }
  for (int32_t r = 0; r < keys::kRacerCount; ++r) {
    add(keys::RacerPointsKey(r));
    add(keys::RacerCountKey(r));
  }
  EXPECT_EQ(static_cast<int>(seen.size()), total);
}

}  // namespace
