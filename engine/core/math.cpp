#include "engine/core/math.h"

#include <algorithm>
#include <cmath>

namespace cr {

namespace Mathf {
float Clamp(float value, float lo, float hi) { return value < lo ? lo : (value > hi ? hi : value); }
float Clamp01(float value) { return Clamp(value, 0.f, 1.f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}
float Sign(float value) { return value >= 0.f ? 1.f : -1.f; }
int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }
int RoundToInt(float value) { return static_cast<int>(std::nearbyint(value)); }
float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.f, length); }
}  // namespace Mathf

Quaternion AngleAxis(float degrees, const Vector3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, glm::normalize(axis));
}

Quaternion EulerToQuaternion(const Vector3& degrees) {
  // Fixed-axis z, x, y equals the product y * x * z applied to a vector from the right.
  return AngleAxis(degrees.y, Vec3::up) * AngleAxis(degrees.x, Vec3::right) * AngleAxis(degrees.z, Vec3::forward);
}

static float WrapDegrees(float d) {
  d = std::fmod(d, 360.f);
  if (d < 0) d += 360.f;
  if (d >= 360.f - 1e-4f) d = 0;
  return d;
}

Vector3 QuaternionToEuler(const Quaternion& qIn) {
  // R = Ry * Rx * Rz. Column-major glm: m[col][row].
  glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // Element (row 1, col 2) = -sin(x).
  float sx = -m[2][1];
  sx = Mathf::Clamp(sx, -1.f, 1.f);
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);  // (row0,col2)=cx*sy, (row2,col2)=cx*cy
    z = std::atan2(m[0][1], m[1][1]);  // (row1,col0)=cx*sz, (row1,col1)=cx*cz
  } else {
    // Gimbal lock: put everything into y.
    z = 0;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  return {WrapDegrees(x * Mathf::Rad2Deg), WrapDegrees(y * Mathf::Rad2Deg), WrapDegrees(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  if (glm::dot(forwardIn, forwardIn) < 1e-12f) return Quaternion(1, 0, 0, 0);
  Vector3 f = glm::normalize(forwardIn);
  Vector3 r = glm::cross(upIn, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Up parallel to forward: pick any perpendicular right.
    r = glm::cross(std::fabs(f.y) < 0.9f ? Vec3::up : Vec3::forward, f);
  }
  r = glm::normalize(r);
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: where local x, y, z end up
  return glm::normalize(glm::quat_cast(m));
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  // A NaN time fails both end tests below and would walk off the keys: read it as the start.
  if (std::isnan(time) || time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float span = b.time - a.time;
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

}  // namespace cr
