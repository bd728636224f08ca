/*
 * Formats race times and matches names without regard to case in the name. A time is split into
 * floored minutes and seconds before formatting, so 83.9 seconds becomes 1 and 23, shown as
 * "01:23".
 */
#include "game/race/race_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace {

std::string Lower(std::string_view name) {
  std::string out(name);
  // The cast matters because tolower is undefined for negative values, which a plain char may
  // hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::string FormatClock(float minutes, float seconds) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld", static_cast<long long>(std::lround(minutes)),
                static_cast<long long>(std::lround(seconds)));
  return buf;
}

ClockTime SplitRaceTime(float seconds) { return {std::floor(seconds / 60.f), std::floor(std::fmod(seconds, 60.f))}; }

std::string FormatRaceTime(float seconds) {
  const ClockTime t = SplitRaceTime(seconds);
  return FormatClock(t.minutes, t.seconds);
}

bool NameContains(std::string_view name, std::string_view word) { return Lower(name).find(word) != std::string::npos; }

bool NameIs(std::string_view name, std::string_view word) { return Lower(name) == word; }
