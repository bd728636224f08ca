/*
 * Turns text into a double or a 64-bit integer with std::from_chars, so the locale plays no part,
 * and writes `out` only when every check has passed.
 */
#include "engine/core/number_text.h"

#include <charconv>
#include <cmath>

namespace cr {

bool ParseNumber(std::string_view text, double min, double max, double& out) {
  double v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  // NaN compares false with both bounds, so the isfinite test is what stops it.
  if (ec != std::errc() || p != end || !std::isfinite(v) || v < min || v > max) return false;
  out = v;
  return true;
}

bool ParseWhole(std::string_view text, int64_t min, int64_t max, int64_t& out) {
  int64_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || p != end || v < min || v > max) return false;
  out = v;
  return true;
}

}  // namespace cr
