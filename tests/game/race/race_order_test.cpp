// The race's order: finishers in the order they crossed, then the rest by progress along the lap, the grid
// behind the start line, and a lap counted on past the line.
#include <gtest/gtest.h>

#include "game/race/race_order.h"

namespace crtest {
namespace {

TEST(RaceOrder, FinishersInCrossingOrderThenTheRestByProgress) {
  RaceOrder order;
  order.Begin(1000, 100);  // the start line 100 m along the lap
  EXPECT_EQ(order.Order(), (RaceOrder::Ids{0, 1, 2, 3, 4})) << "untracked: id order";
  // The grid behind the line, the player furthest back.
  const float grid[] = {76, 92, 84, 84, 68};
  for (int id = 0; id < 5; ++id) order.Track(id, grid[id]);
  EXPECT_FLOAT_EQ(order.progress(1), -8);
  EXPECT_EQ(order.Order(), (RaceOrder::Ids{1, 2, 3, 0, 4})) << "equal progress keeps id order";
  // Round the lap: readings step on past the lap's origin and back up to the line.
  for (float along : {300.f, 600.f, 900.f, 50.f, 99.f}) order.Track(4, along);
  EXPECT_FLOAT_EQ(order.progress(4), 999);
  EXPECT_TRUE(order.PastHalfLap(4));
  EXPECT_FALSE(order.PastHalfLap(1));
  order.Track(0, 400);
  order.Finish(3);  // crossed first, though others have come further since
  order.Finish(3);
  order.Finish(1);
  EXPECT_EQ(order.finishers(), 2);
  EXPECT_EQ(order.Order(), (RaceOrder::Ids{3, 1, 4, 0, 2}));
  const int places[] = {4, 2, 5, 1, 3};
  for (int id = 0; id < 5; ++id) EXPECT_EQ(order.PlaceOf(id), places[id]) << id;
  EXPECT_EQ(order.PlaceOf(7), 0);
}

TEST(RaceOrder, ReversingOverTheLineCountsBackAndNoLapMeansNoHalfLapRule) {
  RaceOrder order;
  order.Begin(800, 0);
  order.Track(2, 5);
  order.Track(2, 795);  // backwards over the line
  EXPECT_FLOAT_EQ(order.progress(2), -5);
  RaceOrder untracked;
  EXPECT_TRUE(untracked.PastHalfLap(1));
}

}  // namespace
}  // namespace crtest
