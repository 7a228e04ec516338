/*
 * Rotation, angle and interpolation helpers over glm, all without state. euler() multiplies three
 * angleAxis() turns and eulerAngles() reads them back from the matrix of that same product.
 * Stepping and blending of angles go through deltaAngle(), which wraps with repeat(), so they take
 * the short way round.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace yw::math {

// The axis need not be a unit vector but must not be zero, as normalising divides by its length.
Quat angleAxis(float deg, const Vec3& axis) {
  // glm's angleAxis is right-handed in a right-handed frame; a left-handed frame
  // with the same numbers is the mirror, so +y turns +z toward +x as required.
  return glm::angleAxis(deg * kDeg2Rad, glm::normalize(axis));
}

Quat euler(const Vec3& deg) {
  // Applied z first, then x, then y: q = y * x * z.
  return angleAxis(deg.y, up()) * angleAxis(deg.x, right()) * angleAxis(deg.z, forward());
}

static float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // fmod keeps the sign, so -90 becomes 270 above; a tiny negative plus 360 can round to exactly
  // 360, which this turns into 0.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 eulerAngles(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix of y*x*z; read x from the forward vector's y component.
  const Mat4 m = glm::mat4_cast(q);
  // Column-major: m[col][row]. Third column = forward, second = up, first = right.
  const float fy = m[2][1];
  // The forward vector's y is -sin(x): a pitch of 30 gives fy = -0.5. Without the clamp, rounding
  // slightly past 1 would make asin return NaN.
  float x = std::asin(std::clamp(-fy, -1.0f, 1.0f));
  float y, z;
  if (std::abs(fy) < 0.9999995f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold z into y.
    y = std::atan2(-m[0][2], m[0][0]);
    // At x = 90 or -90 the y and z turns share one axis, so only their combined angle can be
    // recovered.
    z = 0;
  }
  return {wrap360(x * kRad2Deg), wrap360(y * kRad2Deg), wrap360(z * kRad2Deg)};
}

Quat rotateLocal(const Quat& old, const Vec3& deg) { return old * euler(deg); }

Quat lookRotation(const Vec3& dirIn, const Vec3& upHint) {
  const float len = glm::length(dirIn);
  if (len < 1e-12f) return Quat(1, 0, 0, 0);
  Vec3 f = dirIn / len;
  Vec3 r = glm::cross(upHint, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Up hint parallel to the direction: any perpendicular right will do.
    r = glm::cross(std::abs(f.x) < 0.9f ? right() : up(), f);
    // For a direction straight up, r is first (0, 0, 1) and here becomes (-1, 0, 0).
    r = glm::cross(r, f);
    if (glm::dot(r, r) < 1e-12f) r = right();
  }
  r = glm::normalize(r);
  // The order matters: forward x right gives +up, keeping the matrix a pure rotation, which
  // quat_cast needs.
  Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);
  return glm::normalize(glm::quat_cast(m));
}

float angle(const Vec3& a, const Vec3& b) {
  const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
  const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
  const double den = la * lb;
  if (den < 1e-15) return 0.0f;
  const double d = (double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z) / den;
  return float(std::acos(std::clamp(d, -1.0, 1.0)) * 57.29577951308232);
}

float signedAngle(const Vec3& a, const Vec3& b, const Vec3& n) {
  const float u = angle(a, b);
  return glm::dot(n, glm::cross(a, b)) < 0 ? -u : u;
}

float quatAngle(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  const float d = std::abs(glm::dot(a, b));
  if (d > 0.999999f) return 0.0f;
  return 2.0f * std::acos(std::min(d, 1.0f)) * kRad2Deg;
}

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }
Vec3 lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }
float lerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float moveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

float repeat(float t, float length) {
  // floor rounds down for negatives too: repeat(-30, 360) is 330. The length must not be zero.
  return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float current, float target) {
  // From 10 to 350 this gives 340, which becomes -20 below.
  float d = repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

float moveTowardsAngle(float current, float target, float maxDelta) {
  const float d = deltaAngle(current, target);
  if (-maxDelta < d && d < maxDelta) return target;
  // Heads for current + d instead of target, so the result can leave 0..360: from 350 toward 10 by
  // 15 gives 365.
  return moveTowards(current, current + d, maxDelta);
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

Quat slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, clamp01(t)); }

Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg) {
  const float a = quatAngle(from, to);
  // Also keeps the division below from dividing by zero. With 90 degrees between them and maxDeg
  // 30, t is 1/3.
  if (a == 0.0f) return to;
  return glm::slerp(from, to, std::min(1.0f, maxDeg / a));
}

Mat4 trs(const Vec3& p, const Quat& r, const Vec3& s) {
  Mat4 m = glm::mat4_cast(r);
  // Scaling the columns equals rotation times scale, so a point is scaled first, then rotated,
  // then moved.
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vec4(p, 1);
  return m;
}

}  // namespace yw::math
