/*
 * Puts an excavator with a YardworksExcavatorPlace component into its stand volume and onto a
 * low-loader deck, then checks what is shown, frozen, enabled or completed for the stored mode and
 * level. The placement tests write the keys first, then build the scene, which already steps the
 * engine, then teleport the machine and read the result. Created objects are recorded in parts, so
 * a table test can clear the scene and build the next case from scratch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "engine/scene/game_object.h"
#include "game/missions/YardworksExcavatorPlace.h"
#include "tests/game/missions/placement_fixture.h"
#include "tests/test_util.h"

using namespace yw;
using namespace yw::testing;

namespace {

// A kinematic excavator (solid box, switched off, and a trigger child) with
// every arrow and panel of the component, its stand volume tagged "Pick" at
// z 20, the scene's "Stand" and "Arrow" markers, and a low-loader deck
// collider named "ExcavatorOnTruck" at z 40.
struct ExcavatorPlaceFixture : PlacementFixture {
  // Records the object for clear and hands it back, so creation and bookkeeping fit in one
  // expression. The trigger child in build is not recorded, as it hangs under the excavator.
  GameObject* made(GameObject* o) {
    parts.push_back(o);
    return o;
  }
  GameObject* shown(const std::string& name) { return made(GameObject::create(name)); }
  GameObject* off(const std::string& name) { return made(hidden(name)); }
  // Clears the scene of one case.
  void clear() {
    for (GameObject* o : parts) GameObject::destroy(o);
    parts.clear();
    step();
  }
  void build() {
    engine.build([&] {
      exc = made(GameObject::create("Excavator"));
      exc->addComponent<Rigidbody>()->setIsKinematic(true);
      solid = exc->addComponent<BoxCollider>();
      solid->setSize({3, 2, 4});
      // Starts disabled so that the boxOn column can tell whether the stand switched it on, as it
      // does for manual levels 5 and 8.
      solid->setEnabled(false);
      auto* t = GameObject::create("Trigger", &exc->transform())->addComponent<BoxCollider>();
      t->setSize({3, 2, 4});
      t->setIsTrigger(true);
      p = exc->addComponent<YardworksExcavatorPlace>();
      p->pointArrow = shown("PointArrow");
      p->infoText = shown("InfoText");
      p->excavControl = off("ExcavControl");
      p->controlUI = shown("ControlUI");
      p->placeArrowLvL11 = shown("PlaceArrowLvL11");
      p->placeArrowLvL12 = shown("PlaceArrowLvL12");
      p->excPosLvl12 = shown("ExcPosLvl12");
      // Differs from the stand at (0, 0, 20) in both position and yaw, so a snap to this marker in
      // manual level 1 can be told from staying where the teleport put the machine.
      p->excPosLvl12->transform().setPosition({1, 0, 21});
      p->excPosLvl12->transform().setEulerAngles({0, 90, 0});
      p->arrowLvl15 = shown("ArrowLvl15");
      p->direction15 = off("Direction15");
      p->saftyCol = off("SaftyCol");
      p->arrowLvl18 = shown("ArrowLvl18");
      p->direction18 = off("Direction18");
      p->arrowLvl20 = shown("ArrowLvl20");
      p->direction20 = off("Direction20");
      p->direction201 = off("Direction201");
      stand = made(volume("PickPoint", "Pick", {0, 0, 20}, false));
      markerStand = shown("Stand");
      markerArrow = shown("Arrow");
      deck = made(volume("ExcavatorOnTruck", "Untagged", {0, 0, 40}, false));
    });
    body = exc->getComponent<Rigidbody>();
    step();
  }

  std::vector<GameObject*> parts;
  GameObject* exc = nullptr;
  GameObject* stand = nullptr;
  GameObject* deck = nullptr;
  GameObject* markerStand = nullptr;
  GameObject* markerArrow = nullptr;
  BoxCollider* solid = nullptr;
  Rigidbody* body = nullptr;
  YardworksExcavatorPlace* p = nullptr;
};

TEST_F(ExcavatorPlaceFixture, StartHidesTheArrowAndTheInfo) {
  build();
  EXPECT_FALSE(p->pointArrow->activeSelf());
  EXPECT_FALSE(p->infoText->activeSelf());
}

TEST_F(ExcavatorPlaceFixture, TheStandCompletesAutomaticLevelsAndHandsManualLevelsToTheLevers) {
  struct Case {
    const char* name;
    int manualMode, excavatorLevel, manualLevel;
    bool frozen, completed, levers, boxOn;
  };
  // The automatic key counts from zero, so level 4 is stored as 3, while the manual key holds the
  // level number itself. Manual level 3 is the contrast case: the stand and its markers go away,
  // yet nothing is frozen, completed or handed over.
  const Case cases[] = {
      {"automatic level 4", 0, 3, 0, true, true, false, false},
      {"manual level 1", 1, 0, 1, true, false, true, false},
      {"manual level 2", 1, 0, 2, true, false, true, false},
      {"manual level 5", 1, 0, 5, false, false, true, true},
      {"manual level 8", 1, 0, 8, false, false, true, true},
      {"manual level 3", 1, 0, 3, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    keys(1, c.manualMode, 0, c.excavatorLevel, c.manualLevel);
    ex.completed = 0;
    build();
    teleport(exc, {0, 0, 20});
    EXPECT_EQ(body->constraints(), c.frozen ? Rigidbody::kFreezeAll : Rigidbody::kFreezeNone);
    EXPECT_EQ(ex.completed, c.completed ? 1 : 0);
    EXPECT_EQ(p->excavControl->activeSelf(), c.levers);
    EXPECT_EQ(solid->enabled(), c.boxOn);
    EXPECT_FALSE(stand->activeSelf());
    EXPECT_FALSE(markerStand->activeSelf());
    EXPECT_FALSE(markerArrow->activeSelf());
    // Level 1 swaps the control UI for the info text, hides its own arrow and moves the excavator.
    // Level 2 only hides the other arrow, so the two arrows need separate conditions.
    const bool level1 = c.manualMode == 1 && c.manualLevel == 1;
    EXPECT_EQ(p->infoText->activeSelf(), level1);
    EXPECT_EQ(p->controlUI->activeSelf(), !level1);
    EXPECT_EQ(p->placeArrowLvL11->activeSelf(), !level1);
    EXPECT_EQ(p->placeArrowLvL12->activeSelf(), !(c.manualMode == 1 && c.manualLevel == 2));
    if (level1) {
      expectVec(exc->transform().position(), {1, 0, 21});
      expectVec(exc->transform().eulerAngles(), {0, 90, 0});
    }
    clear();
  }
}

TEST_F(ExcavatorPlaceFixture, TheLowLoaderSwapsArrowForDirectionInManualLevels479) {
  using P = YardworksExcavatorPlace;
  struct Case {
    int manualLevel;
    // Member pointers let one loop body check three arrow and direction pairs. They are resolved
    // against p after build, since each build makes a new component.
    GameObject* P::*arrow;
    GameObject* P::*direction;
    bool safety;
  };
  const Case cases[] = {
      {4, &P::arrowLvl15, &P::direction15, true},
      {7, &P::arrowLvl18, &P::direction18, false},
      {9, &P::arrowLvl20, &P::direction20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.manualLevel);
    keys(1, 0, 0, 0, c.manualLevel);  // automatic mode: the stored manual level still counts
    ex.controlLevel15 = 0;
    build();
    GameObject* arrow = p->*c.arrow;
    GameObject* direction = p->*c.direction;
    teleport(exc, {0, 0, 40});
    EXPECT_FALSE(arrow->activeSelf());
    EXPECT_TRUE(direction->activeSelf());
    EXPECT_FALSE(deck->activeSelf());
    EXPECT_EQ(p->saftyCol->activeSelf(), c.safety);
    EXPECT_EQ(ex.controlLevel15, 1);
    EXPECT_EQ(ex.completed, 0);
    clear();
  }
}

// Manual level 3 matches none of 4, 7 and 9, so the deck stays visible and the level 15 control
// value stays at zero.
TEST_F(ExcavatorPlaceFixture, TheLowLoaderInAnotherLevelIsLeftAlone) {
  keys(1, 1, 0, 0, 3);
  build();
  teleport(exc, {0, 0, 40});
  EXPECT_TRUE(deck->activeSelf());
  EXPECT_EQ(ex.controlLevel15, 0);
}

}  // namespace
