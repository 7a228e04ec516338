#pragma once
// The drawing subsystem. Add one to the engine to see the scene:
//
//   auto rs = RenderSystem::create(options, &error);   // OpenGL window or headless
//   engine.addSubsystem(std::move(rs));
//
// Without one nothing is drawn and the rest of the engine runs as usual. The
// null form (createNull) has a screen size and runs the cameras and their
// callbacks with no context, for logic tests and headless runs that keep no
// picture.
//
// Each frame, in Subsystem::render: every enabled camera (render-texture
// cameras first, then by depth) gets onPreCull, its matrices are read, mesh
// renderers are culled and batched by mesh and material (instanced), onPreRender,
// the draw, onPostRender. A frame that reaches no backend (no context, or an
// unwatched headless frame) keeps the callbacks and each camera's aspect and
// skips the rest: bounds, shadows, culling and batching. renderOverlay draws the overlay layers (canvas, then
// the GUI pass, then the debug overlay); endOfFrame takes a requested capture
// or screenshot and presents.
//
// Light: the first Light is the sun, with a shadow map fitted to the main
// camera's near view and an overhead occlusion map around what it looks at
// (soft contact shadows under machines) on high quality, a soft blob on the
// ground under each caster near the ground on low; the sky
// is drawn after the solid objects and distant surfaces fade into its haze.
// Cameras drawing to the window draw into the 3D view at the render scale,
// which is then brought to the window (4x multisampling on high quality, FXAA
// on low) before the overlay, which is always at full resolution.
//
// Sections: creation; quality; overlay; capture; stats; window.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/overlay_quad.h"
#include "engine/scene/engine.h"

namespace yw {

class SettingsStore;

enum class RenderQuality { Low, High };

struct RenderSettings {
  // Low by default: it holds 60 fps at 1280x720 on a software renderer, high
  // does not (shadow taps and 4x samples); the settings screen offers high.
  RenderQuality quality = RenderQuality::Low;
  // Share of the window's pixels per axis for the 3D view, 0.5..1; 0: the
  // quality's own (1 on low, kHighScale on high).
  float renderScale = 0;
  bool autoScale = false;  // lower the scale when frames go over budget, raise it again when they are quick
  // High quality's 4x samples cost a software renderer as much again as the
  // rest of the frame: unless a scale is chosen, its 3D view draws at this
  // share (the overlay stays at full resolution).
  static constexpr float kHighScale = 0.75f;
  // The scale the 3D view draws at (the top of the range when automatic).
  float scale() const {
    if (autoScale) return renderScale > 0 ? renderScale : 1.0f;
    return renderScale > 0 ? renderScale : (quality == RenderQuality::High ? kHighScale : 1.0f);
  }

  // The settings store's keys (strings: "low"/"high", "auto" or a scale).
  static constexpr const char* kQualityKey = "render.quality";
  static constexpr const char* kScaleKey = "render.scale";
  // "low"/"high"; false (and `error` set) for anything else.
  static bool parseQuality(const std::string& text, RenderQuality& out, std::string* error = nullptr);
  // "auto" or a number in 0.5..1; false (and `error` set) for anything else.
  static bool parseScale(const std::string& text, RenderSettings& out, std::string* error = nullptr);
  std::string qualityText() const { return quality == RenderQuality::Low ? "low" : "high"; }
  std::string scaleText() const;
  // Stored values that do not parse are reported once and the default kept.
  static RenderSettings load(const SettingsStore& store);
  void save(SettingsStore& store) const;
};

class RenderBackend;
class Camera;
class Mesh;
class MeshRenderer;
struct InstanceBatch;
struct ShadowSetup;
struct ContactBlob;

struct RenderOptions {
  bool headless = true;  // offscreen (SDL_VIDEODRIVER=offscreen) or a window
  int width = 1280, height = 720;
  std::string title = "Yardworks";
  bool vsync = true;
  bool resizable = true;
  RenderSettings settings;
};

enum class OverlayLayer { Canvas = 0, Gui = 1, Debug = 2 };

struct RenderStats {
  int drawCalls = 0;
  int visibleRenderers = 0;
  int cameras = 0;
};

class RenderSystem : public Subsystem {
 public:
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  // ---- creation
  // An OpenGL 3.3 core context on a window (or offscreen when headless). Null
  // with `error` set when the window or context cannot be made.
  static std::unique_ptr<RenderSystem> create(const RenderOptions& options, std::string* error = nullptr);
  static std::unique_ptr<RenderSystem> createNull(int width = 1280, int height = 720);
  // The one added to the live engine, or null.
  static RenderSystem* current();
  bool hasContext() const;

