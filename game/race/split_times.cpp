/*
 * Times become whole hundredths first, so a split's sign, digits and colour all come from one
 * integer and cannot disagree.
 */
#include "game/race/split_times.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

const cr::Color kAhead{0.35f, 0.95f, 0.4f, 1};
const cr::Color kBehind{1.f, 0.35f, 0.3f, 1};
const cr::Color kLevel{1, 1, 1, 1};

}  // namespace

int Split::hundredths() const {
  if (!ghostTime) return 0;
  return static_cast<int>(std::lround((static_cast<double>(time) - *ghostTime) * 100.0));
}

std::string Split::DeltaText() const {
  if (!ghostTime) return "";
  const int h = hundredths();
  char text[32];
  // The sign is printed apart because -42 / 100 is 0 and would lose it: -42 gives "-0.42".
  std::snprintf(text, sizeof text, "%c%d.%02d", h < 0 ? '-' : '+', std::abs(h) / 100, std::abs(h) % 100);
  return text;
}

cr::Color Split::DeltaColor() const {
  const int h = hundredths();
  return h < 0 ? kAhead : h > 0 ? kBehind : kLevel;
}

std::string FormatSplitTime(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // Rounding before the division into fields lets it carry: 59.996 becomes 6000 and reads
  // "1:00.00", not "0:60.00".
  const long total = std::lround(static_cast<double>(seconds) * 100.0);
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld.%02ld", total / 6000, (total / 100) % 60, total % 100);
  return text;
}
