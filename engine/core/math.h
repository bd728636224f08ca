#pragma once
// The runtime's math vocabulary. World axes: y up, an object's forward is its local +z and its right local +x;
// a positive turn about an up axis turns right (clockwise seen from above). Angles are degrees at the API.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace cr {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 down{0, -1, 0};
inline constexpr Vector3 forward{0, 0, 1};
inline constexpr Vector3 back{0, 0, -1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 left{-1, 0, 0};
}  // namespace Vec3

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.f;
inline constexpr float Rad2Deg = 180.f / PI;
float Clamp(float value, float lo, float hi);
float Clamp01(float value);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
float Sign(float value);  // 1 for 0 and above, -1 below
int FloorToInt(float value);
int RoundToInt(float value);
float Repeat(float t, float length);
}  // namespace Mathf

// Rotations from Euler angles in degrees: z first, then x, then y, about the parent's fixed axes.
Quaternion EulerToQuaternion(const Vector3& degrees);
// Euler angles in degrees, each in [0, 360), such that EulerToQuaternion gives the same rotation back.
Vector3 QuaternionToEuler(const Quaternion& q);
Quaternion AngleAxis(float degrees, const Vector3& axis);
// The rotation whose forward (+z) points along `forward` with its up as close to `up` as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::up);

// A piecewise-linear curve through keyframes; before the first key it holds the first value, after the last
// it holds the last.
struct Keyframe {
  float time = 0;
  float value = 0;
};

struct Curve {
  std::vector<Keyframe> keys;  // sorted by time
  float Evaluate(float time) const;
};

}  // namespace cr
