#pragma once
// Outside input quoted in an error line is cut to a readable length, so a 10 MB line gives a short message.
#include <cstddef>
#include <string>
#include <string_view>

namespace cr {

constexpr size_t kQuoteLimit = 120;

// `text` itself when short; otherwise its first bytes (never half a UTF-8 character) and "... (N bytes)".
std::string Clip(std::string_view text, size_t limit = kQuoteLimit);

}  // namespace cr
