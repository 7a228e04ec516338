#pragma once
// A route on the ground: a polyline of (x, z) points in metres, measured by
// distance along it. The pursuit driving reads where the vehicle is on it and
// the point some metres further on.
#include <vector>

#include "engine/core/math.h"

namespace autopilot {

class RouteLine {
 public:
  RouteLine() = default;
  explicit RouteLine(std::vector<yw::Vec2> points);  // repeated points are dropped

  const std::vector<yw::Vec2>& points() const { return points_; }
  float length() const { return total_; }

  struct Place {
    float along = 0;  // metres from the start
    int segment = 0;
    float offset = 0;  // distance from the route
  };
  // The nearest point of the segments from `fromSegment` on that start at most
  // `reach` metres past `fromAlong` (where the vehicle was): searching only
  // forward and not far keeps a vehicle on a route that doubles back from
  // skipping a stretch.
  Place nearest(yw::Vec2 p, int fromSegment, float fromAlong, float reach = 10) const;
  // The point `along` metres from the start; past the end it carries on along
  // the last segment, so a vehicle aiming there arrives straight.
  yw::Vec2 pointAt(float along) const;

  // Pushes every inner corner out by `margin` metres along its bisector, so a
  // long vehicle or a trailer swings wide round it. Straight joints stay.
  RouteLine widenedCorners(float margin) const;

 private:
  std::vector<yw::Vec2> points_;
  std::vector<float> at_;  // distance of each point from the start
  float total_ = 0;
};

}  // namespace autopilot
