/*
 * Draws an image as a single overlay quad, multiplying its colour by the button's tint and, on
 * request, shrinking the quad to the sprite's proportions.
 */
#include "engine/ui/image.h"

#include "engine/render/render_system.h"

namespace yw {

void Image::drawIn(RenderSystem& rs, const Vec4& rect, float, const Color& tint) {
  OverlayQuad q;
  q.rect = rect;
  q.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  if (sprite && sprite->texture) {
    q.texture = sprite->texture.get();
    q.uv = sprite->uvRect();
    if (preserveAspect && sprite->rect.height > 0 && rect.w > 0) {
      const float want = sprite->rect.width / sprite->rect.height, have = rect.z / rect.w;
      // A 200 x 100 sprite in a 300 x 100 rectangle becomes 200 wide, moved in by 50; in 100 x 100
      // it becomes 50 high, moved down by 25.
      if (have > want) {
        const float w = rect.w * want;
        q.rect = {rect.x + (rect.z - w) * 0.5f, rect.y, w, rect.w};
      } else {
        const float h = rect.z / want;
        q.rect = {rect.x, rect.y + (rect.w - h) * 0.5f, rect.z, h};
      }
    }
  }
  // Only drawing is skipped: UISystem still lists a transparent image as a pointer target.
  if (q.color.a <= 0) return;
  rs.addOverlayQuad(OverlayLayer::Canvas, q);
}

}  // namespace yw
