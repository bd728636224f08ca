#pragma once
// An offscreen colour and depth buffer for drawing the 3D view below the window's resolution; Present
// stretches it over the window's framebuffer (linear filtering), where the UI is then drawn sharp.
#include <epoxy/gl.h>

namespace cr {

class ScaledTarget {
 public:
  ScaledTarget() = default;
  ~ScaledTarget();
  ScaledTarget(const ScaledTarget&) = delete;
  ScaledTarget& operator=(const ScaledTarget&) = delete;

  // Binds a width x height target (made or resized as needed) for drawing; false when the driver refuses one.
  bool Bind(int width, int height);
  // Copies it over the window's framebuffer of windowWidth x windowHeight and binds that again.
  void Present(int windowWidth, int windowHeight);

 private:
  void Free();
  GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
};

}  // namespace cr
