/*
 * Evaluates a tyre's friction curve piece by piece and fills one from JSON, reporting problems as
 * text and success as an empty string.
 */
#include "engine/physics/wheel_friction.h"

#include <cmath>

namespace cr {

float WheelFrictionCurve::Evaluate(float slip) const {
  const float x = std::fabs(slip);
  float value;
  // With the default curve, slip 0.2 gives t = 0.5 and 0.75 of the peak. A zero extremumSlip must
  // skip this branch, which divides by it.
  if (x <= extremumSlip && extremumSlip > 0) {
    const float t = x / extremumSlip;
    value = extremumValue * t * (2.f - t);  // rises steeply, flat at the extremum
  } else if (x < asymptoteSlip && asymptoteSlip > extremumSlip) {
    float t = (x - extremumSlip) / (asymptoteSlip - extremumSlip);
    // Smoothstep, flat at both ends, so the curve has no kink where the pieces meet.
    t = t * t * (3.f - 2.f * t);
    value = extremumValue + (asymptoteValue - extremumValue) * t;
  } else {
    value = x <= extremumSlip ? extremumValue : asymptoteValue;
  }
  return value * stiffness;
}

std::string ReadFrictionCurve(const Json& j, WheelFrictionCurve& out) {
  if (!j.is_object()) return "expected a friction curve {\"extremumSlip\": 0.4, \"extremumValue\": 1, ...}";
  for (const auto& [key, value] : j.items()) {
    float* slot = key == "extremumSlip"     ? &out.extremumSlip
                  : key == "extremumValue"  ? &out.extremumValue
                  : key == "asymptoteSlip"  ? &out.asymptoteSlip
                  : key == "asymptoteValue" ? &out.asymptoteValue
                  : key == "stiffness"      ? &out.stiffness
                                            : nullptr;
    if (!slot)
      return "unknown key '" + key +
             "' (a friction curve has extremumSlip, extremumValue, asymptoteSlip, asymptoteValue, stiffness)";
    // Stops at the first bad key; keys read before it stay written in out.
    if (auto e = ReadFloat(value, *slot); !e.empty()) return key + ": " + e;
  }
  return "";
}

}  // namespace cr
