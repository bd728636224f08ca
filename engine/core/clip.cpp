/*
 * Shortens text for messages.
 */
#include "engine/core/clip.h"

namespace cr {

std::string Clip(std::string_view text, size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // If a two-byte character fills bytes 119 and 120, limit 120 cuts at 119.
  size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a continuation byte
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace cr
