/*
 * Guards the static values that scenes share and that outlive any one of them. One helper states
 * the start values, another moves each of them away, and the tests use the pair to check the reset
 * and the dump. Because the statics belong to the process, each test must put them back before it
 * ends.
 */
#include "game/state/shared_globals.h"

#include <gtest/gtest.h>

#include "game/race/ui_controller.h"
#include "game/state/global_vars.h"
#include "game/vehicle/rotacion_reloj.h"

namespace {

void ExpectProcessStartValues() {
  EXPECT_TRUE(GlobalVars::sound);
  EXPECT_TRUE(GlobalVars::vib);
  EXPECT_EQ(GlobalVars::buggyElegido, 0);
  EXPECT_EQ(GlobalVars::position, 0);
  EXPECT_EQ(GlobalVars::circuito, 0);
  EXPECT_EQ(GlobalVars::CircuitInTournament, 0);
  EXPECT_FALSE(UIController::terminado);
  EXPECT_EQ(UIController::ordenFinal, RaceOrder::kNone);
  EXPECT_FALSE(rotacion_reloj::puedeGirar);
}

// Each value differs from its start value, so a reset that forgets one is caught by the check that
// follows.
void ChangeEveryValue() {
  GlobalVars::sound = false;
  GlobalVars::vib = false;
  GlobalVars::buggyElegido = 4;
  GlobalVars::position = 5;
  GlobalVars::circuito = 3;
  GlobalVars::CircuitInTournament = 6;
  UIController::terminado = true;
  UIController::ordenFinal = {3, 1, 0, 2, 4};
  rotacion_reloj::puedeGirar = true;
}

// The first check needs the statics untouched, or reset by whatever ran earlier in the same
// process.
TEST(SharedGlobals, TheResetRestoresEveryStartValueIncludingTheTwoFlags) {
  ExpectProcessStartValues();
  ChangeEveryValue();
  ResetSharedGlobals();
  ExpectProcessStartValues();
}

TEST(SharedGlobals, TheDumpNamesEveryValueInFullWithItsCurrentValue) {
  ChangeEveryValue();
  const nlohmann::ordered_json dump = DumpSharedGlobals();
  // The dump is already a separate value, so resetting before the comparison does not alter it,
  // and the next test starts clean even if the comparison fails.
  ResetSharedGlobals();
  // Comparing the whole string works because ordered_json keeps insertion order; a plain json
  // object would sort the names.
  EXPECT_EQ(dump.dump(), R"({"GlobalVars.sound":false,"GlobalVars.vib":false,"GlobalVars.buggyElegido":4,)"
                         R"("GlobalVars.position":5,"GlobalVars.circuito":3,"GlobalVars.CircuitInTournament":6,)"
                         R"("UIController.terminado":true,"UIController.ordenFinal":[3,1,0,2,4],)"
                         R"("rotacion_reloj.puedeGirar":true})");
}

}  // namespace
