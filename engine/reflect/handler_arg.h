#pragma once
// The argument a scene binding passes to a registered handler, and the kinds a handler may take.
#include <string>
#include <variant>

namespace cr {

enum class ArgKind { None, Int, Float, Bool, String };
using HandlerArg = std::variant<std::monostate, int, float, bool, std::string>;

std::string ArgToString(const HandlerArg& arg);

}  // namespace cr
