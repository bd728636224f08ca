#pragma once
// What a finishing place earns outside time trial. The player and the opponents placed by the race end earn
// these points (10, 8, 6, 4, 2); only the player earns the coins. An opponent crossing its own finish line
// earns OpponentFinishPoints instead.
#include <cstdint>

struct PlaceReward {
  int32_t points = 0;
  int32_t coins = 0;
};

constexpr PlaceReward PlayerReward(int32_t place) {
  switch (place) {
    case 1:
      return {10, 500};
    case 2:
      return {8, 300};
    case 3:
      return {6, 100};
    case 4:
      return {4, 0};
    case 5:
      return {2, 0};
    default:
      return {0, 0};
  }
}

constexpr int32_t OpponentFinishPoints(int32_t place) {
  switch (place) {
    case 1:
      return 10;
    case 2:
      return 5;
    case 3:
      return 2;
    default:
      return 0;
  }
}
