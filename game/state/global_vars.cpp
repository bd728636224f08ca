/*
 * Gives the shared values their starting state; ResetForNewProcess assigns the same values again,
 * so the two lists must agree.
 */
#include "game/state/global_vars.h"

bool GlobalVars::sound = true;
bool GlobalVars::vib = true;
int32_t GlobalVars::buggyElegido = 0;
int32_t GlobalVars::position = 0;
int32_t GlobalVars::circuito = 0;
int32_t GlobalVars::CircuitInTournament = 0;

void GlobalVars::ResetForNewProcess() {
  sound = true;
  vib = true;
  buggyElegido = 0;
  position = 0;
  circuito = 0;
  CircuitInTournament = 0;
}
