/*
 * Builds sprites only from rectangles that lie fully inside their texture, then turns those pixel
 * rectangles into texture coordinates on request.
 */
#include "engine/render/sprite.h"

#include "engine/core/log.h"

namespace yw {

std::shared_ptr<Sprite> Sprite::create(std::shared_ptr<Texture> texture, PixelRect rect, Vec2 pivot,
                                       float pixelsPerUnit) {
  if (!texture) {
    log::error("Sprite::create: no texture");
    return nullptr;
  }
  if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 || rect.x + rect.width > float(texture->width()) ||
      rect.y + rect.height > float(texture->height())) {
    log::error("Sprite::create: rectangle outside the " + std::to_string(texture->width()) + "x" +
               std::to_string(texture->height()) + " texture");
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = rect;
  s->pivot = pivot;
  // A zero or negative scale falls back to 100, so a created sprite starts with a positive one.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

// Divides by the texture's current size, so a resize changes the result. A 64x32 rectangle at (64,
// 32) in a 256x128 texture gives (0.25, 0.25, 0.5, 0.5).
Vec4 Sprite::uvRect() const {
  if (!texture || texture->width() <= 0 || texture->height() <= 0) return {0, 0, 1, 1};
  const float w = float(texture->width()), h = float(texture->height());
  return {rect.x / w, rect.y / h, (rect.x + rect.width) / w, (rect.y + rect.height) / h};
}

}  // namespace yw
