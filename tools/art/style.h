#pragma once
// The one look of every picture: a dark navy ink for outlines and shadows, bright flat colours with a darker
// lip below and a soft gloss above, white lettering outlined in ink.
#include "tools/art/paint.h"

namespace art::style {

inline const Rgba kInk = Hex(0x1D2B53);
inline const Rgba kWhite = Hex(0xFFFFFF);
inline const Rgba kCloud = Hex(0xEAF2FF);
inline const Rgba kSilver = Hex(0xB8C4D6);
inline const Rgba kSlate = Hex(0x7A879E);
inline const Rgba kRed = Hex(0xE8453C);
inline const Rgba kOrange = Hex(0xF7931E);
inline const Rgba kYellow = Hex(0xFFC93C);
inline const Rgba kGold = Hex(0xFFB627);
inline const Rgba kGreen = Hex(0x3CC47C);
inline const Rgba kLime = Hex(0x8BD346);
inline const Rgba kCyan = Hex(0x2EC4E6);
inline const Rgba kBlue = Hex(0x2F80ED);
inline const Rgba kPurple = Hex(0x8E5CF7);
inline const Rgba kPink = Hex(0xF25C9A);
inline const Rgba kBronze = Hex(0xD9853B);

inline const Rgba kShadow = WithAlpha(kInk, 0.35f);

}  // namespace art::style
