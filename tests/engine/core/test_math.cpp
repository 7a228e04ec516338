#include <gtest/gtest.h>

#include "tests/test_util.h"

#include "engine/core/math.h"
#include "engine/core/small_sort.h"

using namespace yw;


TEST(Math, PositiveYawTurnsForwardTowardRight) {
  expectVec(math::angleAxis(90, math::up()) * math::forward(), {1, 0, 0});
  expectVec(math::angleAxis(90, math::right()) * math::forward(), {0, -1, 0});  // pitch down
  expectVec(math::angleAxis(90, math::forward()) * math::right(), {0, 1, 0});
}

TEST(Math, EulerAppliesZThenXThenY) {
  // z 90 sends right to up; x 90 then sends up to forward; y 90 sends forward to right.
  const Quat q = math::euler(90, 90, 90);
  expectVec(q * math::right(), {1, 0, 0});
  // A different order would land elsewhere: check against the explicit product.
  const Quat manual = math::angleAxis(90, math::up()) * math::angleAxis(90, math::right()) *
                      math::angleAxis(90, math::forward());
  EXPECT_NEAR(math::quatAngle(q, manual), 0, 1e-3);
}

TEST(Math, RotateLocalMultipliesOnTheRight) {
  const Quat old = math::euler(0, 90, 0);
  const Quat r = math::rotateLocal(old, {90, 0, 0});
  // Pitching about the already-turned local x (now world -z) sends forward (world +x) down.
  expectVec(r * math::forward(), {0, -1, 0});
}

struct EulerCase {
  Vec3 in;
  Vec3 out;
};

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, ComponentsIn0To360) {
  const Vec3 e = math::eulerAngles(math::euler(GetParam().in));
  expectVec(e, GetParam().out, 2e-3f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(e[i], 0.0f);
    EXPECT_LT(e[i], 360.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Math, EulerReadBack,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, 0, 0}, {350, 0, 0}}, EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           EulerCase{{0, 370, 0}, {0, 10, 0}},
                                           EulerCase{{30, 200, -45}, {30, 200, 315}}));

TEST(Math, AngleBetweenDirections) {
  EXPECT_NEAR(math::angle({1, 0, 0}, {0, 1, 0}), 90, 1e-4);
  EXPECT_NEAR(math::angle({1, 0, 0}, {-2, 0, 0}), 180, 1e-4);
  EXPECT_NEAR(math::angle({1, 1, 0}, {1, 0, 0}), 45, 1e-3);
  // Below the 1e-15 product the angle is 0, whatever the directions.
  EXPECT_EQ(math::angle({1e-8f, 0, 0}, {0, 1e-8f, 0}), 0.0f);
  EXPECT_EQ(math::angle({0, 0, 0}, {0, 1, 0}), 0.0f);
  // Just above it the angle is real.
  EXPECT_NEAR(math::angle({1e-7f, 0, 0}, {0, 1e-7f, 0}), 90, 1e-3);
}

TEST(Math, SignedAngleNegatedWhenAxisOpposesCross) {
  // right x forward = down in this frame (left-handed numbers: (1,0,0)x(0,0,1) = (0,-1,0)).
  EXPECT_NEAR(math::signedAngle({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), -90, 1e-4);
  EXPECT_NEAR(math::signedAngle({0, 0, 1}, {1, 0, 0}, {0, 1, 0}), 90, 1e-4);
  // Axis perpendicular to the cross product: n.(a x b) == 0 is not negative.
  EXPECT_NEAR(math::signedAngle({0, 0, 1}, {1, 0, 0}, {1, 0, 0}), 90, 1e-4);
}

TEST(Math, QuaternionAngle) {
  EXPECT_EQ(math::quatAngle(Quat(1, 0, 0, 0), math::euler(0, 0.01f, 0)), 0.0f);  // dot > 0.999999
  EXPECT_NEAR(math::quatAngle(Quat(1, 0, 0, 0), math::euler(0, 90, 0)), 90, 1e-3);
  // q and -q are the same rotation.
  const Quat q = math::euler(0, 60, 0);
  EXPECT_NEAR(math::quatAngle(Quat(1, 0, 0, 0), -q), 60, 1e-3);
}

TEST(Math, LookRotationKeepsUpNearHint) {
  const Quat q = math::lookRotation({1, 0, 0}, math::up());
  expectVec(q * math::forward(), {1, 0, 0});
  expectVec(q * math::up(), {0, 1, 0});
  expectVec(q * math::right(), {0, 0, -1});
  const Quat down = math::lookRotation({0, -1, 0}, {0, 0, 1});
  expectVec(down * math::forward(), {0, -1, 0});
  expectVec(down * math::up(), {0, 0, 1});
}

TEST(Math, LerpClampsAndMoveTowardsNeverOvershoots) {
  EXPECT_EQ(math::lerp(0, 10, 0.25f), 2.5f);
  EXPECT_EQ(math::lerp(0, 10, -1), 0.0f);
  EXPECT_EQ(math::lerp(0, 10, 2), 10.0f);
  EXPECT_EQ(math::moveTowards(0, 1, 0.3f), 0.3f);
  EXPECT_EQ(math::moveTowards(0.9f, 1, 0.3f), 1.0f);
  EXPECT_EQ(math::moveTowards(1, -1, 0.5f), 0.5f);
  expectVec(math::moveTowards(Vec3(0), {3, 4, 0}, 10), {3, 4, 0});
  expectVec(math::moveTowards(Vec3(0), {3, 4, 0}, 1), {0.6f, 0.8f, 0});
  EXPECT_NEAR(math::deltaAngle(170, -170), 20, 1e-4);
  EXPECT_NEAR(math::moveTowardsAngle(350, 10, 5), 355, 1e-4);
}

TEST(SmallSort, KeepsTheOrderOfEqualKeys) {
  std::vector<std::pair<int, char>> v{{2, 'a'}, {1, 'b'}, {2, 'c'}, {0, 'd'}, {1, 'e'}};
  yw::stableSortSmall(v.begin(), v.end(), [](auto& a, auto& b) { return a.first < b.first; });
  const std::vector<std::pair<int, char>> want{{0, 'd'}, {1, 'b'}, {1, 'e'}, {2, 'a'}, {2, 'c'}};
  EXPECT_EQ(v, want);
}
