#pragma once
// Something a canvas draws in its object's rectangle: an image or a text.
// Graphics with raycastTarget set catch pointers; a press goes to the nearest
// Button on the graphic's object or its parents.
#include "engine/render/material.h"
#include "engine/scene/component.h"

namespace yw {

class RenderSystem;

class Graphic : public Component {
 public:
  Color color = Color::white();
  bool raycastTarget = true;

  // Draws into `rect` (window pixels, top-left origin); `scale` is window
  // pixels per canvas unit; `tint` comes from a button on the object.
  virtual void drawIn(RenderSystem& rs, const Vec4& rect, float scale, const Color& tint) = 0;
};

}  // namespace yw
