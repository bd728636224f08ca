#pragma once
// A text label. Not a raycast target unless the scene says so, so labels on buttons never swallow clicks.
#include <string>
#include <string_view>

#include "engine/reflect/field_codec.h"
#include "engine/ui/graphic.h"

namespace cr {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

// "UpperLeft" ... "LowerRight"; false for an unknown name.
bool TextAnchorFromName(std::string_view name, TextAnchor& out);
const char* TextAnchorName(TextAnchor anchor);
// Fractions of the rect the text lines up to: (0, 1) for UpperLeft, (0.5, 0.5) for MiddleCenter.
Vector2 TextAnchorPoint(TextAnchor anchor);

class Text final : public Graphic {
 public:
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;

  Text() {
    color = {0.196f, 0.196f, 0.196f, 1.f};
    raycastTarget = false;
  }
};

template <>
struct FieldCodec<TextAnchor> {
  static const char* Describe() { return "text alignment (\"UpperLeft\" ... \"LowerRight\")"; }
  static std::string Read(const Json& j, LoadContext&, TextAnchor& out);
  static void Copy(const TextAnchor& src, TextAnchor& dst, CopyContext&) { dst = src; }
};

}  // namespace cr
