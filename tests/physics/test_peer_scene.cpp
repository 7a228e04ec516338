#include <gtest/gtest.h>

#include "bench/peer_scene.h"

using namespace yw;

// The benchmark scene at reduced size: 2 x 2 columns of 5 boxes over a 4 x 2
// grid of triggers. Every column's two lowest boxes stay inside one trigger.
TEST(PeerScene, ReducedSceneCountsTriggerContacts) {
  peer::SceneSize size;
  size.boxesX = 2;
  size.boxesZ = 2;
  size.triggersX = 4;
  size.triggersZ = 2;
  size.plainObjects = 10;
  const peer::RunResult r = peer::run(size, 600);
  EXPECT_EQ(size.expectedEnters(), 8);
  EXPECT_EQ(r.counters.entered, 8);
  EXPECT_EQ(r.counters.exited, 0);
  EXPECT_EQ(r.steps, 500);
}
