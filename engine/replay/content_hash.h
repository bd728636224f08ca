#pragma once
// The SHA-256 of some bytes, as 64 lowercase hex digits: what a replay names a file it needs by, so that the
// file found beside it is known to be the very one it was recorded with.
#include <string>
#include <string_view>

namespace cr {

std::string ContentHash(std::string_view bytes);

}  // namespace cr
