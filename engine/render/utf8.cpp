/*
 * Decodes in one forward scan: the lead byte gives the length and the smallest code point that
 * length may carry, continuation bytes add six bits each, and the result is checked before it is
 * appended.
 */
#include "engine/render/utf8.h"

namespace cr {

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < n) {
    unsigned char b = byte(i);
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0, min = 0;
    if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      out.push_back(kReplacementCharacter);  // a continuation byte or 0xF8..0xFF on its own
      ++i;
      continue;
    }
    size_t k = 1;
    for (; k <= static_cast<size_t>(extra) && i + k < n && (byte(i + k) & 0xC0) == 0x80; ++k)
      cp = (cp << 6) | (byte(i + k) & 0x3F);
    // E2 82 41 stops with k at 2, so one replacement is written and 41 is decoded next as 'A'.
    if (k <= static_cast<size_t>(extra)) {
      out.push_back(kReplacementCharacter);  // truncated: resume at the byte that broke it
      i += k;
      continue;
    }
    // C0 80 decodes to 0, below its min of 0x80, so this overlong form is replaced.
    bool valid = cp >= min && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
    out.push_back(valid ? cp : kReplacementCharacter);
    i += k;
  }
  return out;
}

}  // namespace cr
