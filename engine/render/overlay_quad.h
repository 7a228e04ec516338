#pragma once
// One textured, tinted rectangle drawn over the 3D view (canvas, GUI pass,
// debug overlay). Rectangles are in window pixels from the top-left corner.
#include "engine/core/math.h"
#include "engine/render/material.h"

namespace yw {

class Texture;

struct OverlayQuad {
  const Texture* texture = nullptr;  // null: plain colour
  Vec4 rect{0, 0, 0, 0};             // x, y, width, height
  Vec4 uv{0, 0, 1, 1};               // u0, v0 (bottom-left), u1, v1 (top-right)
  Color color = Color::white();
  // Single-channel coverage (font atlases): the texture's alpha scales the colour.
  bool alphaOnly = false;
};

}  // namespace yw
