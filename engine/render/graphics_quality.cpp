#include "engine/render/graphics_quality.h"

#include <algorithm>

namespace cr {

namespace {

// A frame that takes more than this share of the period will miss 60 fps once the machine hiccups.
constexpr double kTooSlow = 0.92;
// Room enough to try the next level up: scale 1 costs about 1.4 times scale 0.85 in pixels.
constexpr double kRoomy = 0.6;
constexpr int kMaxWindowsToRise = 32;

}  // namespace

std::optional<GraphicsMode> ParseGraphicsMode(std::string_view text) {
  if (text == "auto") return GraphicsMode::Auto;
  if (text == "high") return GraphicsMode::High;
  if (text == "low") return GraphicsMode::Low;
  return std::nullopt;
}

const char* GraphicsModeName(GraphicsMode mode) {
  switch (mode) {
    case GraphicsMode::High:
      return "high";
    case GraphicsMode::Low:
      return "low";
    case GraphicsMode::Auto:
      break;
  }
  return "auto";
}

const std::vector<GraphicsLevel>& GraphicsQuality::Levels() {
  static const std::vector<GraphicsLevel> levels = {{1.f, 1.f},    {0.85f, 1.f},  {0.85f, 0.7f}, {0.7f, 0.7f},
                                                    {0.7f, 0.5f},  {0.6f, 0.5f},  {0.5f, 0.5f}};
  return levels;
}

void GraphicsQuality::SetMode(GraphicsMode mode) {
  mode_ = mode;
  level_ = mode == GraphicsMode::Low ? static_cast<int>(Levels().size()) - 1 : 0;
  busy_.clear();
  roomyWindows_ = 0;
  windowsToRise_ = 4;
  justRose_ = false;
}

void GraphicsQuality::Step(int by) {
  level_ = std::clamp(level_ + by, 0, static_cast<int>(Levels().size()) - 1);
  roomyWindows_ = 0;
}

void GraphicsQuality::OnFrame(double interval, double busy) {
  if (interval > 0) fps_ = fps_ > 0 ? fps_ * 0.9 + 0.1 / interval : 1.0 / interval;
  if (mode_ != GraphicsMode::Auto) return;
  busy_.push_back(busy);
  if (static_cast<int>(busy_.size()) < kWindow) return;
  std::nth_element(busy_.begin(), busy_.begin() + kWindow / 2, busy_.end());
  const double median = busy_[kWindow / 2];
  busy_.clear();

  if (median > kTooSlow * kTargetPeriod) {
    if (level_ + 1 < static_cast<int>(Levels().size())) {
      // Taken back at once: the level above does not hold, so wait longer before trying it again.
      if (justRose_) windowsToRise_ = std::min(windowsToRise_ * 2, kMaxWindowsToRise);
      Step(+1);
    }
    justRose_ = false;
    return;
  }
  justRose_ = false;
  if (median < kRoomy * kTargetPeriod && level_ > 0) {
    if (++roomyWindows_ >= windowsToRise_) {
      Step(-1);
      justRose_ = true;
    }
  } else {
    roomyWindows_ = 0;
  }
}

}  // namespace cr
