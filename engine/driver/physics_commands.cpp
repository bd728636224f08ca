// What a script checks of the physics: a body's speed, an object's height, heading and tilt.
#include <cmath>
#include <cstdio>

#include "engine/driver/args.h"
#include "engine/driver/commands.h"
#include "engine/driver/script_runner.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime.h"

namespace cr {

namespace {

// The range a check may name: wide enough for any speed, height or angle, narrow enough to stay finite.
constexpr double kRangeLimit = 1e9;

// "expect-speed PATH MIN MAX" and its kin: a number read off an object, checked against a range. A value that
// is not finite (a NaN pose) is outside every range.
ScriptRunner::Command RangeCommand(const char* what, std::function<bool(GameObject&, double&, std::string&)> read) {
  return [what, read](ScriptRunner& d, const ScriptLine& l) {
    if (auto bad = CheckArgCount(d, l, 3, 3)) return *bad;
    double lo = 0, hi = 0;
    CommandOutcome bad;
    if (!NumberArg(l, 1, "MIN", -kRangeLimit, kRangeLimit, lo, bad)) return bad;
    if (!NumberArg(l, 2, "MAX", -kRangeLimit, kRangeLimit, hi, bad)) return bad;
    GameObject* o = d.FindObject(l.args[0]);
    if (!o) return CommandOutcome::Fail("no object at " + Quote(l.args[0]));
    double value = 0;
    std::string error;
    if (!read(*o, value, error)) return CommandOutcome::Fail(error);
    if (!(value >= lo && value <= hi)) {
      char text[160];
      std::snprintf(text, sizeof text, " %s %.3f, expected %g to %g", what, value, lo, hi);
      return CommandOutcome::Fail(Quote(l.args[0]) + text);
    }
    return CommandOutcome::Ok();
  };
}

}  // namespace

void RegisterPhysicsCommands(ScriptRunner& runner) {
  runner.AddObjectDumpField([](GameObject& o, ScriptRunner::Json& j) {
    const Rigidbody* rb = o.GetComponent<Rigidbody>();
    if (!rb) return;
    const Vector3 v = rb->velocity(), w = rb->angularVelocity();
    j["velocity"] = {v.x, v.y, v.z};
    j["speed"] = glm::length(v);
    j["angularVelocity"] = {w.x, w.y, w.z};
  });
  runner.AddCommand("expect-speed", "OBJECT-PATH MIN MAX", "check a body's speed (m/s)", RangeCommand("moves at (m/s)",
                                                 [](GameObject& o, double& value, std::string& error) {
                                                   const Rigidbody* rb = o.GetComponent<Rigidbody>();
                                                   if (!rb) return error = Quote(o.name) + " has no Rigidbody", false;
                                                   value = glm::length(rb->velocity());
                                                   return true;
                                                 }));
  runner.AddCommand("expect-height", "OBJECT-PATH MIN MAX", "check an object's world height", RangeCommand("is at height",
                                                  [](GameObject& o, double& value, std::string&) {
                                                    value = o.transform().position().y;
                                                    return true;
                                                  }));
  // Which way the object faces, in degrees clockwise from the world's +z seen from above (0 to 360).
  runner.AddCommand("expect-heading", "OBJECT-PATH MIN MAX", "check where an object faces (degrees clockwise from +z)", RangeCommand("heads at (degrees)",
                                                   [](GameObject& o, double& value, std::string&) {
                                                     const Vector3 f = o.transform().forward();
                                                     value = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
                                                     if (value < 0) value += 360;
                                                     return true;
                                                   }));
  // How far the object's up leans away from the world's up, in degrees.
  runner.AddCommand("expect-tilt", "OBJECT-PATH MIN MAX", "check how far an object leans from upright (degrees)",
                    RangeCommand("leans by (degrees)",
                                 [](GameObject& o, double& value, std::string&) {
                                   const float up = o.transform().up().y;
                                   // clamp would turn a NaN into a real angle
                                   value = std::isnan(up) ? up : std::acos(std::clamp(up, -1.f, 1.f)) * Mathf::Rad2Deg;
                                   return true;
                                 }));
}

}  // namespace cr
