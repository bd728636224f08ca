/*
 * Turns JSON values into the types of scene fields, strictly: a value of the wrong kind is refused
 * and not converted. Each reader returns an empty string on success or a message for whoever wrote
 * the scene. The output value is assigned only once everything has been checked, so on an error it
 * keeps what it held.
 */
#include "engine/reflect/field_codec.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "engine/reflect/type_registry.h"

namespace cr {

namespace {

std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// A JSON number that fits a float (narrowing a bigger double is undefined behaviour).
bool ToFloat(const Json& j, float& out) {
  if (!j.is_number()) return false;
  const double v = j.get<double>();
  // Written as a negated "<=" so that NaN, which fails every comparison, is refused as well.
  if (!(std::fabs(v) <= std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(v);
  return true;
}

// Reads `count` numbers of an array into `out`; false when the shape or a value is wrong.
bool ReadNumbers(const Json& j, size_t count, float* out) {
  // The length must match exactly. A bad element further on leaves `out` partly written, so
  // callers pass a temporary array.
  if (!j.is_array() || j.size() != count) return false;
  for (size_t i = 0; i < count; ++i)
    if (!ToFloat(j[i], out[i])) return false;
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ReadHexColor(const std::string& s, Color& out) {
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float channel[4] = {1, 1, 1, 1};
  // Runs three times for 7 characters and four times for 9, so alpha stays 1 without its digits:
  // "#ff8000" gives 1, 128/255, 0 and 1.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
    if (hi < 0 || lo < 0) return false;
    channel[i] = static_cast<float>(hi * 16 + lo) / 255.f;
  }
  out = {channel[0], channel[1], channel[2], channel[3]};
  return true;
}

}  // namespace

std::string ReadBool(const Json& j, bool& out) {
  if (!j.is_boolean()) return "expected true or false";
  out = j.get<bool>();
  return "";
}

std::string ReadInt(const Json& j, int& out) {
  // The library also calls unsigned values integers, so they are taken first: 18446744073709551615
  // read as int64_t would turn into -1 and pass the range check below.
  if (j.is_number_unsigned()) {
    uint64_t v = j.get<uint64_t>();
    if (v > static_cast<uint64_t>(std::numeric_limits<int>::max())) return "integer out of range";
    out = static_cast<int>(v);
    return "";
  }
  if (j.is_number_integer()) {
    int64_t v = j.get<int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return "integer out of range";
    out = static_cast<int>(v);
    return "";
  }
  if (j.is_number_float()) return "expected an integer, got " + Number(j.get<double>());
  return "expected an integer";
}

std::string ReadFloat(const Json& j, float& out) {
  if (!j.is_number()) return "expected a number";
  if (!ToFloat(j, out)) return "number out of range";
  return "";
}

std::string ReadString(const Json& j, std::string& out) {
  if (!j.is_string()) return "expected a string";
  out = j.get<std::string>();
  return "";
}

std::string ReadVector2(const Json& j, Vector2& out) {
  float v[2];
  if (!ReadNumbers(j, 2, v)) return "expected [x, y] (two numbers)";
  out = {v[0], v[1]};
  return "";
}

std::string ReadVector3(const Json& j, Vector3& out) {
  float v[3];
  if (!ReadNumbers(j, 3, v)) return "expected [x, y, z] (three numbers)";
  out = {v[0], v[1], v[2]};
  return "";
}

std::string ReadColor(const Json& j, Color& out) {
  static const char* kExpected = "expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\"";
  if (j.is_string()) {
    if (!ReadHexColor(j.get<std::string>(), out)) return kExpected;
    return "";
  }
  float v[4] = {1, 1, 1, 1};
  // An array of four fails the first try on its length alone, before anything is written; an array
  // of three leaves alpha at 1.
  if (!(j.is_array() && (ReadNumbers(j, 3, v) || ReadNumbers(j, 4, v)))) return kExpected;
  for (float c : v)
    if (c < 0.f || c > 1.f) return "colour channels go from 0 to 1, got " + Number(c);
  out = {v[0], v[1], v[2], v[3]};
  return "";
}

std::string ReadCurve(const Json& j, Curve& out) {
  if (!j.is_array()) return "expected a curve [[time, value], ...]";
  Curve curve;
  curve.keys.reserve(j.size());
  for (size_t i = 0; i < j.size(); ++i) {
    float v[2];
    if (!ReadNumbers(j[i], 2, v)) return "[" + std::to_string(i) + "]: expected [time, value]";
    // Equal times are allowed. Times 0, 1, 0.5 stop at the third key with "[2]: keys must be
    // sorted by time (0.5 comes after 1)".
    if (!curve.keys.empty() && v[0] < curve.keys.back().time)
      return "[" + std::to_string(i) + "]: keys must be sorted by time (" + Number(v[0]) + " comes after " +
             Number(curve.keys.back().time) + ")";
    curve.keys.push_back({v[0], v[1]});
  }
  out = std::move(curve);
  return "";
}

std::string ReadPath(const Json& j, std::string& path, bool& isNull) {
  isNull = false;
  // For null, `path` is left as it was, so callers must look at isNull before using it.
  if (j.is_null()) return isNull = true, "";
  if (!j.is_string()) return "expected an object path (a string) or null";
  path = j.get<std::string>();
  isNull = path.empty();
  return "";
}

}  // namespace cr
