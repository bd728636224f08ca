#pragma once
// The colours of the low-poly models: the same flat palette as the generated pictures (tools/art/style.h),
// so a vehicle looks the same in the garage picture and on the track.
#include <cstdint>

#include "engine/core/math.h"

namespace cr::palette {

constexpr Color Rgb(uint32_t rgb) {
  return {float((rgb >> 16) & 0xff) / 255.f, float((rgb >> 8) & 0xff) / 255.f, float(rgb & 0xff) / 255.f, 1.f};
}

// A colour that glows: drawn at its own brightness whatever the light (lamps, lit windows, the hover car's
// pods), so it shows at night. The renderer reads a vertex colour's alpha as how much light and shade it
// takes (1: all, 0: none); see-through comes from the material.
constexpr Color Glowing(Color c) {
  c.a = 0;
  return c;
}

inline constexpr Color kInk = Rgb(0x1D2B53);
inline constexpr Color kWhite = Rgb(0xFFFFFF);
inline constexpr Color kSilver = Rgb(0xB8C4D6);
inline constexpr Color kSlate = Rgb(0x7A879E);
inline constexpr Color kGraphite = Rgb(0x3B4252);
inline constexpr Color kTyre = Rgb(0x2E3440);
inline constexpr Color kRed = Rgb(0xE8453C);
inline constexpr Color kOrange = Rgb(0xF7931E);
inline constexpr Color kYellow = Rgb(0xFFC93C);
inline constexpr Color kGreen = Rgb(0x3CC47C);
inline constexpr Color kCyan = Rgb(0x2EC4E6);
inline constexpr Color kBlue = Rgb(0x2F80ED);
inline constexpr Color kGlass = Rgb(0x3A8FD8);
inline constexpr Color kGlow = Glowing(Rgb(0x7FF3FF));
inline constexpr Color kLamp = Glowing(Rgb(0xFFF4C8));
inline constexpr Color kTailLamp = Glowing(Rgb(0xFF3B30));
inline constexpr Color kAsphalt = Rgb(0x454B60);
inline constexpr Color kLeaf = Rgb(0x2FA35A);
inline constexpr Color kPine = Rgb(0x1F7A4A);
inline constexpr Color kBark = Rgb(0x8A5A2B);
inline constexpr Color kRock = Rgb(0x8D8A86);
inline constexpr Color kConcrete = Rgb(0xC9CED8);

}  // namespace cr::palette
