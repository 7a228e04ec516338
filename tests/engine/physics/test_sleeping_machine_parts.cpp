#include <gtest/gtest.h>

#include "tests/engine/physics/physics_fixture.h"

using namespace yw;
using namespace yw::testing;

// A machine stands still long enough for its body to fall asleep; then a
// joint moves one of its parts into a static pile. The part's trigger and the
// pile must meet although the body itself never moved.
TEST_F(PhysicsTest, APartMovedOnAnAsleepBodyWakesItAndMeetsWhatItTouches) {
  GameObject* pile = box("Pile", {0, 0, 5}, BodyKind::Static, false, Vec3(2));
  GameObject* machine = GameObject::create("Machine");
  auto* rb = machine->addComponent<Rigidbody>();
  rb->setConstraints(Rigidbody::kFreezeAll);
  box("Cab", {0, 0, 0}, BodyKind::Static, false, Vec3(1), &machine->transform());
  GameObject* bucket = box("Bucket", {0, 0, 2}, BodyKind::Static, true, Vec3(0.5f), &machine->transform());
  auto* log = bucket->addComponent<EventLog>();
  steps(150);  // 3 s at rest
  ASSERT_TRUE(rb->isSleeping());

  bucket->transform().setLocalPosition({0, 0, 4.5f});
  steps(2);
  EXPECT_EQ(log->count("enter:Pile"), 1);
  bucket->transform().setLocalPosition({0, 0, 2});
  steps(2);
  EXPECT_EQ(log->count("exit:Pile"), 1);
  (void)pile;
}
