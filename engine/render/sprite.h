#pragma once
// A rectangle of a texture with a pivot, as UI images show it.
#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace yw {

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;  // texture pixels, y from the bottom
};

class Sprite {
 public:
  // Null (with a log line) when the texture is missing or the rectangle falls
  // outside it.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100);

  std::shared_ptr<Texture> texture;
  PixelRect rect;
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  // The rectangle in texture coordinates: min (u, v) and max (u, v).
  Vec4 uvRect() const;
};

}  // namespace yw
