#pragma once
// The immediate GUI pass: calls made from Component::onGui draw over the 3D
// view and the canvases for this frame only. Rectangles are window pixels
// from the top-left corner. Without a render system the calls are only
// recorded (frameRecords), so logic tests can read what would be drawn.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/material.h"
#include "engine/ui/text_anchor.h"

namespace yw {

class Texture;

struct GuiRect {
  float x = 0, y = 0, width = 0, height = 0;
};

struct GuiStyle {
  int fontSize = 14;  // pixels
  Color color = Color::white();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
};

namespace gui {

void label(const GuiRect& rect, std::string_view text, const GuiStyle& style = {});
// The texture stretched over the rectangle, tinted by the material's colour,
// with its main texture offset and scale.
void drawTexture(const GuiRect& rect, const Texture* texture, const Material* material = nullptr);
// Every GUI pass here is a repaint.
inline bool isRepaint() { return true; }

struct Record {
  enum class Kind { Label, Texture } kind = Kind::Label;
  GuiRect rect;
  std::string text;
  GuiStyle style;
  const Texture* texture = nullptr;
  const Material* material = nullptr;
};
// What this frame's GUI pass drew so far (the last frame's until the next call).
const std::vector<Record>& frameRecords();

}  // namespace gui
}  // namespace yw
