// Sums of the numbers the game keeps stop at the 32-bit bounds instead of wrapping.
#include "game/state/counts.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The rows sit on both sides of the bound: kMax - 500 plus 500 lands exactly on kMax, while kMax -
// 499 plus 500 is one too many and stops there. Opposite extremes do not clamp: kMin plus kMax is
// -1.
TEST(Counts, SumsStopAtTheBoundsAndOtherwiseAreExact) {
  struct Case {
    int32_t value, amount, want;
  } cases[] = {
      {1234, 500, 1734},       {kMax - 499, 500, kMax}, {kMax, 1, kMax},        {kMax, 0, kMax},
      {kMax - 500, 500, kMax}, {-300, 100, -200},       {kMin, -1, kMin},       {kMin + 3, -10, kMin},
      {kMin, kMax, -1},        {kMax, kMin, -1},        {0, -1, -1},            {-5, 10, 5},
  };
  for (const auto& c : cases) EXPECT_EQ(counts::Add(c.value, c.amount), c.want) << c.value << " + " << c.amount;
}

// The first read uses -1 as its default, so 300 proves the key was written. A debt is not lifted
// to zero first: -2000 plus 500 stays -1500.
TEST(Counts, AddingToAKeyReadsItsDefaultAndKeepsANegativeValueAsItIs) {
  cr::Logger log;
  log.SetEcho(false);
  cr::SaveStore prefs(log);
  counts::AddToKey(prefs, "moneyActual", 0, 300);
  EXPECT_EQ(prefs.GetInt("moneyActual", -1), 300);
  prefs.SetInt("moneyActual", -2000);
  counts::AddToKey(prefs, "moneyActual", 0, 500);
  EXPECT_EQ(prefs.GetInt("moneyActual", 0), -1500);
  prefs.SetInt("puntuacioncoche1", kMax - 3);
  counts::AddToKey(prefs, "puntuacioncoche1", 0, 10);
  EXPECT_EQ(prefs.GetInt("puntuacioncoche1", 0), kMax);
}

}  // namespace
