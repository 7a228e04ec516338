/*
 * Computes a UI object's rectangle from its anchors, pivot, size and transform position, relative
 * to the parent's rectangle.
 */
#include "engine/ui/rect_transform.h"

#include "engine/scene/transform.h"

namespace yw {

Vec2 RectTransform::anchoredPosition() const { return Vec2(transform().localPosition()); }

void RectTransform::setAnchoredPosition(Vec2 p) {
  const Vec3 lp = transform().localPosition();
  transform().setLocalPosition({p.x, p.y, lp.z});
}

void RectTransform::stretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  setAnchoredPosition({0, 0});
}

void RectTransform::layoutIn(const Vec4& p, Vec4& localRect, Vec2& pivotInParent) const {
  const Vec2 pMin(p.x, p.y), pSize(p.z, p.w);
  // With anchors 0 to 1 in an 800 wide parent, a sizeDelta of -20 gives 780; when the anchors
  // coincide, sizeDelta is the size.
  const Vec2 size = sizeDelta + (anchorMax - anchorMin) * pSize;
  localRect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  const Vec2 lo = pMin + anchorMin * pSize, hi = pMin + anchorMax * pSize;
  pivotInParent = lo + (hi - lo) * pivot + anchoredPosition();
}

}  // namespace yw
