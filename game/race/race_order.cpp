/*
 * Turns readings along a looped track into running distances, and those distances plus the
 * finishing numbers into a ranking. Begin must come before the first Track, since it sets the lap
 * and start line that readings are measured against.
 */
#include "game/race/race_order.h"

#include <algorithm>

namespace {

bool Valid(int id) { return id >= 0 && id < RaceOrder::kRacers; }

// `d` moved into (-lap/2, lap/2]: the shortest way round.
float Shortest(float d, float lap) {
  // Without a positive lap there is nothing to wrap by, and the loops below could run forever.
  if (!(lap > 0)) return d;
  while (d > lap / 2) d -= lap;
  while (d <= -lap / 2) d += lap;
  return d;
}

}  // namespace

void RaceOrder::Begin(float lap, float startAlong) {
  *this = RaceOrder();
  lap_ = lap;
  start_ = startAlong;
}

void RaceOrder::Track(int id, float along) {
  if (!Valid(id)) return;
  Racer& r = racers_[id];
  // On a 400 metre lap, going from 395 to 5 is a step of -390, wrapped to +10, so progress grows
  // across the line.
  r.progress = r.tracked ? r.progress + Shortest(along - r.last, lap_) : Shortest(along - start_, lap_);
  r.last = along;
  r.tracked = true;
}

void RaceOrder::Finish(int id) {
  // A repeat crossing must not advance the counter, or later finishers would be numbered too low
  // down.
  if (!Valid(id) || racers_[id].finishedAs) return;
  racers_[id].finishedAs = ++finishers_;
}

float RaceOrder::progress(int id) const { return Valid(id) ? racers_[id].progress : 0.f; }

bool RaceOrder::finished(int id) const { return Valid(id) && racers_[id].finishedAs > 0; }

bool RaceOrder::PastHalfLap(int id) const {
  if (!Valid(id) || !racers_[id].tracked || !(lap_ > 0)) return true;
  return racers_[id].progress > lap_ / 2;
}

RaceOrder::Ids RaceOrder::Order() const {
  Ids ids{};
  for (int id = 0; id < kRacers; ++id) ids[id] = id;
  std::stable_sort(ids.begin(), ids.end(), [this](int32_t a, int32_t b) {
    const Racer& ra = racers_[a];
    const Racer& rb = racers_[b];
    if ((ra.finishedAs > 0) != (rb.finishedAs > 0)) return ra.finishedAs > 0;
    if (ra.finishedAs > 0) return ra.finishedAs < rb.finishedAs;
    return ra.progress > rb.progress;
  });
  return ids;
}

int RaceOrder::PlaceOf(int id) const {
  if (!Valid(id)) return 0;
  const Ids ids = Order();
  return static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin()) + 1;
}
