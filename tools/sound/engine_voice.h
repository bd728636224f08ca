#pragma once
// The engine's voice. Each combustion rings the exhaust for a few milliseconds; a train of them at the firing
// rate is the engine note. The running loop, the start and the throttle blip share it, so they are one engine.
#include <functional>
#include <vector>

#include "tools/sound/dsp.h"

namespace snd {

inline constexpr double kIdleFiringHz = 55.0;  // the firing rate of engine_loop at pitch 1

struct Firing {
  double time = 0;  // seconds
  double amplitude = 1;
};

// Firings for a rate that changes over time: one each time the integrated rate passes a whole cycle.
std::vector<Firing> FiringsAtRate(double start, double end, const std::function<double(double)>& rateHz,
                                  const std::function<double(double)>& amplitude);

// Adds each firing's pulse into `out`; with `wrap` the pulses near the end ring on at the start (loops).
void AddFirings(Buffer& out, const std::vector<Firing>& firings, bool wrap, uint64_t seed);

// A rough envelope that jumps at each firing and dies away quickly: the exhaust's gusts, for shaping noise.
std::vector<float> FiringGusts(int frames, const std::vector<Firing>& firings, bool wrap, double decay);

}  // namespace snd
