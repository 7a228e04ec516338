#pragma once
// A perspective camera. Enabled cameras draw in order of `depth` (render-texture
// cameras first), each into its normalized viewport rectangle.
//
// Matrices follow the GL convention: worldToCameraMatrix maps the engine's
// left-handed world into a right-handed camera space looking down -z (so the
// engine's +x stays on the right of the screen), projectionMatrix maps that
// to clip space. Both can be overridden and reset to the derived defaults.
//
// Per-camera callbacks to the live components of the camera's object, each
// frame: onPreCull (before matrices are read and objects culled),
// onPreRender, onPostRender.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace yw {

class RenderTexture;

struct ViewportRect {
  float x = 0, y = 0, width = 1, height = 1;  // normalized, y from the bottom
  bool operator==(const ViewportRect&) const = default;
};

enum class CameraClear { Skybox, SolidColor, DepthOnly, Nothing };

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;
  ViewportRect rect;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor = Color::rgb(49, 77, 121);
  std::shared_ptr<RenderTexture> targetTexture;

  // The first enabled camera on an object tagged "MainCamera"; null when none.
  static Camera* main();
  // Enabled cameras on active objects, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  // Derived from fieldOfView, the clip planes and the aspect of the target
  // unless set. The aspect is that of the viewport of the last frame drawn.
  Mat4 projectionMatrix() const;
  void setProjectionMatrix(const Mat4& m);
  void resetProjectionMatrix();
  bool hasCustomProjection() const { return customProjection_; }
  Mat4 worldToCameraMatrix() const;
  void setWorldToCameraMatrix(const Mat4& m);
  void resetWorldToCameraMatrix();

  float aspect() const { return aspect_; }
  void setAspect(float a) { aspect_ = a > 0 ? a : 1; }
  // Pixel rectangle of the viewport in a target of the given size (x, y from the bottom).
  Vec4 pixelRect(int targetWidth, int targetHeight) const;

  void onEnable() override;
  void onDisable() override;

 private:
  Mat4 projection_{1};
  Mat4 worldToCamera_{1};
  bool customProjection_ = false;
  bool customWorldToCamera_ = false;
  float aspect_ = 16.0f / 9.0f;
};

// The engine's inverted-culling switch: while on, the back faces of triangles
// are drawn instead of the front faces (mirrored projections keep their faces).
namespace graphics {
void setInvertCulling(bool on);
bool invertCulling();
}  // namespace graphics

}  // namespace yw
