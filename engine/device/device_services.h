#pragma once
// What the game asks of the device: vibration, a short toast, whether it is online, the screen and safe area.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace cr {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin at the bottom left
};

class DeviceServices {
 public:
  virtual ~DeviceServices() = default;
  virtual void Vibrate(int milliseconds) = 0;
  virtual void ShowToast(const std::string& text) = 0;
  virtual bool IsInternetAvailable() = 0;
  virtual Vector2 ScreenSize() const = 0;
  virtual ScreenRect SafeArea() const = 0;
};

// Records every call; tests set what it answers.
class RecordingDevice final : public DeviceServices {
 public:
  std::vector<int> vibrations;
  std::vector<std::string> toasts;
  bool online = true;
  Vector2 screen{1280, 720};
  ScreenRect safeArea{0, 0, 1280, 720};

  void Vibrate(int milliseconds) override { vibrations.push_back(milliseconds); }
  void ShowToast(const std::string& text) override { toasts.push_back(text); }
  bool IsInternetAvailable() override { return online; }
  Vector2 ScreenSize() const override { return screen; }
  ScreenRect SafeArea() const override { return safeArea; }
};

}  // namespace cr
