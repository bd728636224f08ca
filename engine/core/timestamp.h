#pragma once
// The local time as a file name carries it: "20261226T021500" (year, month, day, 'T', hours, minutes, seconds).
// Fixed width, so names that carry it sort as the times do. The name a damaged file is moved to ends in one.
#include <ctime>
#include <string>

namespace cr {

std::string FileTimestamp(std::time_t when);
inline std::string FileTimestamp() { return FileTimestamp(std::time(nullptr)); }

}  // namespace cr
