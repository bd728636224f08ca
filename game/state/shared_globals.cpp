/*
 * Defines, resets, copies out and restores the shared values from a single macro list, so that the
 * operations cannot cover different fields. Each function passes the list a small macro that is
 * expanded once per entry. The Text and Read overloads are chosen by the field's type, so a new
 * type of shared value needs a pair of them.
 */
#include "game/state/shared_globals.h"

#include <array>
#include <charconv>

#include "game/race/ui_controller.h"
#include "game/state/global_vars.h"
#include "game/vehicle/rotacion_reloj.h"

// The one list: owner, field, process-start value.
#define CR_SHARED_GLOBALS(X)            \
  X(GlobalVars, sound, true)            \
  X(GlobalVars, vib, true)              \
  X(GlobalVars, buggyElegido, 0)        \
  X(GlobalVars, position, 0)            \
  X(GlobalVars, circuito, 0)            \
  X(GlobalVars, CircuitInTournament, 0) \
  X(UIController, terminado, false)     \
  X(UIController, ordenFinal, RaceOrder::kNone) \
  X(rotacion_reloj, puedeGirar, false)

// decltype takes the type from the class declaration, so the list never has to repeat it.
#define CR_DEFINE(owner, field, start) decltype(owner::field) owner::field = start;
CR_SHARED_GLOBALS(CR_DEFINE)
#undef CR_DEFINE

void ResetSharedGlobals() {
#define CR_RESET(owner, field, start) owner::field = start;
  CR_SHARED_GLOBALS(CR_RESET)
#undef CR_RESET
}

namespace {

std::string Text(bool v) { return v ? "1" : "0"; }
std::string Text(int32_t v) { return std::to_string(v); }
bool Read(const std::string& text, bool& out) {
  if (text != "0" && text != "1") return false;
  out = text == "1";
  return true;
}
// Accepts the whole text or nothing: "12x" stops before the end and an oversized number sets ec.
// After "12x" `out` already holds 12, so callers pass a scratch value.
bool Read(const std::string& text, int32_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}
// A list of whole numbers: "1,0,3,2,4".
template <size_t N>
std::string Text(const std::array<int32_t, N>& v) {
  std::string out;
  for (size_t i = 0; i < N; ++i) out += (i ? "," : "") + std::to_string(v[i]);
  return out;
}
template <size_t N>
bool Read(const std::string& text, std::array<int32_t, N>& out) {
  std::array<int32_t, N> v{};
  size_t at = 0;
  for (size_t i = 0; i < N; ++i) {
    // The last number takes all the remaining text, so a surplus item leaves a comma in it and the
    // read fails.
    const size_t comma = i + 1 < N ? text.find(',', at) : text.size();
    if (comma == std::string::npos || !Read(text.substr(at, comma - at), v[i])) return false;
    at = comma + 1;
  }
  out = v;
  return true;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SharedGlobalsText() {
  std::vector<std::pair<std::string, std::string>> out;
#define CR_TEXT(owner, field, start) out.emplace_back(#owner "." #field, Text(owner::field));
  CR_SHARED_GLOBALS(CR_TEXT)
#undef CR_TEXT
  return out;
}

// Values missing from the list keep their current state, and a name given twice takes the later
// text.
bool RestoreSharedGlobals(const std::vector<std::pair<std::string, std::string>>& values, std::string& why) {
  // Read everything first, so a bad list changes nothing.
#define CR_COPY(owner, field, start) auto field##_##owner = owner::field;
  CR_SHARED_GLOBALS(CR_COPY)
#undef CR_COPY
  for (const auto& [name, text] : values) {
    bool known = false, read = false;
// The comma operator keeps both assignments under the one if.
#define CR_READ(owner, field, start) \
  if (name == #owner "." #field) known = true, read = Read(text, field##_##owner);
    CR_SHARED_GLOBALS(CR_READ)
#undef CR_READ
    if (!known) return why = "unknown shared value '" + name + "'", false;
    if (!read) return why = "shared value " + name + " reads '" + text + "'", false;
  }
#define CR_SET(owner, field, start) owner::field = field##_##owner;
  CR_SHARED_GLOBALS(CR_SET)
#undef CR_SET
  return true;
}

nlohmann::ordered_json DumpSharedGlobals() {
  nlohmann::ordered_json out;
#define CR_DUMP(owner, field, start) out[#owner "." #field] = owner::field;
  CR_SHARED_GLOBALS(CR_DUMP)
#undef CR_DUMP
  return out;
}
