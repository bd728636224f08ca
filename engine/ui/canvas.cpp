/*
 * Converts points and rects between canvas units and screen pixels, with a frame computed from the
 * device on each call.
 */
#include "engine/ui/canvas.h"

#include <algorithm>

#include "engine/runtime.h"

namespace cr {

Vector2 CanvasFrame::ToScreen(Vector2 canvasPoint) const {
  return {area.x + canvasPoint.x * scale, screenHeight - (area.y + canvasPoint.y * scale)};
}

Vector2 CanvasFrame::ToCanvas(Vector2 screenPoint) const {
  return {(screenPoint.x - area.x) / scale, (screenHeight - screenPoint.y - area.y) / scale};
}

Rect CanvasFrame::ToScreenRect(const Rect& canvasRect) const {
  // The y flip turns the canvas minimum into the bottom-left pixel corner, so FromCorners has to
  // sort the corners again.
  return Rect::FromCorners(ToScreen(canvasRect.min()), ToScreen(canvasRect.max()));
}

CanvasFrame CanvasFrame::ForDevice(const DeviceServices& device) {
  CanvasFrame frame;
  Vector2 screen = device.ScreenSize();
  ScreenRect area = device.SafeArea();
  if (area.width <= 0 || area.height <= 0) area = {0, 0, screen.x, screen.y};
  if (area.width <= 0 || area.height <= 0) return frame;  // no screen yet: keep the reference frame
  frame.area = area;
  frame.screenHeight = screen.y > 0 ? screen.y : area.y + area.height;
  // The smaller ratio wins: a 1600x720 area gives min(1.25, 1) = 1 and a canvas of 1600x720 units.
  frame.scale = std::min(area.width / Canvas::kReferenceWidth, area.height / Canvas::kReferenceHeight);
  frame.size = {area.width / frame.scale, area.height / frame.scale};
  return frame;
}

CanvasFrame Canvas::Frame() const { return CanvasFrame::ForDevice(runtime().device()); }

}  // namespace cr
