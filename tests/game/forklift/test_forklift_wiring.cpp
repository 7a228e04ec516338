/*
 * Loads the real mission scene in a headless game and follows the pointers from the forklift's
 * manager to its forks, trigger and camera, so a field the scene leaves unset fails here instead
 * of inside a handler.
 */
#include <gtest/gtest.h>

#include "tests/headless_game.h"

#include "content/scene_registry.h"
#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/forklift/ForkCollision.h"
#include "game/forklift/YardworksLifterManager.h"
#include "game/machines/ForkController.h"
#include "game/core/SceneIds.h"

using namespace yw;

// The mission scene's forklift carries its mission manager, the forks'
// trigger sits on "mainFork" under the carriage, and no field is left empty
// (handlers of one level touch the fields of others).
TEST(ForkliftWiring, TheMissionScenesForkliftHasItsManagerAndForksWithEveryFieldSet) {
  // The level is written before the scene loads, so code that reads it while loading sees 3.
  setPrefs(SettingsStore::inMemory());
  prefs().setInt(ProgressKeys::CurrentLevel, 3);
  {
    HeadlessGame game;
    content::registerScenes(game.engine);
    game.engine.loadSceneNow(yw::SceneIds::GamePlay.name);
    game.engine.run(2, 0.02f);
    auto* m = GameObject::findObjectOfType<YardworksLifterManager>(true);  // the forklift is hidden in level 3
    ASSERT_TRUE(m);
    EXPECT_EQ(m->gameObject().name(), "Model_ForkLifter");
    // The chain tests fork_Instance before reading its fork, and a fatal assertion ends the test
    // before the lines below dereference these pointers.
    ASSERT_TRUE(m->mainFork && m->fork_Instance && m->fork_Instance->fork);
    EXPECT_EQ(m->mainFork->name(), "mainFork");
    EXPECT_EQ(m->mainFork->transform().parent(), m->fork_Instance->fork);
    auto* forks = m->mainFork->getComponent<ForkCollision>();
    ASSERT_TRUE(forks);
    EXPECT_EQ(forks->posPlace, m);
    ASSERT_TRUE(m->mainFork->getComponent<Collider>());
    EXPECT_TRUE(m->mainFork->getComponent<Collider>()->isTrigger());
    // The casts let pointers of unrelated types share one list; the check inside is non-fatal, so
    // one null field does not hide the next.
    for (const void* field : {(const void*)m->ControlUI, (const void*)m->forkLiftHandles, (const void*)m->sceneManager,
                              (const void*)m->truck, (const void*)m->raceButton, (const void*)m->forkCamera,
                              (const void*)m->forkCameraPos, (const void*)m->levl4Object, (const void*)m->handTut,
                              (const void*)m->giftObject, (const void*)m->newDirection19})
      EXPECT_TRUE(field);
    // Without a parent, local and world pose are the same, so a copied pose needs no conversion.
    EXPECT_EQ(m->forkCamera->transform().parent(), nullptr) << "it copies its pose as its local pose";
  }
  // Runs after the inner block has destroyed the game, so the store is not swapped under a live
  // one.
  setPrefs(SettingsStore::inMemory());
}
