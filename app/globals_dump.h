#pragma once
// The shared globals by their full names, for the driver's dump.
#include <nlohmann/json.hpp>

namespace app {
nlohmann::ordered_json DumpGlobals();
}
