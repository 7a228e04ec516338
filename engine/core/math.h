#pragma once
// The frame conventions every component relies on. Left-handed, y up, z forward,
// x right; angles in degrees. Nothing else in the code re-derives these rules.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace yw {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace math {

constexpr float kRad2Deg = 57.29578f;
constexpr float kDeg2Rad = 0.017453292f;

inline Vec3 right() { return {1, 0, 0}; }
inline Vec3 up() { return {0, 1, 0}; }
inline Vec3 forward() { return {0, 0, 1}; }

// Rotation of `deg` degrees about `axis`. A positive angle about +y turns +z toward +x.
Quat angleAxis(float deg, const Vec3& axis);
// The rotation that turns z about z, then x about x, then y about y (all in degrees).
Quat euler(const Vec3& deg);
inline Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
// Euler read-back of a rotation, each component in 0..360.
Vec3 eulerAngles(const Quat& q);
// old x euler(deg): rotation about the object's own axes.
Quat rotateLocal(const Quat& old, const Vec3& deg);

// +z toward `dir` with +y as close to `upHint` as possible. Identity for a zero direction.
Quat lookRotation(const Vec3& dir, const Vec3& upHint = up());

inline Vec3 rightOf(const Quat& q) { return q * right(); }
inline Vec3 upOf(const Quat& q) { return q * up(); }
inline Vec3 forwardOf(const Quat& q) { return q * forward(); }

// arccos of the clamped cosine, degrees; 0 when |a||b| < 1e-15.
float angle(const Vec3& a, const Vec3& b);
// angle(a, b), negated when n . (a x b) < 0.
float signedAngle(const Vec3& a, const Vec3& b, const Vec3& n);
// Angle between two rotations: 0 when |dot| > 0.999999, else 2 acos(min(|dot|,1)) in degrees.
float quatAngle(const Quat& a, const Quat& b);

float clamp01(float t);
float lerp(float a, float b, float t);               // t clamped to 0..1
Vec3 lerp(const Vec3& a, const Vec3& b, float t);    // t clamped to 0..1
float lerpUnclamped(float a, float b, float t);
float moveTowards(float current, float target, float maxDelta);  // never overshoots
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float moveTowardsAngle(float current, float target, float maxDelta);
float deltaAngle(float current, float target);      // shortest signed difference, -180..180
float lerpAngle(float a, float b, float t);          // shortest way, t clamped
Quat slerp(const Quat& a, const Quat& b, float t);   // t clamped
Quat rotateTowards(const Quat& from, const Quat& to, float maxDeg);
float repeat(float t, float length);

// Translation, rotation, scale to a matrix and back.
Mat4 trs(const Vec3& p, const Quat& r, const Vec3& s);

}  // namespace math
}  // namespace yw
