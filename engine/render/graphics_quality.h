#pragma once
// The graphics setting: "high" and "low" fix the render scale and how far the scenery is drawn; "auto"
// watches how long frames take and steps both down (to a render scale of 0.5) while 60 frames a second do
// not hold, and back up once there is room, waiting longer each time a step up had to be taken back. A
// step down that barely cut the busy time (the frame is bound by something other than pixels) is taken
// back, and that level is left alone for longer each time it fails again.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cr {

enum class GraphicsMode { Auto, High, Low };

std::optional<GraphicsMode> ParseGraphicsMode(std::string_view text);  // "auto", "high", "low"
const char* GraphicsModeName(GraphicsMode mode);

struct GraphicsLevel {
  float renderScale;   // of the window's pixels the 3D view is drawn at
  float sceneryReach;  // share of the view's depth the scenery is drawn out to
};

class GraphicsQuality {
 public:
  static constexpr double kTargetPeriod = 1.0 / 60;
  // Frames looked at together; their median decides, so one slow frame (a scene loading) moves nothing.
  static constexpr int kWindow = 30;

  explicit GraphicsQuality(GraphicsMode mode = GraphicsMode::Auto) { SetMode(mode); }

  void SetMode(GraphicsMode mode);
  GraphicsMode mode() const { return mode_; }

  // One frame: `interval` from the previous frame's start to this one's, `busy` the part spent working
  // (the loop leaves out its pacing sleep and a vsync wait). Seconds.
  void OnFrame(double interval, double busy);

  const GraphicsLevel& current() const { return Levels()[size_t(level_)]; }
  int level() const { return level_; }
  double fps() const { return fps_; }

  // Best first; "high" is the first, "low" the last.
  static const std::vector<GraphicsLevel>& Levels();

 private:
  void Step(int by);
  void StepDown(double median);

  GraphicsMode mode_ = GraphicsMode::Auto;
  int level_ = 0;
  std::vector<double> busy_;
  int roomyWindows_ = 0;    // windows in a row with room to spare
  int windowsToRise_ = 4;   // how many of them a step up needs; doubles when a step up is taken back
  bool justRose_ = false;
  // The step down being judged: the median at the level it left, or 0 when none is.
  double busyBeforeStep_ = 0;
  long windows_ = 0;                // windows seen since the mode was set
  std::vector<long> triedAgainAt_;  // per level: the window before which a step down to it is not tried
  std::vector<int> holdOff_;        // per level: how many windows it is left alone after failing
  double fps_ = 0;
};

}  // namespace cr
