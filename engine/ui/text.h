#pragma once
// A UI text: a string in the object's rectangle, with font size (canvas units),
// colour and alignment. Lines wrap at spaces unless horizontalOverflow is set.
#include <memory>
#include <string>

#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace yw {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool horizontalOverflow = false;
  std::shared_ptr<Font> font;  // the default font when empty

  void drawIn(RenderSystem& rs, const Vec4& rect, float scale, const Color& tint) override;
};

}  // namespace yw
