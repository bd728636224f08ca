#pragma once
// The device services of a desktop machine, used as they are by the headless runner and as the base of the
// windowed one (which adds gamepad rumble and draws the toast). Vibrations and toasts are logged.
#include <optional>

#include "engine/core/log.h"
#include "engine/device/device_services.h"
#include "engine/device/network_route.h"

namespace cr {

class SystemDevice : public DeviceServices {
 public:
  explicit SystemDevice(Logger& log, NetworkPaths networkPaths = {});

  void Vibrate(int milliseconds) override;           // logs "vibrate N ms"
  void ShowToast(const std::string& text) override;  // logs "toast: text"
  // From the routing table; always false while forced offline (the --offline option), always true while
  // forced online (--online).
  bool IsInternetAvailable() override;
  Vector2 ScreenSize() const override { return screen_; }
  // The whole screen unless a safe area was set.
  ScreenRect SafeArea() const override;

  void SetForceOffline(bool offline) { forceOffline_ = offline; }
  bool forceOffline() const { return forceOffline_; }
  void SetForceOnline(bool online) { forceOnline_ = online; }
  void SetScreenSize(Vector2 pixels) { screen_ = pixels; }
  void SetSafeArea(ScreenRect area) { safeArea_ = area; }
  void ClearSafeArea() { safeArea_.reset(); }

 protected:
  Logger& log() { return log_; }

 private:
  Logger& log_;
  NetworkPaths networkPaths_;
  bool forceOffline_ = false;
  bool forceOnline_ = false;
  Vector2 screen_{1280, 720};
  std::optional<ScreenRect> safeArea_;
};

}  // namespace cr
