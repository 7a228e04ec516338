// The pursuit route's geometry: where a vehicle is on it, the aim point past
// the end, and the wide corners a trailer needs.
#include <gtest/gtest.h>

#include "tests/test_util.h"

#include <cmath>

#include "autopilot/route_line.h"

namespace {

using autopilot::RouteLine;
using yw::Vec2;

TEST(RouteLine, MeasuresAlongTheRouteAndCarriesOnPastItsEnd) {
  const RouteLine r({{0, 0}, {0, 10}, {0, 10}, {10, 10}});  // the repeated point is dropped
  ASSERT_EQ(r.points().size(), 3u);
  EXPECT_FLOAT_EQ(r.length(), 20);
  expectVec(r.pointAt(4), {0, 4});  // first leg
  expectVec(r.pointAt(15), {5, 10});  // second leg
  expectVec(r.pointAt(26), {16, 10});  // past the end, straight on
  const RouteLine::Place p = r.nearest({7, 12}, 0, 9);
  EXPECT_EQ(p.segment, 1);
  EXPECT_FLOAT_EQ(p.along, 17);
  EXPECT_FLOAT_EQ(p.offset, 2);
}

TEST(RouteLine, NearestSearchesOnlyForwardSoADoubledBackRouteIsFollowedInOrder) {
  // Out along z and back one metre to the side: the return leg is closer to
  // (0.6, 1) but starts 11 m on, out of reach from the outward leg's start.
  const RouteLine r({{0, 0}, {0, 10}, {1, 10}, {1, 0}, {2, 0}});
  EXPECT_EQ(r.nearest({0.6f, 1}, 0, 0).segment, 0);
  EXPECT_EQ(r.nearest({0.6f, 1}, 1, 10).segment, 2);
}

TEST(RouteLine, WidenedCornersMoveOutwardAndLeaveTheEnds) {
  // A right turn at (0, 10): outward is back-left of the corner, (-1, 1) / sqrt 2.
  const RouteLine r = RouteLine({{0, 0}, {0, 10}, {10, 10}}).widenedCorners(2);
  const float d = 2 / std::sqrt(2.0f);
  expectVec(r.points()[0], {0, 0});  // start
  expectVec(r.points()[1], {-d, 10 + d});  // corner
  expectVec(r.points()[2], {10, 10});  // end
  // A straight joint is no corner.
  expectVec(RouteLine({{0, 0}, {0, 5}, {0, 10}}).widenedCorners(2).points()[1], {0, 5});  // straight
}

}  // namespace
