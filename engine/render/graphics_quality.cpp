#include "engine/render/graphics_quality.h"

#include <algorithm>

namespace cr {

namespace {

// A frame that takes more than this share of the period will miss 60 fps once the machine hiccups.
constexpr double kTooSlow = 0.92;
// Room enough to try the next level up: scale 1 costs about 1.4 times scale 0.85 in pixels.
constexpr double kRoomy = 0.6;
constexpr int kMaxWindowsToRise = 32;
// A step down must cut the busy time by this share (or bring the frame under kTooSlow) to be kept.
constexpr double kWorthwhileCut = 0.1;
// Windows a level that did not help is left alone: 4 s at first, doubling to about a minute.
constexpr int kFirstHoldOff = 8;
constexpr int kMaxHoldOff = 128;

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
  busyBeforeStep_ = 0;
  windows_ = 0;
  triedAgainAt_.assign(Levels().size(), 0);
  holdOff_.assign(Levels().size(), kFirstHoldOff);
}

void GraphicsQuality::Step(int by) {
  level_ = std::clamp(level_ + by, 0, static_cast<int>(Levels().size()) - 1);
  roomyWindows_ = 0;
}

void GraphicsQuality::StepDown(double median) {
  const int below = level_ + 1;
  if (below >= static_cast<int>(Levels().size()) || windows_ < triedAgainAt_[size_t(below)]) return;
  // Taken back at once: the level above does not hold, so wait longer before trying it again.
  if (justRose_) windowsToRise_ = std::min(windowsToRise_ * 2, kMaxWindowsToRise);
  busyBeforeStep_ = median;
  Step(+1);
}

void GraphicsQuality::OnFrame(double interval, double busy) {
  if (interval > 0) fps_ = fps_ > 0 ? fps_ * 0.9 + 0.1 / interval : 1.0 / interval;
  if (mode_ != GraphicsMode::Auto) return;
  busy_.push_back(busy);
  if (static_cast<int>(busy_.size()) < kWindow) return;
  std::nth_element(busy_.begin(), busy_.begin() + kWindow / 2, busy_.end());
  const double median = busy_[kWindow / 2];
  busy_.clear();

  ++windows_;
  const bool tooSlow = median > kTooSlow * kTargetPeriod;

  if (busyBeforeStep_ > 0) {
    const double before = busyBeforeStep_;
    busyBeforeStep_ = 0;
    if (tooSlow && median > (1 - kWorthwhileCut) * before) {
      // The picture was given up for next to no time: go back and leave this level alone for a while.
      const size_t failed = size_t(level_);
      triedAgainAt_[failed] = windows_ + holdOff_[failed];
      holdOff_[failed] = std::min(holdOff_[failed] * 2, kMaxHoldOff);
      Step(-1);
      justRose_ = false;
      return;
    }
    holdOff_[size_t(level_)] = kFirstHoldOff;
  }

  if (tooSlow) {
    StepDown(median);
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
