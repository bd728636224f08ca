#pragma once
// Inside the physics sources (after Bullet's headers): vectors and rotations across the border with Bullet.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "engine/core/math.h"

namespace cr {

inline btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 Cr(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion Cr(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace cr
