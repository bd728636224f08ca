/*
 * Changes six static GlobalVars fields, calls ResetForNewProcess and checks that both flags are
 * true and the four integers zero again.
 */
#include "game/state/global_vars.h"

#include <gtest/gtest.h>

namespace {

void ExpectProcessStartValues() {
  EXPECT_TRUE(GlobalVars::sound);
  EXPECT_TRUE(GlobalVars::vib);
  EXPECT_EQ(GlobalVars::buggyElegido, 0);
  EXPECT_EQ(GlobalVars::position, 0);
  EXPECT_EQ(GlobalVars::circuito, 0);
  EXPECT_EQ(GlobalVars::CircuitInTournament, 0);
}

TEST(GlobalVars, ResetForNewProcessRestoresTheStartValues) {
  // Every value differs from its start value, so a field the reset missed would fail.
  GlobalVars::sound = false;
  GlobalVars::vib = false;
  GlobalVars::buggyElegido = 4;
  GlobalVars::position = 5;
  GlobalVars::circuito = 3;
  GlobalVars::CircuitInTournament = 6;
  GlobalVars::ResetForNewProcess();
  ExpectProcessStartValues();
}

}  // namespace
