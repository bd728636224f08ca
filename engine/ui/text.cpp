/*
 * Converts text alignments between enum values, scene names and rect fractions, relying on the
 * enum's row-by-row order.
 */
#include "engine/ui/text.h"

namespace cr {

namespace {

// Indexed by the enum's value, so the order must match TextAnchor.
constexpr const char* kAnchorNames[] = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight",
};

}  // namespace

bool TextAnchorFromName(std::string_view name, TextAnchor& out) {
  for (int i = 0; i < 9; ++i)
    if (name == kAnchorNames[i]) return out = static_cast<TextAnchor>(i), true;
  return false;
}

const char* TextAnchorName(TextAnchor anchor) {
  int i = static_cast<int>(anchor);
  return i >= 0 && i < 9 ? kAnchorNames[i] : "UpperLeft";
}

Vector2 TextAnchorPoint(TextAnchor anchor) {
  int i = static_cast<int>(anchor);
  // Column from the remainder, row from the quotient, top row at 1: LowerCenter is 7, giving (0.5,
  // 0).
  return {static_cast<float>(i % 3) * 0.5f, 1.f - static_cast<float>(i / 3) * 0.5f};
}

std::string FieldCodec<TextAnchor>::Read(const Json& j, LoadContext&, TextAnchor& out) {
  if (!j.is_string()) return std::string("expected a ") + Describe();
  // On failure `out` keeps its value.
  if (!TextAnchorFromName(j.get<std::string>(), out))
    return "unknown text alignment '" + j.get<std::string>() + "' (expected \"UpperLeft\" ... \"LowerRight\")";
  return "";
}

}  // namespace cr
