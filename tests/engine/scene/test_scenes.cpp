/*
 * Tests scene loading, lookups by name, tag and type, and the copying of objects. The fixture
 * registers small scenes built in code and loads "Start" at once; the loads a test asks for later
 * take effect only as frames are stepped. Marker holds a value to recognise an object by and
 * counts destroyed instances in a global, which outlives both the scenes and the fixtures.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace {

int g_destroyed = 0;

struct Marker : Component {
  int value = 0;
  void onDestroy() override { ++g_destroyed; }
};

struct SceneTest : ::testing::Test {
  Engine engine;
  SceneTest() {
    // The test framework builds a new fixture for each test, but the global keeps its count
    // between them.
    g_destroyed = 0;
    engine.setBuildScene(0, "Start", [](Scene&) { GameObject::create("startObject")->addComponent<Marker>(); });
    engine.setBuildScene(1, "Menu", [](Scene&) {
      auto* o = GameObject::create("menuObject");
      o->setTag("MainCamera");
      o->addComponent<Marker>()->value = 1;
    });
    engine.addSandboxScene("sandbox", [](Scene&) { GameObject::create("sandboxObject"); });
    // Takes effect without a frame, unlike loadScene, so every test begins with startObject
    // present.
    engine.loadSceneNow("Start");
  }
};

}  // namespace

TEST_F(SceneTest, SyncLoadAppliesAtTheStartOfTheNextFrame) {
  engine.loadScene(1);
  EXPECT_EQ(engine.activeScene().name(), "Start");
  EXPECT_NE(GameObject::find("startObject"), nullptr);
  engine.frame(0.02f);
  EXPECT_EQ(engine.activeScene().name(), "Menu");
  EXPECT_EQ(engine.activeScene().buildIndex(), 1);
  EXPECT_EQ(GameObject::find("startObject"), nullptr);
  // Start held a single Marker, so unloading it adds exactly one.
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(GameObject::findWithTag("MainCamera")->name(), "menuObject");
  engine.loadScene("sandbox");
  engine.frame(0.02f);
  // A sandbox scene is reached by name and has no place in the build list, hence -1.
  EXPECT_EQ(engine.activeScene().buildIndex(), -1);
  EXPECT_EQ(GameObject::findWithTag("MainCamera"), nullptr);
}

TEST_F(SceneTest, AsyncLoadReportsProgressThenApplies) {
  auto op = engine.loadSceneAsync("Menu");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone);
  float last = op->progress;
  int frames = 0;
  // The limit of 10 frames keeps a load that never finishes from hanging the test.
  while (!op->isDone && frames < 10) {
    engine.frame(0.02f);
    EXPECT_GE(op->progress, last);
    last = op->progress;
    ++frames;
    // The old scene has to stay active until the operation reports that it is done.
    if (!op->isDone) {
      EXPECT_EQ(engine.activeScene().name(), "Start");
    }
  }
  EXPECT_TRUE(op->isDone);
  EXPECT_GT(frames, 1);
  EXPECT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine.activeScene().name(), "Menu");
}

TEST_F(SceneTest, SurvivorsKeptAcrossLoads) {
  auto* keeper = GameObject::create("keeper");
  auto* child = GameObject::create("child", &keeper->transform());
  child->addComponent<Marker>()->value = 7;
  // Only the root is marked; child has to survive through its parent.
  GameObject::dontDestroyOnLoad(keeper);
  engine.loadScene(1);
  engine.frame(0.02f);
  // A second load shows that the mark still holds after the first one.
  engine.loadScene(0);
  engine.frame(0.02f);
  ASSERT_NE(GameObject::find("keeper"), nullptr);
  EXPECT_EQ(GameObject::find("keeper/child")->getComponent<Marker>()->value, 7);
  EXPECT_EQ(&child->transform().root()->gameObject(), keeper);
}

TEST_F(SceneTest, UnknownScenesLogOneErrorAndLoadNothing) {
  LogCapture cap;
  engine.loadScene(9);
  engine.loadScene("Nowhere");
  EXPECT_EQ(engine.loadSceneAsync("Nowhere"), nullptr);
  engine.frame(0.02f);
  EXPECT_EQ(engine.activeScene().name(), "Start");
  EXPECT_EQ(cap.count("Scene with build index 9 couldn't be loaded because it is not in the build list"), 1);
  // Two errors, one from loadScene and one from loadSceneAsync.
  EXPECT_EQ(cap.count("Scene 'Nowhere' couldn't be loaded because it is not in the build list"), 2);
}

TEST_F(SceneTest, TagIndexFollowsTagsActivityAndDestroy) {
  auto* a = GameObject::create("a");
  auto* b = GameObject::create("b");
  a->setTag("Parcel");
  b->setTag("Parcel");
  EXPECT_EQ(GameObject::findGameObjectsWithTag("Parcel").size(), 2u);
  a->setActive(false);
  EXPECT_EQ(GameObject::findWithTag("Parcel"), b);
  b->setTag("Other");
  // Object a still has the tag but is inactive, and b has moved to another tag, so nothing is left
  // to find.
  EXPECT_EQ(GameObject::findWithTag("Parcel"), nullptr);
  GameObject::destroy(b);
  engine.frame(0.02f);
  EXPECT_TRUE(GameObject::findGameObjectsWithTag("Other").empty());
}

TEST_F(SceneTest, InstantiateCopiesChildrenAndComponents) {
  auto* src = GameObject::create("src");
  src->setTag("Coin");
  src->addComponent<Marker>()->value = 3;
  auto* kid = GameObject::create("kid", &src->transform());
  kid->transform().setLocalPosition({1, 2, 3});
  kid->addComponent<Marker>()->value = 4;
  GameObject* copy = GameObject::instantiate(*src);
  ASSERT_NE(copy, src);
  EXPECT_EQ(copy->getComponent<Marker>()->value, 3);
  EXPECT_TRUE(copy->getComponent<Marker>()->isActiveAndEnabled());
  Transform* k = copy->transform().find("kid");
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->localPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(k->gameObject().getComponent<Marker>()->value, 4);
  // The original and its copy; kid was never tagged.
  EXPECT_EQ(GameObject::findGameObjectsWithTag("Coin").size(), 2u);
  // The search includes the object it starts from: the Marker on copy and the one on its kid.
  EXPECT_EQ(copy->getComponentsInChildren<Marker>().size(), 2u);
}

TEST_F(SceneTest, FindObjectOfTypeSkipsInactive) {
  auto* o = GameObject::create("o");
  auto* m = o->addComponent<Marker>();
  o->setActive(false);
  EXPECT_EQ(GameObject::findObjectOfType<Marker>()->gameObject().name(), "startObject");
  GameObject::destroy(GameObject::find("startObject"));
  engine.frame(0.02f);
  EXPECT_EQ(GameObject::findObjectOfType<Marker>(), nullptr);
  // Passing true includes inactive objects, so m is found although its object is switched off.
  EXPECT_EQ(GameObject::findObjectOfType<Marker>(true), m);
}
