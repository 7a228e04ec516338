#pragma once
// The drawing subsystem. Add one to the engine to see the scene:
//
//   auto rs = RenderSystem::create(options, &error);   // OpenGL window or headless
//   engine.addSubsystem(std::move(rs));
//
// Without one nothing is drawn and the rest of the engine runs as usual. The
// null form (createNull) runs cameras, callbacks, culling and batching with no
// context, for logic tests.
//
// Each frame, in Subsystem::render: every enabled camera (render-texture
// cameras first, then by depth) gets onPreCull, its matrices are read, mesh
// renderers are culled and batched by mesh and material (instanced), onPreRender,
// the draw, onPostRender. renderOverlay draws the overlay layers (canvas, then
// the GUI pass, then the debug overlay); endOfFrame takes a requested capture
// or screenshot and presents.
//
// Sections: creation; overlay; capture; stats; window.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/overlay_quad.h"
#include "engine/scene/engine.h"

namespace yw {

class RenderBackend;
class Camera;
class Mesh;
class MeshRenderer;
struct InstanceBatch;

struct RenderOptions {
  bool headless = true;  // offscreen (SDL_VIDEODRIVER=offscreen) or a window
  int width = 1280, height = 720;
  std::string title = "Yardworks";
  bool vsync = true;
  bool resizable = true;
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

  // ---- stats of the last frame drawn
  const RenderStats& stats() const { return stats_; }
  // Blocks until the frame so far is really drawn (benchmarks).
  void finish();
  // Headless runs that nobody watches: frames go through culling and the
  // per-camera callbacks as usual but reach the GPU only when captured.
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
  };
  void drawCamera(Camera& cam, int screenW, int screenH);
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

  bool captureRequested_ = false;
  std::vector<unsigned char> capture_;
  int captureW_ = 0, captureH_ = 0;
  std::string screenshotPath_;
  bool screenshotOk_ = false;
  bool drawOnlyCaptured_ = false;
  bool drawing_ = true;  // this frame reaches the backend
};

}  // namespace yw
