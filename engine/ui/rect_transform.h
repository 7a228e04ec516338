#pragma once
// Layout of a UI object inside its parent's rectangle, in canvas units. The
// anchored position is the object's Transform local position (x, y), so code
// that moves UI objects by their transform moves them on screen; localScale
// (x, y) scales the object and its children about its pivot.
#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace yw {

class RectTransform : public Component {
 public:
  Vec2 sizeDelta{100, 100};  // size beyond what the anchors span
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};

  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  // Anchors and size together: all four corners pinned to the parent's (stretch).
  void stretchToParent();

  // Where the last layout put the rectangle, in canvas units (x, y of the
  // bottom-left corner, y up; width, height).
  Vec4 canvasRect() const { return canvasRect_; }

  // Layout step: from the parent's rectangle in the parent's space, the
  // rectangle in the object's own space (origin at its pivot) and where the
  // pivot sits in the parent's space.
  void layoutIn(const Vec4& parentLocalRect, Vec4& localRect, Vec2& pivotInParent) const;
  void setCanvasRect(const Vec4& r) { canvasRect_ = r; }

 private:
  Vec4 canvasRect_{0, 0, 0, 0};
};

}  // namespace yw
