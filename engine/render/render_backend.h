#pragma once
// What the render system asks of a drawing backend: OpenGL 3.3 core, or none
// (the null backend, for logic tests). Internal to engine/render.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/overlay_quad.h"

namespace yw {

class Mesh;
class RenderTexture;

struct RenderPass {
  const RenderTexture* target = nullptr;  // null: the window
  Vec4 viewport{0, 0, 1, 1};              // pixels, y from the bottom
  CameraClear clear = CameraClear::Skybox;
  Color background;
  Mat4 viewProjection{1};
  bool invertCulling = false;
  Vec3 lightDirection{0, -1, 0};  // direction the light travels
  Color lightColor;
  float ambient = 0.35f;
};

// A run of instances of one mesh with one material.
struct InstanceBatch {
  const std::shared_ptr<const Mesh>* mesh = nullptr;
  const Material* material = nullptr;
  unsigned first = 0, count = 0;  // into the instance matrices
  bool transparent = false;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool hasContext() const = 0;
  // Size of the window's drawable in pixels.
  virtual void drawableSize(int& width, int& height) = 0;
  virtual void beginFrame() = 0;
  virtual void drawPass(const RenderPass& pass, const InstanceBatch* batches, size_t batchCount,
                        const std::vector<Mat4>& instances) = 0;
  // Runs of quads sharing a texture are one draw call each; returns the count.
  virtual int drawOverlay(const std::vector<OverlayQuad>& quads, int width, int height) = 0;
  // The frame drawn so far, top row first.
  virtual bool readPixels(std::vector<unsigned char>& rgba, int& width, int& height) = 0;
  virtual void present() = 0;
  // Waits until the GPU has finished everything issued so far.
  virtual void finish() {}
  virtual void setFullscreen(bool) {}
  virtual bool fullscreen() const { return false; }
  // The window's size when not fullscreen, in window pixels.
  virtual void setWindowSize(int, int) {}
};

std::unique_ptr<RenderBackend> makeNullBackend(int width, int height);
// Null with `error` set when no window or context can be made.
std::unique_ptr<RenderBackend> makeGlBackend(const struct RenderOptions& options, std::string& error);

}  // namespace yw
