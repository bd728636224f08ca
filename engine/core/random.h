#pragma once
// The game's one random source; seedable so headless runs repeat.
#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace cr {

class Random {
 public:
  explicit Random(uint64_t seed = 5489u) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // An integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
  }
  // A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
  }
  float Value() { return Range(0.f, 1.f); }

  // The whole state as text, so a replay starts from the very draw the race started from.
  std::string State() const {
    std::ostringstream out;
    out << engine_;
    return out.str();
  }
  bool SetState(const std::string& state) {
    std::istringstream in(state);
    std::mt19937_64 e;
    if (!(in >> e)) return false;
    engine_ = e;
    return true;
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace cr
