/*
 * Turns a handler argument into text by visiting the variant; an absent argument gives an empty
 * string.
 */
#include "engine/reflect/handler_arg.h"

#include <cstdio>

namespace cr {

std::string ArgToString(const HandlerArg& arg) {
  struct Visitor {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(int v) const { return std::to_string(v); }
    std::string operator()(float v) const {
      char buf[32];
      // %g keeps six significant digits and drops trailing zeros: 2.0f gives "2", 1234567.0f gives
      // "1.23457e+06".
      std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
      return buf;
    }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(const std::string& v) const { return v; }
  };
  return std::visit(Visitor{}, arg);
}

}  // namespace cr
