#include <string_view>

#include "engine/input/input.h"

namespace cr {

namespace {

struct KeyNameEntry {
  Key key;
  const char* name;
};

constexpr KeyNameEntry kKeyNames[] = {
    {Key::Escape, "Escape"}, {Key::AndroidBack, "AndroidBack"},
    {Key::Return, "Return"}, {Key::Space, "Space"},
    {Key::Tab, "Tab"},       {Key::Backspace, "Backspace"},
    {Key::Up, "Up"},         {Key::Down, "Down"},
    {Key::Left, "Left"},     {Key::Right, "Right"},
    {Key::W, "W"},           {Key::A, "A"},
    {Key::S, "S"},           {Key::D, "D"},
    {Key::F11, "F11"},       {Key::LeftShift, "LeftShift"},
    {Key::F3, "F3"},
};

}  // namespace

Key KeyFromName(std::string_view name) {
  for (const auto& entry : kKeyNames)
    if (name == entry.name) return entry.key;
  return Key::Unknown;
}

const char* KeyName(Key key) {
  for (const auto& entry : kKeyNames)
    if (entry.key == key) return entry.name;
  return "Unknown";
}

}  // namespace cr
