#pragma once
// A tyre's friction as a function of slip: it rises from 0 to `extremumValue` at `extremumSlip`, falls to
// `asymptoteValue` at `asymptoteSlip` and stays there; the result is scaled by `stiffness` and by the load.
// Scene data writes it as {"extremumSlip": 0.4, "extremumValue": 1, ...}; a key it leaves out keeps its value.
#include <string>

#include "engine/reflect/field_codec.h"

namespace cr {

struct WheelFrictionCurve {
  float extremumSlip = 0.4f;
  float extremumValue = 1;
  float asymptoteSlip = 0.8f;
  float asymptoteValue = 0.5f;
  float stiffness = 1;

  // The friction coefficient at a slip of either sign.
  float Evaluate(float slip) const;
};

std::string ReadFrictionCurve(const Json& j, WheelFrictionCurve& out);

template <>
struct FieldCodec<WheelFrictionCurve> {
  static const char* Describe() { return "friction curve {extremumSlip, extremumValue, asymptoteSlip, ...}"; }
  static std::string Read(const Json& j, LoadContext&, WheelFrictionCurve& out) { return ReadFrictionCurve(j, out); }
  static void Copy(const WheelFrictionCurve& src, WheelFrictionCurve& dst, CopyContext&) { dst = src; }
};

}  // namespace cr
