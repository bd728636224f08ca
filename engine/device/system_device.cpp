/*
 * Answers the screen queries from stored values and the network query from the flags or the route
 * table.
 */
#include "engine/device/system_device.h"

namespace cr {

SystemDevice::SystemDevice(Logger& log, NetworkPaths networkPaths)
    : log_(log), networkPaths_(std::move(networkPaths)) {}

void SystemDevice::Vibrate(int milliseconds) { log_.Info("vibrate " + std::to_string(milliseconds) + " ms"); }

void SystemDevice::ShowToast(const std::string& text) { log_.Info("toast: " + text); }

bool SystemDevice::IsInternetAvailable() {
  // Offline is tested first, so it wins when both flags are set.
  if (forceOffline_) return false;
  return forceOnline_ || HasUsableDefaultRoute(networkPaths_);
}

ScreenRect SystemDevice::SafeArea() const {
  if (safeArea_) return *safeArea_;
  return {0, 0, screen_.x, screen_.y};
}

}  // namespace cr
