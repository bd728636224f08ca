#pragma once
// The few values that every scene shares. They live from process start to process end and are never saved;
// anything that must outlive the process goes through the save store instead. Each is defined, with its
// process-start value, in the list in game/state/shared_globals.cpp, which also resets and dumps them.
#include <cstdint>

struct GlobalVars {
  static bool sound;                   // sound is on
  static bool vib;                     // vibration is on
  static int32_t buggyElegido;         // vehicle chosen in the garage, 0 to 4
  static int32_t position;             // finishing places handed out so far in the current race
  static int32_t circuito;             // circuit to race: index into the race scene's circuits
  static int32_t CircuitInTournament;  // races started since the game mode was chosen
};
