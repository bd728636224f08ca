// A curve is read at times from physics and scripts that may be anything a float holds, NaN included.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/math.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(Curve, EvaluatesBetweenKeysAndHoldsTheEndsForAnyTime) {
  const cr::Curve curve{{{0, 10}, {1, 20}, {1, 30}, {3, 50}}};
  const struct {
    float time, value;
  } cases[] = {
      {0.5f, 15},               // between two keys
      {2, 40},                  // after two keys at one time
      {1, 30},                  // on the second of two keys at one time
      {-5, 10},                 // before the first key
      {9, 50},                  // after the last
      {-kInf, 10},              // the infinities are before and after everything
      {kInf, 50},  {kNaN, 10},  // a NaN time is read as the start, never past the keys
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << "at " << c.time;

  EXPECT_EQ(cr::Curve{}.Evaluate(kNaN), 0.f);
  const cr::Curve one{{{2, 7}}};
  for (float t : {kNaN, -kInf, 0.f, 2.f, kInf}) EXPECT_EQ(one.Evaluate(t), 7.f) << "at " << t;
}

}  // namespace
