#pragma once
// The race's small text rules: the clock format and the two ways trigger names are matched.
#include <string>
#include <string_view>

// Whole minutes and whole seconds as "{0:00}:{1:00}": each at least two digits, so 1 and 23 read "01:23" and a
// race of 100 minutes or more shows three digits of minutes.
std::string FormatClock(float minutes, float seconds);
// A time in seconds as the clock splits it: whole minutes, and the whole seconds within the minute.
struct ClockTime {
  float minutes = 0;
  float seconds = 0;
};
ClockTime SplitRaceTime(float seconds);
// The clock text of a time in seconds: FormatClock of SplitRaceTime.
std::string FormatRaceTime(float seconds);

// The lower-cased name contains `word` (which is lower case).
bool NameContains(std::string_view name, std::string_view word);
// The lower-cased name is `word` (which is lower case).
bool NameIs(std::string_view name, std::string_view word);
