#pragma once
// Parses the text of a JSON data file. Whatever goes wrong (malformed text, a number a double cannot hold,
// nesting deeper than kMaxJsonDepth, no memory) becomes one line, "file: what", never an exception.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace cr {

// Arrays and objects inside each other; far deeper than any file the game writes, shallow enough that
// the library's recursive walks (copy, compare, dump, destroy) stay off the end of the stack.
constexpr int kMaxJsonDepth = 256;

std::optional<nlohmann::json> ParseJson(std::string_view text, const std::string& file, std::string& error);

}  // namespace cr
