#pragma once
// The order of a race: the one order that the finish panel, the scoring, the standings, the podium and the
// race display all read, so no two screens can disagree.
//
//   1. the cars that crossed the finish line, in the order they crossed it;
//   2. then the cars still racing, by how far they have come since the start line (further first);
//   3. equal distance (the grid before anyone moves) keeps racer-id order.
//
// Racer ids are those of the save keys: 0 the player, 1 to 4 the opponents. Progress is metres from the
// start line, unwrapped lap after lap, so a car on the grid behind the line reads below 0 and one that has
// come round to the line again reads about one lap. A racer never tracked reads 0.
#include <array>
#include <cstdint>

class RaceOrder {
 public:
  static constexpr int kRacers = 5;
  using Ids = std::array<int32_t, kRacers>;  // racer ids, first place first
  static constexpr Ids kNone{-1, -1, -1, -1, -1};  // no race known

  // The start of a race on a lap of `lap` metres whose start line lies `startAlong` metres along it.
  void Begin(float lap, float startAlong);
  // Racer `id` is `along` metres along the lap now (0 to the lap length). The first reading counts from the
  // start line, within half a lap either side; later ones add the shortest way from the last reading, so
  // crossing the line counts on past one lap instead of back to 0.
  void Track(int id, float along);
  // Racer `id` crossed the finish line now; later crossings change nothing.
  void Finish(int id);

  // Metres racer `id` has come since the start line.
  float progress(int id) const;
  bool finished(int id) const;
  int finishers() const { return finishers_; }
  float lap() const { return lap_; }
  // Racer `id` has come more than half a lap: a crossing of the finish line now ends a lap rather than
  // leaving the grid. Always true when no lap is known (nothing tracked).
  bool PastHalfLap(int id) const;

  Ids Order() const;
  // Racer `id`'s place, 1 to 5 (0 for an id outside 0 to 4).
  int PlaceOf(int id) const;

 private:
  struct Racer {
    bool tracked = false;
    float last = 0;      // last reading along the lap
    float progress = 0;  // metres since the start line
    int finishedAs = 0;  // 1 for the first across the line, 0 while racing
  };
  float lap_ = 0;
  float start_ = 0;
  int finishers_ = 0;
  std::array<Racer, kRacers> racers_{};
};
