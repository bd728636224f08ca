/*
 * Maps keys to the text that names them and back, with one table read by both directions. Each
 * lookup walks the rows from the top and compares, so row order carries no meaning.
 */
#include <iterator>
#include <string_view>

#include "engine/input/input.h"

namespace cr {

namespace {

struct KeyNameEntry {
  Key key;
  const char* name;
};

constexpr KeyNameEntry kKeyNames[] = {
    {Key::Escape, "Escape"},       {Key::AndroidBack, "AndroidBack"},
    {Key::Return, "Return"},       {Key::Space, "Space"},
    {Key::Tab, "Tab"},             {Key::Backspace, "Backspace"},
    {Key::Up, "Up"},               {Key::Down, "Down"},
    {Key::Left, "Left"},           {Key::Right, "Right"},
    {Key::W, "W"},                 {Key::A, "A"},
    {Key::S, "S"},                 {Key::D, "D"},
    {Key::F11, "F11"},             {Key::LeftShift, "LeftShift"},
    {Key::F3, "F3"},
    {Key::B, "B"},                 {Key::C, "C"},
    {Key::E, "E"},                 {Key::F, "F"},
    {Key::G, "G"},                 {Key::H, "H"},
    {Key::I, "I"},                 {Key::J, "J"},
    {Key::K, "K"},                 {Key::L, "L"},
    {Key::M, "M"},                 {Key::N, "N"},
    {Key::O, "O"},                 {Key::P, "P"},
    {Key::Q, "Q"},                 {Key::R, "R"},
    {Key::T, "T"},                 {Key::U, "U"},
    {Key::V, "V"},                 {Key::X, "X"},
    {Key::Y, "Y"},                 {Key::Z, "Z"},
    {Key::Num0, "0"},              {Key::Num1, "1"},
    {Key::Num2, "2"},              {Key::Num3, "3"},
    {Key::Num4, "4"},              {Key::Num5, "5"},
    {Key::Num6, "6"},              {Key::Num7, "7"},
    {Key::Num8, "8"},              {Key::Num9, "9"},
    {Key::RightShift, "RightShift"}, {Key::LeftCtrl, "LeftCtrl"},
    {Key::RightCtrl, "RightCtrl"}, {Key::LeftAlt, "LeftAlt"},
    {Key::RightAlt, "RightAlt"},
    {Key::PadA, "PadA"},           {Key::PadUp, "PadUp"},
    {Key::PadDown, "PadDown"},     {Key::PadLeft, "PadLeft"},
    {Key::PadRight, "PadRight"},
    {Key::PadX, "PadX"},           {Key::PadY, "PadY"},
    {Key::PadLeftShoulder, "PadLB"}, {Key::PadRightShoulder, "PadRB"},
};
// Key::Unknown is the one value without a row, hence the minus one. A key added to the enum
// without a row here stops the build.
static_assert(std::size(kKeyNames) == static_cast<size_t>(Key::Count) - 1, "every key has a name");

}  // namespace

// The match is exact, case included: "PadLB" gives Key::PadLeftShoulder, while "padlb" or an empty
// name gives Key::Unknown. KeyName's fallback text "Unknown" has no row either, so it reads back
// as Key::Unknown.
Key KeyFromName(std::string_view name) {
  for (const auto& entry : kKeyNames)
    if (name == entry.name) return entry.key;
  return Key::Unknown;
}

// The result is a string literal and never null, so callers may keep the pointer and must not free
// it.
const char* KeyName(Key key) {
  for (const auto& entry : kKeyNames)
    if (entry.key == key) return entry.name;
  return "Unknown";
}

}  // namespace cr
