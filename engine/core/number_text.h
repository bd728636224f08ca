#pragma once
// The one reading of numbers given as text from outside (the command line, driver scripts): the whole text is the
// number, it is finite, and it lies in [min, max]. "inf", "nan", "1e999", "3x" and "" are all refused.
#include <cstdint>
#include <string_view>

namespace cr {

bool ParseNumber(std::string_view text, double min, double max, double& out);
bool ParseWhole(std::string_view text, int64_t min, int64_t max, int64_t& out);

}  // namespace cr
