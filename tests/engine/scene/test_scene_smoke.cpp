/*
 * Checks that an engine can be built, given an object and stepped.
 */
#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

TEST(SceneSmoke, BuildsAndRuns) {
  yw::Engine e;
  auto* o = yw::GameObject::create("a");
  EXPECT_EQ(o->name(), "a");
  e.run(3, 0.02f);
}
