/*
 * Derives a camera's matrices and pixel viewport, and keeps the shared list of enabled cameras.
 * Matrices are computed afresh on each call unless a custom one was set.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"

namespace yw {
namespace {
std::vector<Camera*>& cameras() {
  static std::vector<Camera*> v;
  return v;
}
bool g_invertCulling = false;
}  // namespace

Camera* Camera::main() {
  for (Camera* c : cameras())
    if (c->gameObject().compareTag("MainCamera")) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return cameras(); }

void Camera::onEnable() {
  // The search keeps a camera from being listed, and so drawn, twice.
  if (std::find(cameras().begin(), cameras().end(), this) == cameras().end()) cameras().push_back(this);
}
void Camera::onDisable() { std::erase(cameras(), this); }

Mat4 Camera::projectionMatrix() const {
  if (customProjection_) return projection_;
  // The cotangent of half the vertical angle: 60 degrees give about 1.73.
  const float f = 1.0f / std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
  const float n = nearClipPlane, fa = farClipPlane;
  Mat4 p(0);
  p[0][0] = f / aspect_;
  p[1][1] = f;
  // With w = -z, the near plane lands on -1 and the far plane on 1 after the division.
  p[2][2] = (fa + n) / (n - fa);
  p[2][3] = -1;
  p[3][2] = 2 * fa * n / (n - fa);
  return p;
}

void Camera::setProjectionMatrix(const Mat4& m) {
  projection_ = m;
  customProjection_ = true;
}
void Camera::resetProjectionMatrix() { customProjection_ = false; }

Mat4 Camera::worldToCameraMatrix() const {
  if (customWorldToCamera_) return worldToCamera_;
  const Transform& t = transform();
  const Mat4 world = math::trs(t.position(), t.rotation(), Vec3(1));
  // Flip z: the engine looks down +z, GL camera space down -z.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

void Camera::setWorldToCameraMatrix(const Mat4& m) {
  worldToCamera_ = m;
  customWorldToCamera_ = true;
}
void Camera::resetWorldToCameraMatrix() { customWorldToCamera_ = false; }

Vec4 Camera::pixelRect(int w, int h) const {
  const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
  // Edges are rounded, not sizes, so neighbouring viewports meet: halves of a 101 pixel width
  // share the edge 51 and are 51 and 50 wide.
  const float px0 = std::round(x0 * float(w)), py0 = std::round(y0 * float(h));
  const float px1 = std::round(x1 * float(w)), py1 = std::round(y1 * float(h));
  return {px0, py0, std::max(0.0f, px1 - px0), std::max(0.0f, py1 - py0)};
}

namespace graphics {
void setInvertCulling(bool on) { g_invertCulling = on; }
bool invertCulling() { return g_invertCulling; }
}  // namespace graphics


}  // namespace yw
