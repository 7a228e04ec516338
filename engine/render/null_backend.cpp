/*
 * Provides a render backend that works without a graphics context. It remembers the window size it
 * is given and reports it as the drawable size, while drawing calls do nothing.
 */
#include "engine/render/render_backend.h"

namespace yw {
namespace {

// No context: passes and overlays are accepted and dropped; nothing can be read back.
class NullBackend : public RenderBackend {
 public:
  NullBackend(int w, int h) : w_(w), h_(h) {}
  bool hasContext() const override { return false; }
  void setWindowSize(int w, int h) override {
    w_ = w;
    h_ = h;
  }
  void drawableSize(int& w, int& h) override {
    w = w_;
    h = h_;
  }
  void beginFrame(const FrameSetup&) override {}
  void drawPass(const RenderPass&, const InstanceBatch*, size_t, const std::vector<Mat4>&) override {}
  int drawOverlay(const std::vector<OverlayQuad>&, int, int) override { return 0; }
  // Leaves the buffer and both sizes untouched, so callers must check the result before using
  // them.
  bool readPixels(std::vector<unsigned char>&, int&, int&) override { return false; }
  void present() override {}

 private:
  int w_, h_;
};

}  // namespace

std::unique_ptr<RenderBackend> makeNullBackend(int width, int height) {
  return std::make_unique<NullBackend>(width, height);
}

}  // namespace yw
