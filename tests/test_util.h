/*
 * Compares vectors axis by axis within an absolute tolerance, so a failure shows which component
 * differs.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/math.h"

inline void expectVec(const yw::Vec3& a, const yw::Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

inline void expectVec(const yw::Vec2& a, const yw::Vec2& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}
