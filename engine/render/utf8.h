#pragma once
// UTF-8 text to code points for drawing. A broken sequence (stray continuation byte, truncated or overlong
// form, surrogate, beyond U+10FFFF) becomes one U+FFFD per bad byte run, so the rest still draws.
#include <string>
#include <string_view>

namespace cr {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u32string DecodeUtf8(std::string_view text);

}  // namespace cr
