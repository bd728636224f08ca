/*
 * Adds rumble, toasts and captures to SystemDevice. Vibrate and ShowToast call the base first for
 * its log line, then act on the window's side. The rumble and capture callbacks may be unset: a
 * vibration is then only logged, and a capture fails with a message.
 */
#include "engine/device/window_device.h"

#include <chrono>

namespace cr {

namespace {

double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

WindowDevice::WindowDevice(Logger& log, std::function<double()> clock, NetworkPaths networkPaths)
    : SystemDevice(log, std::move(networkPaths)), clock_(clock ? std::move(clock) : SteadySeconds) {}

void WindowDevice::Vibrate(int milliseconds) {
  SystemDevice::Vibrate(milliseconds);
  if (rumble_ && milliseconds > 0) rumble_(milliseconds);
}

void WindowDevice::ShowToast(const std::string& text) {
  SystemDevice::ShowToast(text);
  toast_ = text;
  toastShownAt_ = clock_();
  toastShowing_ = true;
}

std::optional<ToastView> WindowDevice::CurrentToast() const {
  if (!toastShowing_) return std::nullopt;
  double age = clock_() - toastShownAt_;
  // A toast ends by its age alone; toastShowing_ stays true once set.
  if (age < 0 || age >= kToastSeconds) return std::nullopt;
  double left = kToastSeconds - age;
  // At age 1.85, 0.15 of the 0.3 fade seconds are left, so the opacity is 0.5.
  float opacity = left < kToastFadeSeconds ? static_cast<float>(left / kToastFadeSeconds) : 1.f;
  return ToastView{toast_, opacity};
}

bool WindowDevice::CaptureScreen(const std::string& file, std::string& error) {
  if (!capture_) {
    error = "no frame has been drawn yet";
    return false;
  }
  return capture_(file, error);
}

}  // namespace cr