  int order() const override { return 1000; }  // overlay flush after every other overlay
  void render() override;
  void renderOverlay() override;
  void endOfFrame() override;

  // ---- quality
  void setSettings(const RenderSettings& s);
  const RenderSettings& settings() const { return settings_; }
  // The scale the 3D view was last drawn at (follows the frame time when automatic).
  float currentRenderScale() const { return scale_; }
  // Frame time the automatic scale aims under (default 1/60 s).
  void setFrameBudget(float seconds) { budget_ = seconds; }

  // ---- overlay: quads in window pixels, drawn in the order added within a layer.
  void addOverlayQuad(OverlayLayer layer, const OverlayQuad& quad);

  // ---- capture. The next frame's final image (after the overlay) is kept.
  void requestCapture() { captureRequested_ = true; }
  bool hasCapture() const { return captureW_ > 0; }
  int captureWidth() const { return captureW_; }
  int captureHeight() const { return captureH_; }
  // x from the left, y from the top; transparent black outside.
  Color capturedPixel(int x, int y) const;
  const std::vector<unsigned char>& capturedRgba() const { return capture_; }  // top row first
  // Writes the next frame as a PNG; the result is logged and kept.
  void requestScreenshot(std::string path);
  bool lastScreenshotOk() const { return screenshotOk_; }

  // ---- stats of the last frame (in one that drew nothing, only the cameras count)
  const RenderStats& stats() const { return stats_; }
  // Blocks until the frame so far is really drawn (benchmarks).
  void finish();
  // Headless runs that nobody watches: frames go through the per-camera
  // callbacks as usual but are culled and drawn only when captured.
  void setDrawOnlyCapturedFrames(bool on) { drawOnlyCaptured_ = on; }

  // ---- window
  void setFullscreen(bool on);
  bool fullscreen() const;
  // Applies from the next frame (the frame reads the drawable size at its start).
  void setWindowSize(int width, int height);

 private:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend);
  struct Item {
    const std::shared_ptr<const Mesh>* mesh;
    const Material* material;
    unsigned renderer;  // index into world_
    float distance;
    bool transparent;
  };
  struct World {
    Mat4 matrix;
    Vec4 sphere;  // centre, radius
    bool caster;  // casts shadows: not flat, not see-through, not unlit
    bool flat;    // thinner than a caster: lies on the ground
  };
  void drawCamera(Camera& cam, int screenW, int screenH);
  void drawShadows(const Camera& cam);
  void gatherBlobs(const Vec4 planes[6]);
  void batchCasters(const Vec4 planes[6], std::vector<InstanceBatch>& batches, std::vector<Mat4>& instances);
  void updateAutoScale();
  static void cameraCallbacks(Camera& cam, int which);

  std::unique_ptr<RenderBackend> backend_;
  std::vector<Camera*> cameras_;
  std::vector<World> world_;
  std::vector<const MeshRenderer*> worldRenderer_;
  std::vector<Item> items_;
  std::vector<InstanceBatch> batches_;
  std::vector<Mat4> instances_;
  std::vector<OverlayQuad> overlay_[3];
  std::vector<OverlayQuad> overlayAll_;
  RenderStats stats_, building_;
  int screenW_ = 1280, screenH_ = 720;
  RenderSettings settings_;
  float scale_ = 1, budget_ = 1.0f / 60;
  double lastFrameAt_ = -1, frameTimeAvg_ = 0;
  int framesSinceScale_ = 0;
  bool shadowsDrawn_ = false;
  std::unique_ptr<ShadowSetup> shadow_;  // set each frame
  std::vector<Item> casterItems_;
  std::vector<InstanceBatch> sunBatches_, occBatches_;
  std::vector<Mat4> sunInstances_, occInstances_;
  std::vector<ContactBlob> blobs_;
  float groundY_ = 0;  // height of the largest flat surface: where contact blobs lie

  bool captureRequested_ = false;
  std::vector<unsigned char> capture_;
  int captureW_ = 0, captureH_ = 0;
  std::string screenshotPath_;
  bool screenshotOk_ = false;
  bool drawOnlyCaptured_ = false;
  bool drawing_ = true;  // this frame reaches the backend
};

}  // namespace yw
