/*
 * Tests Transform: how local values combine along the parent chain, what a change of parent keeps,
 * lookup by path, rotation helpers and the record of recent writes. Values are mostly read
 * straight after a setter, with no frame in between, so world poses must already be current then.
 * The expected vectors take +z as forward and +y as up.
 */
#include <gtest/gtest.h>

#include "tests/test_util.h"

#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace {

struct TransformTest : ::testing::Test {
  Engine engine;
};
}  // namespace

TEST_F(TransformTest, WorldPoseComposesParentChain) {
  auto* a = GameObject::create("a");
  auto* b = GameObject::create("b", &a->transform());
  a->transform().setLocalPosition({1, 0, 0});
  a->transform().setLocalRotation(math::euler(0, 90, 0));
  a->transform().setLocalScale({2, 2, 2});
  b->transform().setLocalPosition({0, 0, 1});
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and moved by the parent's
  // (1, 0, 0).
  expectVec(b->transform().position(), {3, 0, 0});  // local +z turned to +x, scaled by 2
  expectVec(b->transform().forward(), {1, 0, 0});
  expectVec(b->transform().inverseTransformPoint({3, 0, 0}), {0, 0, 0});
  expectVec(a->transform().inverseTransformPoint({3, 0, 0}), {0, 0, 1});
  b->transform().setPosition({1, 5, 0});
  // The way back: (1, 5, 0) less the parent's (1, 0, 0) is (0, 5, 0). The turn about y leaves that
  // alone, and dividing by the scale of 2 gives 2.5.
  expectVec(b->transform().localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPose) {
  auto* a = GameObject::create("a");
  auto* b = GameObject::create("b");
  a->transform().setPosition({5, 0, 0});
  a->transform().setRotation(math::euler(0, 45, 0));
  b->transform().setPosition({1, 2, 3});
  b->transform().setRotation(math::euler(10, 20, 30));
  // Taken before setParent, which rewrites the local rotation to keep the world one.
  const Quat before = b->transform().rotation();
  b->transform().setParent(&a->transform());
  expectVec(b->transform().position(), {1, 2, 3});
  EXPECT_NEAR(math::quatAngle(b->transform().rotation(), before), 0, 1e-2);
  b->transform().setParent(nullptr, false);  // keep local values instead
  // The local x was worked out relative to a, about -4.95, and now counts as the world x.
  EXPECT_NE(b->transform().position().x, 1.0f);
}

TEST_F(TransformTest, FindByNameAndPath) {
  auto* root = GameObject::create("Root");
  auto* arm = GameObject::create("Armature", &root->transform());
  auto* turn = GameObject::create("TurnAxis", &arm->transform());
  GameObject::create("Bone.001", &turn->transform());
  EXPECT_EQ(root->transform().find("Armature"), &arm->transform());
  EXPECT_EQ(root->transform().find("Armature/TurnAxis")->gameObject().name(), "TurnAxis");
  ASSERT_NE(root->transform().find("Armature/TurnAxis/Bone.001"), nullptr);
  EXPECT_EQ(root->transform().find("TurnAxis"), nullptr);  // not a direct child
  EXPECT_EQ(root->transform().find("Armature/Nope"), nullptr);
  EXPECT_EQ(root->transform().find(""), nullptr);
  EXPECT_EQ(turn->transform().root(), &root->transform());
}

TEST_F(TransformTest, LocalRotateAndLookAt) {
  auto* o = GameObject::create("o");
  o->transform().rotate({0, 90, 0});
  // This turn is about the object's own x axis. After the first turn forward is +x, which a turn
  // about the world x axis would leave unchanged instead of pointing it down.
  o->transform().rotate({90, 0, 0});
  expectVec(o->transform().forward(), {0, -1, 0});
  o->transform().setPosition({0, 0, 0});
  // Also has to clear the tilt left by the two turns, since up is checked below.
  o->transform().lookAt({0, 0, -5});
  expectVec(o->transform().forward(), {0, 0, -1});
  expectVec(o->transform().up(), {0, 1, 0});
}

// What was written since a mark: each transform once, at its latest write, in
// the order of those writes; no answer once a transform is destroyed or the
// writes are too many to keep.
TEST_F(TransformTest, WrittenSinceListsEachTransformOnceOrSaysItCannot) {
  auto* a = GameObject::create("a");
  auto* b = GameObject::create("b");
  std::vector<Transform*> out;
  // Taken after both objects exist, so nothing written while creating them is counted.
  Transform::WriteMark mark = Transform::writeMark();
  EXPECT_TRUE(Transform::writtenSince(mark, out));
  EXPECT_TRUE(out.empty());

  a->transform().setLocalPosition({1, 0, 0});
  b->transform().setLocalRotation(math::euler({0, 30, 0}));
  a->transform().setLocalScale({2, 2, 2});
  EXPECT_TRUE(Transform::writtenSince(mark, out));
  // a was written first and third, and its latest write decides its place, so it comes after b.
  EXPECT_EQ(out, (std::vector<Transform*>{&b->transform(), &a->transform()}));

  mark = Transform::writeMark();
  // Only one transform is involved, yet the record overflows: the limit is on writes, not on
  // distinct transforms.
  for (int i = 0; i < 5000; ++i) b->transform().setLocalPosition({float(i), 0, 0});
  // Empties the two pointers left from the earlier call, so the check below sees only what the
  // failing call adds.
  out.clear();
  EXPECT_FALSE(Transform::writtenSince(mark, out));
  EXPECT_TRUE(out.empty());

  auto* c = GameObject::create("c");
  mark = Transform::writeMark();
  c->transform().setLocalPosition({3, 0, 0});
  GameObject::destroy(c);
  engine.run(1, 0.02f);
  // The list holds raw pointers, and one to the destroyed c would dangle.
  EXPECT_FALSE(Transform::writtenSince(mark, out));
  EXPECT_TRUE(out.empty());
}

