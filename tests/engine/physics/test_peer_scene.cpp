#include <gtest/gtest.h>

#include "bench/peer_scene.h"

using namespace yw;

// The benchmark scene at reduced size: 2 x 2 columns of 5 boxes over a 4 x 2
// grid of triggers. Every column's two lowest boxes stay inside one trigger,
// also with the far box kept awake (the like-for-like settled run), which
// touches no trigger.
TEST(PeerScene, ReducedSceneCountsTriggerContacts) {
  for (const bool farAwake : {false, true}) {
    SCOPED_TRACE(farAwake);
    peer::SceneSize size;
    size.boxesX = 2;
    size.boxesZ = 2;
    size.triggersX = 4;
    size.triggersZ = 2;
    size.plainObjects = 10;
    size.farBodyAwake = farAwake;
    const peer::RunResult r = peer::run(size, 600, 500);
    EXPECT_EQ(size.expectedEnters(), 8);
    EXPECT_EQ(r.counters.entered, 8);
    EXPECT_EQ(r.counters.exited, 0);
    EXPECT_EQ(r.steps, 500);
    EXPECT_GT(r.settledMsPerStep, 0);
  }
}

// The shipped benchmark scene itself: its hundred columns are where a change
// to contacts or the solver first shows as a box that slides out of its
// trigger or a stack that settles differently.
TEST(PeerScene, FullSceneEveryColumnRestsInItsTriggers) {
  const peer::SceneSize size;
  const peer::RunResult r = peer::run(size, 3000, 10);
  EXPECT_EQ(r.counters.entered, size.expectedEnters());
  EXPECT_EQ(r.counters.exited, 0);
}
