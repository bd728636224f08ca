#pragma once
// Adding to the numbers the game keeps (coins, points, wins, counts, levels, the race counter): a sum stops at
// the type's bound instead of wrapping, so a balance near the top stays the largest one and never turns
// negative. A stored value is read as it is (negative or out of range), and adding to it never wraps either.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/save/save_store.h"

namespace counts {

constexpr int32_t Add(int32_t value, int32_t amount) {
  const int64_t sum = int64_t{value} + int64_t{amount};
  if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(sum);
}

// Adds `amount` to the integer under `key` (read with `defaultValue`), in memory until the next save.
inline void AddToKey(cr::SaveStore& prefs, const std::string& key, int32_t defaultValue, int32_t amount) {
  prefs.SetInt(key, Add(prefs.GetInt(key, defaultValue), amount));
}

}  // namespace counts
