#pragma once
// The device of the windowed game: the desktop's services (log lines, the network check, --offline) plus
// what the window adds: gamepad rumble for vibrations, a toast drawn near the bottom of the screen for two
// seconds, the screen size and safe area of the window, and screen captures for the driver.
#include <functional>
#include <optional>
#include <string>

#include "engine/device/system_device.h"

namespace cr {

struct ToastView {
  std::string text;
  float opacity = 1;  // fades out over the last moments
};

class WindowDevice final : public SystemDevice {
 public:
  static constexpr double kToastSeconds = 2.0;
  static constexpr double kToastFadeSeconds = 0.3;

  // `clock` reads seconds of real time; the default is the steady clock.
  explicit WindowDevice(Logger& log, std::function<double()> clock = nullptr, NetworkPaths networkPaths = {});

  void Vibrate(int milliseconds) override;           // logs, then rumbles every gamepad that can
  void ShowToast(const std::string& text) override;  // logs, then shows it (a new toast replaces the old)

  // The toast to draw now, if one is showing.
  std::optional<ToastView> CurrentToast() const;

  // Set by the windowed loop.
  void SetRumble(std::function<void(int milliseconds)> rumble) { rumble_ = std::move(rumble); }
  void SetWindowSize(Vector2 drawablePixels) { SetScreenSize(drawablePixels); }
  // Draws the current frame and writes it as a PNG; false with `error` when that fails.
  void SetCapture(std::function<bool(const std::string& file, std::string& error)> capture) {
    capture_ = std::move(capture);
  }
  bool CaptureScreen(const std::string& file, std::string& error);

 private:
  std::function<double()> clock_;
  std::function<void(int)> rumble_;
  std::function<bool(const std::string&, std::string&)> capture_;
  std::string toast_;
  double toastShownAt_ = 0;
  bool toastShowing_ = false;
};

}  // namespace cr
