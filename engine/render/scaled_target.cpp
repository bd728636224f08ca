/*
 * Keeps one framebuffer with colour and depth-stencil storage, rebuilt only when the requested
 * size changes. Bind directs drawing into it, and Present, which needs a successful Bind before
 * it, copies the colour out and returns to the window's framebuffer.
 */
#include "engine/render/scaled_target.h"

namespace cr {

ScaledTarget::~ScaledTarget() { Free(); }

void ScaledTarget::Free() {
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  framebuffer_ = color_ = depth_ = 0;
  width_ = height_ = 0;
}

bool ScaledTarget::Bind(int width, int height) {
  if (width <= 0 || height <= 0) return false;
  // Storage is not resized in place: a new size drops everything and takes the creation path
  // below.
  if (framebuffer_ && (width != width_ || height != height_)) Free();
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &color_);
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // The stencil keeps a blob from darkening a pixel twice where two surfaces lie at one depth.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!complete) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // Resets the names to zero, so the next Bind tries again from the start.
      Free();
      return false;
    }
    width_ = width;
    height_ = height;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  return true;
}

void ScaledTarget::Present(int windowWidth, int windowHeight) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Only colour is copied; OpenGL allows linear filtering in a blit for colour but not for depth
  // or stencil.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace cr
