/*
 * Measures a polyline by distance along it. The constructor builds a table of running distances,
 * which nearest() uses to turn a position into a distance and pointAt() to turn a distance into a
 * position. widenedCorners() leaves this route unchanged and returns another, whose table is built
 * afresh for the moved points.
 */
#include "autopilot/route_line.h"

#include <algorithm>
#include <cmath>

namespace autopilot {

RouteLine::RouteLine(std::vector<yw::Vec2> points) {
  // A repeated point would make a segment of no length, and nearest() and pointAt() both divide by
  // segment length.
  for (const yw::Vec2& p : points)
    if (points_.empty() || glm::distance(points_.back(), p) > 1e-3f) points_.push_back(p);
  at_.resize(points_.size(), 0);
  for (size_t i = 1; i < points_.size(); ++i) at_[i] = at_[i - 1] + glm::distance(points_[i - 1], points_[i]);
  total_ = at_.empty() ? 0 : at_.back();
}

RouteLine::Place RouteLine::nearest(yw::Vec2 p, int fromSegment, float fromAlong, float reach) const {
  Place best;
  if (points_.size() < 2) {
    best.offset = points_.empty() ? 0 : glm::distance(p, points_[0]);
    return best;
  }
  const int last = int(points_.size()) - 2;
  const int first = std::clamp(fromSegment, 0, last);
  best.offset = INFINITY;
  for (int i = first; i <= last && (i == first || at_[size_t(i)] <= fromAlong + reach); ++i) {
    const yw::Vec2 a = points_[size_t(i)], b = points_[size_t(i) + 1];
    const yw::Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    const float d = glm::distance(p, a + ab * t);
    // The small margin gives ties, as at a shared corner, to the earlier segment.
    if (d < best.offset - 1e-4f) best = {at_[size_t(i)] + t * glm::length(ab), i, d};
  }
  return best;
}

yw::Vec2 RouteLine::pointAt(float along) const {
  if (points_.empty()) return {0, 0};
  if (points_.size() == 1) return points_[0];
  along = std::max(along, 0.0f);
  // With points at 0, 10 and 25 metres, 12 gives i = 2: two metres past the second point.
  size_t i = size_t(std::upper_bound(at_.begin(), at_.end(), along) - at_.begin());
  i = std::clamp<size_t>(i, 1, points_.size() - 1);
  const yw::Vec2 a = points_[i - 1], b = points_[i];
  return a + glm::normalize(b - a) * (along - at_[i - 1]);
}

RouteLine RouteLine::widenedCorners(float margin) const {
  if (margin <= 0 || points_.size() < 3) return *this;
  std::vector<yw::Vec2> out = points_;
  for (size_t i = 1; i + 1 < points_.size(); ++i) {
    // Directions come from the unmoved points, so shifting one corner does not turn the next.
    const yw::Vec2 in = glm::normalize(points_[i] - points_[i - 1]);
    const yw::Vec2 next = glm::normalize(points_[i + 1] - points_[i]);
    const yw::Vec2 outward = in - next;  // away from the inside of the turn
    if (glm::length(outward) < 0.1f) continue;  // under about 6 degrees: no corner
    out[i] += glm::normalize(outward) * margin;
  }
  return RouteLine(std::move(out));
}

}  // namespace autopilot
