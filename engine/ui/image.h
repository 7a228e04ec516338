#pragma once
// A UI picture: a sprite tinted by `color`, or a plain rectangle of `color`.
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace yw {

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  bool preserveAspect = false;

  void drawIn(RenderSystem& rs, const Vec4& rect, float scale, const Color& tint) override;
};

}  // namespace yw
