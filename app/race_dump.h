#pragma once
// The race state a test reads from the driver's dump: the race controller's fields, each opponent's place flag
// and active flag, and the rows of the standings.
#include <nlohmann/json.hpp>

namespace cr {
class Runtime;
}

namespace app {
nlohmann::ordered_json DumpRace(cr::Runtime& runtime);
}
