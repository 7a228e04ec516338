/*
 * Converts between canvas units, centred in the window with y up, and window pixels with y down,
 * and keeps the list of enabled canvases.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace yw {
namespace {
std::vector<Canvas*>& canvases() {
  static std::vector<Canvas*> v;
  return v;
}
}  // namespace

float Canvas::scaleFactor(int w, int h) const {
  // Ratios are blended as logarithms, so opposite changes cancel: at match 0.5, double the
  // reference width and half its height give a scale of 1.
  const float lw = std::log2(float(std::max(1, w)) / std::max(1.0f, referenceResolution.x));
  const float lh = std::log2(float(std::max(1, h)) / std::max(1.0f, referenceResolution.y));
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  return std::exp2(lw + (lh - lw) * m);
}

Vec2 Canvas::toWindow(Vec2 u, int w, int h) const {
  const float s = scaleFactor(w, h);
  return {float(w) * 0.5f + u.x * s, float(h) * 0.5f - u.y * s};
}

Vec2 Canvas::fromWindow(Vec2 p, int w, int h) const {
  const float s = scaleFactor(w, h);
  return {(p.x - float(w) * 0.5f) / s, (float(h) * 0.5f - p.y) / s};
}

const std::vector<Canvas*>& Canvas::all() { return canvases(); }

void Canvas::onEnable() {
  if (std::find(canvases().begin(), canvases().end(), this) == canvases().end()) canvases().push_back(this);
}
void Canvas::onDisable() { std::erase(canvases(), this); }

}  // namespace yw
