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

// A soft dark patch on the ground under something standing on it or held
// above it (low quality's contact shadow): a quad around `centre` spanned by
// two horizontal half axes, darkest in the middle.
struct ContactBlob {
  Vec3 centre;
  Vec3 halfU, halfV;
  float strength;  // 0..1, how much of the light it takes at its middle
};

// Where the sun's shadow map and the overhead occlusion map stand this frame.
struct ShadowSetup {
  bool sun = false;         // the sun's map is drawn and sampled
  bool occlusion = false;   // the overhead map is drawn and sampled
  int sunSize = 1024, occlusionSize = 256;
  int pcfTaps = 1;          // 1: one filtered tap; 4: a wider soft edge
  Mat4 sunViewProjection{1};
  float sunDistance = 60;   // shadows fade out towards this distance from the camera
  Mat4 occlusionViewProjection{1};
  float occlusionTop = 0, occlusionDepth = 1;  // world y of the map's near plane, depth range in metres
  const ContactBlob* blobs = nullptr;  // instead of the overhead map: drawn over the ground once per frame
  size_t blobCount = 0;
};

// How the 3D view reaches the window this frame.
struct FrameSetup {
  int width = 0, height = 0;            // the window
  int sceneWidth = 0, sceneHeight = 0;  // the 3D view's target (render scale)
  bool msaa = false;                    // 4 samples, else FXAA when composing
  bool vertexLighting = false;          // solids lit at their vertices (low quality)
};

struct RenderPass {
  const RenderTexture* target = nullptr;  // null: the 3D view of the window
  Vec4 viewport{0, 0, 1, 1};              // pixels, y from the bottom
  CameraClear clear = CameraClear::Skybox;
  Color background;
  Mat4 viewProjection{1};
  bool invertCulling = false;
  Vec3 lightDirection{0, -1, 0};  // direction the light travels
  Color lightColor;
  float ambient = 0.35f;
  Vec3 cameraPosition{0, 0, 0};
  bool shadows = false;  // sample the maps of the frame's ShadowSetup
  float fogDensity = 0.0022f;  // per metre, squared exponential
};

// A run of instances of one mesh with one material.
struct InstanceBatch {
  const std::shared_ptr<const Mesh>* mesh = nullptr;
  const Material* material = nullptr;
  unsigned first = 0, count = 0;  // into the instance matrices
  bool transparent = false;
  float distance = 0;   // of the nearest instance, for front-to-back order
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual bool hasContext() const = 0;
  // Size of the window's drawable in pixels.
  virtual void drawableSize(int& width, int& height) = 0;
  virtual void beginFrame(const FrameSetup& frame) = 0;
  // Depth of the casters into the sun's map and the overhead map of `shadow`.
  virtual void drawShadowMaps(const ShadowSetup&, const InstanceBatch*, size_t, const std::vector<Mat4>&,
                              const InstanceBatch*, size_t, const std::vector<Mat4>&) {}
  // Passes with no target draw into the 3D view; this brings it to the window
  // (resolving samples or smoothing edges, scaling up) before the overlay.
  virtual void composeScene() {}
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
