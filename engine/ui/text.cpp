/*
 * Draws a string on the canvas layer, converting its font size to window pixels and keeping the
 * default font once found.
 */
#include "engine/ui/text.h"

namespace yw {

void Text::drawIn(RenderSystem& rs, const Vec4& rect, float scale, const Color& tint) {
  if (text.empty()) return;
  if (!font) font = Font::defaultFont();
  if (!font) return;
  const Color c{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  font->draw(&rs, OverlayLayer::Canvas, text, rect, float(fontSize) * scale, c, alignment, !horizontalOverflow);
}

}  // namespace yw
