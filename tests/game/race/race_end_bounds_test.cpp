// The race end near the 32-bit bounds: coins, points and counts saturate, never wrap (a wrapped balance would
// be saved negative, and the sanitizer build stops on the overflow).
#include <gtest/gtest.h>

#include <limits>

#include "game/state/global_vars.h"
#include "tests/game/race/race_test_support.h"

namespace crtest {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(RaceEndBounds, AWinOnABalanceNearTheTopSavesTheLargestBalanceAndEveryCountStops) {
  RaceWorld w;
  w.prefs().SetInt("moneyActual", kMax - 100);
  w.prefs().SetInt("puntuacioncoche0", kMax - 2);
  for (int k = 1; k <= 4; ++k) {
    w.prefs().SetInt("puntuacioncoche" + std::to_string(k), kMax);
    w.prefs().SetInt("vecessumadas" + std::to_string(k), kMax);
  }
  w.ToTheStart();
  w.OpponentEnters(1, "Circuit0/FinishAI/FinIA");  // 10 points onto a full score
  w.PlayerFinishes();
  EXPECT_EQ(w.prefs().GetInt("moneyActual", 0), kMax);
  EXPECT_EQ(w.prefs().GetInt("puntuacioncoche0", 0), kMax);
  EXPECT_EQ(w.prefs().GetInt("puntuacioncoche1", 0), kMax);
  EXPECT_EQ(w.prefs().GetInt("vecessumadas1", 0), kMax);
  EXPECT_EQ(w.prefs().GetInt("logro5", 0), 1);  // the richest balance is past 50000
  EXPECT_EQ(w.TextAt("Canvas/Money"), std::to_string(kMax));
  EXPECT_FALSE(w.prefs().HasPendingWrites());
}

TEST(RaceEndBounds, ANegativeStoredBalanceIsReadAsItIsAndGrowsByTheWin) {
  RaceWorld w;
  w.prefs().SetInt("moneyActual", std::numeric_limits<int32_t>::min());
  w.ToTheStart();
  w.PlayerFinishes();
  EXPECT_EQ(w.prefs().GetInt("moneyActual", 0), std::numeric_limits<int32_t>::min() + 500);
}

}  // namespace
}  // namespace crtest
