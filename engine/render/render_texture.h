#pragma once
// A texture that cameras render into (Camera::targetTexture) and that materials
// and the GUI pass can sample. Lives on the GPU only: getPixel reads nothing.
#include "engine/render/texture.h"

namespace yw {

class RenderTexture : public Texture {
 public:
  RenderTexture(int width, int height) : Texture(0, 0) {
    width_ = width;
    height_ = height;
  }
  ~RenderTexture() override;
  bool isRenderTarget() const override { return true; }

  // Backend-owned framebuffer and depth buffer.
  mutable unsigned gpuFramebuffer = 0;
  mutable unsigned gpuDepth = 0;
};

}  // namespace yw
