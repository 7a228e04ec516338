#pragma once
// The root of a UI tree, drawn over the 3D view. Layout is in reference units
// (1920 x 1080 by default) with the origin at the centre of the window, y up;
// the units scale with the window (matchWidthOrHeight blends between following
// its width (0) and its height (1)). Children draw after their parents, later
// siblings over earlier ones; canvases in order of sortingOrder.
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace yw {

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Window pixels per canvas unit for a window of the given size.
  float scaleFactor(int windowWidth, int windowHeight) const;
  // Canvas units to window pixels (top-left origin, y down) and back.
  Vec2 toWindow(Vec2 units, int windowWidth, int windowHeight) const;
  Vec2 fromWindow(Vec2 pixels, int windowWidth, int windowHeight) const;

  static const std::vector<Canvas*>& all();
  void onEnable() override;
  void onDisable() override;
};

}  // namespace yw
