#pragma once
// The split at a checkpoint: the race time there against the ghost's at the same checkpoint, in hundredths of a
// second. Ahead of the ghost reads "-0.42" in green, behind it "+1.10" in red, level "+0.00" in white.
#include <optional>
#include <string>

#include "engine/core/math.h"

struct Split {
  float time = 0;                  // race time at the checkpoint
  std::optional<float> ghostTime;  // the ghost's, when there is a ghost that passed it
  // Hundredths ahead (negative) or behind (positive); 0 without a ghost.
  int hundredths() const;
  std::string DeltaText() const;  // "-0.42", "+1.10"; "" without a ghost
  cr::Color DeltaColor() const;
};

// "1:23.45": whole minutes, then seconds to the hundredth.
std::string FormatSplitTime(float seconds);
