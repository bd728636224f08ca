#pragma once
// How a frame loop ended.
#include <string>

namespace app {

struct LoopResult {
  bool ok = true;
  std::string failure;  // the driver's failure, or a scene that failed to load
  int stoppedBy = 0;    // the signal that ended the run (an ordinary end otherwise)
};

}  // namespace app
