// The forklift's missions on a small forklift: a dynamic body, a carriage
// moved by the real ForkController, "mainFork" with its trigger under the
// carriage, and static trigger volumes met by driving (teleporting) the body
// or by raising and lowering the forks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "tests/game/counting_hosts.h"
#include "game/forklift/ForkCollision.h"
#include "game/forklift/YardworksLifterManager.h"
#include "game/machines/ForkController.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_scene_manager.h"

namespace yw::testing {
namespace {

// Adds the truck hand-over hook, which the shared counting host does not count.
struct CountingSite : CountingConstruction {
  int toTruck = 0;
  void SetControlLevel14() override { ++toTruck; }
};

// The forks' trigger spans world z 1.1 .. 2.1 in front of the body; its
// height is the carriage's local y + 0.1.
constexpr Vec3 kForksAhead{0, 0, 1.6f};

// Builds a whole forklift scene for each test. Fork movement goes through the real ForkController,
// contacts at the forks reach the manager through ForkCollision, and contacts of the body reach it
// through the forklift object it sits on. Tests act by moving forks or body and then running
// frames, and read the outcome from the scene, the log and the counting host.
struct ForkliftFixture : ::testing::Test {
  void SetUp() override {
    setPrefs(SettingsStore::inMemory());
    MissionHost::Construction::current = &gm;

    lifter = GameObject::create("Forklift");
    body = lifter->addComponent<Rigidbody>();
    // Without gravity the body stays where a test puts it, so its height can be compared exactly.
    body->setUseGravity(false);
    auto* box = lifter->addComponent<BoxCollider>();
    // With the centre below, the box covers z -1.6 to 0.7. That keeps it clear of the forks'
    // trigger, which begins at 1.1, so a volume met by the forks is not also met by the body.
    box->setSize({1.2f, 1.0f, 2.3f});
    box->setCenter({0, 0.75f, -0.45f});

    GameObject* carriage = GameObject::create("ForkCarriage", &lifter->transform());
    carriage->transform().setLocalPosition({0, 0, 1.0f});
    fork = lifter->addComponent<ForkController>();
    fork->fork = &carriage->transform();
    fork->speedTranslate = 1.0f;
    fork->minY = {0, 0, 1.0f};
    // The end points differ in y alone, so the carriage moves straight up and down between 0 and
    // 2.4.
    fork->maxY = {0, 2.4f, 1.0f};

    mainFork = GameObject::create("mainFork", &carriage->transform());
    mainFork->transform().setLocalPosition({0, 0.1f, 0.6f});
    auto* tines = mainFork->addComponent<BoxCollider>();
    tines->setSize({0.8f, 0.1f, 1.0f});
    tines->setIsTrigger(true);

    GameObject* camObj = GameObject::create("Camera");
    GameObject* scenesObj = GameObject::create("SceneManager");
    // Lists the root objects for reset() to destroy. Children are left out because they go with
    // their parents.
    objects = {lifter, camObj, scenesObj};
    auto* scenes = scenesObj->addComponent<VehicleSceneManager>();
    chase = camObj->addComponent<ChaseCamera>();
    scenes->chaseCamera = chase;

    m = lifter->addComponent<YardworksLifterManager>();
    // Every object field at a scene object of its own; the tests below
    // look at the ones that matter.
    auto obj = [&](const char* name, bool active) {
      GameObject* o = GameObject::create(name);
      o->setActive(active);
      objects.push_back(o);
      return o;
    };
// The macro uses the field's name as the object's name as well, so a log line or a failed check
// points to the field. The second argument is the state in which the object starts.
#define O(field, active) m->field = obj(#field, active)
    O(giftObject, true); O(giftObject2, true); O(giftObject3, true); O(pallet, true); O(liftArrow, false);
    O(ControlUI, true); O(directionArrow1, true); O(directionArrow2, true); O(forkCamera, true);
    O(forkCameraPos, true); O(directionPiece1, true); O(directionPieceLvl7One, true); O(directionPieceLvl7Two, false);
    O(directionPieceLvl7Three, false); O(placeObject, false); O(placeObject2, false); O(placeObject3, false);
    O(placeObject4, false); O(placeObject2Direction, false); O(placeObject3Direction, false);
    O(forkLiftHandles, false); O(tutorialIndicator, true); O(giftObjectLvl7, true); O(giftObjectLvl72, true);
    O(forkObjectOne, true); O(forkObjectTwo, true); O(forkObjectL71, true); O(forkObjectL7, false);
    O(Handtutorial_down, false); O(handtutorial_up, false); O(raceButton, true); O(stopPos, true);
    O(directionL81, true); O(directionL82, false); O(directionL83, false); O(directionL84, false);
    O(gravelSack, true); O(gravelSack2, true); O(forkObjectL8, true); O(directionL10, true); O(directionL101, false);
    O(directionL102, false); O(directionL103, false); O(directionL104, false); O(placeObjLvl101, false);
    O(placeObjLvl102, false); O(placeObject10, false); O(gravelSack101, true); O(directionL111, true);
    O(directionL112, false); O(directionL113, false); O(placeObjLvl111, false); O(placeObjLvl112, false);
    O(placeObjLvl113, false); O(directionL131, true); O(directionL132, false); O(directionL133, false);
    O(directionL134, false); O(placeObjLvl131, false); O(placeObjLvl132, false); O(placeObjLvl133, false);
    O(placeObjLvl134, false); O(lifterStandL14, true); O(directionL14, false); O(arrow14, true);
    O(pickStand15, true); O(pickStand152, false); O(dropStand15, false); O(dropStand152, false);
    O(lifterOnTruck, false); O(pickStand16, true); O(pickStand162, false); O(dropStand16, false);
    O(dropStand162, false); O(lifterStandL16, false); O(newDirection, false); O(pickStand18, true);
    O(pickStand182, false); O(pickStand183, true); O(dropStand18, false); O(dropStand182, false);
    O(dropStand183, false); O(lifterStandL18, false); O(newDirection18, false); O(pickStand19, true);
    O(pickStand192, false); O(pickStand193, true); O(dropStand19, false); O(dropStand192, false);
    O(dropStand193, false); O(lifterStandL19, false); O(newDirection19, false);
#undef O
// The same for fields that hold a Transform. These objects are active and serve mostly as parents
// for loads that are set down.
#define T(field) m->field = &obj(#field, true)->transform()
    T(levl4Object); T(levl7Object); T(levl8Object); T(levl10Object); T(levl12Object); T(levl13Object);
    T(levl15Object); T(levl17Object); T(levl19Object); T(truck); T(handTut);
#undef T
    m->fork_Instance = fork;
    m->sceneManager = scenes;
    m->mainFork = mainFork;
    // Added after the manager exists, because the fork trigger has to be given a pointer to it.
    mainFork->addComponent<ForkCollision>()->posPlace = m;
    // The level is stored before the first frame, so that components start with a valid one. What
    // that frame logs is then thrown away, and tests begin with an empty log.
    level(4);
    step();
    log.clear();
  }
  void TearDown() override {
    // The host is a member of this fixture, so a pointer left behind would dangle once the test is
    // over.
    MissionHost::Construction::current = nullptr;
    setPrefs(SettingsStore::inMemory());
  }
  // A fresh forklift and fresh objects for the next case of a table.
  void reset() {
    for (GameObject* o : objects) GameObject::destroy(o);
    // One frame runs before anything new is built, so that the old triggers are gone and cannot
    // touch the new forklift.
    step();
    objects.clear();
    // The host lives as long as the fixture and is not rebuilt by SetUp(), so its counts have to
    // be zeroed by hand.
    gm.completed = gm.toTruck = 0;
    TearDown();
    SetUp();
  }
  bool logged(std::string_view part) const {
    for (const std::string& l : log.lines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  static void level(int l) { prefs().setInt(ProgressKeys::CurrentLevel, l); }
  void step(int frames = 1) { engine.run(frames, 0.02f); }
  float forks() const { return fork->fork->localPosition().y; }
  void forksAt(float y) {
    // Places the carriage directly, without the controller, and then runs one frame so that
    // contacts at the new height are noticed.
    fork->fork->setLocalPosition({0, y, 1.0f});
    step();
  }
  // Moves the forks toward `y` until `done` holds (at most 4 s).
  template <class Done>
  void moveForks(bool up, Done done) {
    (up ? fork->moveUp : fork->moveDown) = true;
    // The condition is tested before each frame. Running out of frames ends the wait silently, so
    // the caller has to check the outcome itself.
    for (int i = 0; i < 200 && !done(); ++i) step();
    fork->moveUp = fork->moveDown = false;
  }

  // A static trigger volume, 1 x 0.2 x 1, under `parent` or at the root.
  GameObject* volume(const std::string& tag, Vec3 at, GameObject* parent = nullptr, Vec3 size = {1, 0.2f, 1}) {
    GameObject* o = GameObject::create(tag, parent ? &parent->transform() : nullptr);
    // A volume under a parent is destroyed with it; listing it too would destroy it twice.
    if (!parent) objects.push_back(o);
    o->setTag(tag);
    // A world position, set after the parent is known, so `at` means the same with or without a
    // parent.
    o->transform().setPosition(at);
    auto* box = o->addComponent<BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(true);
    return o;
  }
  // A set-down trigger met by lowering the forks from 1.5 to 0.7.
  GameObject* setDownInto(const std::string& tag) {
    // The volume covers y 0.7 to 0.9. The tines' underside is the fork height plus 0.05, so at 1.5
    // they are well above it and contact begins near a fork height of 0.85.
    GameObject* t = volume(tag, kForksAhead + Vec3(0, 0.8f, 0));
    forksAt(1.5f);
    // Ends when the manager hides the trigger, or below 0.6 if it never does, so a missed set-down
    // shows up as a trigger that is still active.
    moveForks(false, [&] { return !t->activeSelf() || forks() < 0.6f; });
    return t;
  }
  // A load named `name` on the forks.
  GameObject* loadOnForks(const std::string& name) {
    // Hangs the load directly under mainFork and skips the pick-up, so a set-down can be tested
    // without a trigger for lifting.
    GameObject* load = GameObject::create(name, &mainFork->transform());
    load->transform().setLocalPosition({0, 0.2f, 0});
    return load;
  }
  // The body driven into a volume (a 3-unit cube) behind the forklift.
  void driveInto(GameObject* v) {
    // Puts the forklift's origin at the centre of the volume in one jump; the frame after it
    // reports the contact.
    lifter->transform().setPosition(v->transform().position());
    step();
  }
  GameObject* bodyVolume(const std::string& tag, Vec3 at) { return volume(tag, at, nullptr, {3, 3, 3}); }

  // Must stay the first member. The world below is taken from it during construction, and members
  // are destroyed in reverse order, so the engine outlives the rest.
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::of(engine);
  LogCapture log;
  CountingSite gm;
  GameObject* lifter = nullptr;
  Rigidbody* body = nullptr;
  ForkController* fork = nullptr;
  GameObject* mainFork = nullptr;
  ChaseCamera* chase = nullptr;
  YardworksLifterManager* m = nullptr;
  std::vector<GameObject*> objects;
};

// ---- the loads counted over a level's set-downs

struct SetDown {
  std::string tag;
  std::string load;  // put on the forks first; empty: none
};
struct CountCase {
  int level;
  std::vector<SetDown> setDowns;
  int completesAt;                            // 1-based set-down; 0: never
  // A pointer to member, not to an object: reset() builds a new manager for each case, and a plain
  // pointer stored in the table would refer to one already destroyed.
  GameObject* YardworksLifterManager::*stand;  // shown at the last set-down; null: none
  Transform* YardworksLifterManager::*dropParent;
};

TEST_F(ForkliftFixture, LevelsCompleteOrShowTheirStandOnTheRightSetDown) {
  using M = YardworksLifterManager;
  const std::vector<CountCase> cases = {
      {14, {{"PlaceL9", "Gravel_Sack (1)"}, {"PlaceL91", "Gravel_Sack (2)"}, {"PlaceL92", "Gravel_Sack (3)"}}, 3,
       nullptr, &M::levl12Object},
      {15,
       {{"PlaceL9", "Gravel_Sack (2)"},
        {"PlaceL91", "Gravel_Sack (1)"},
        {"PlaceL92", "Cement_Pallet (7)"},
        {"PlaceL92", "Oil_Drum_Pallet (3)"}},
       4, nullptr, &M::levl13Object},
      {19, {{"PlaceL9", "Gravel_Sack (1)"}, {"PlaceL91", "Gravel_Sack (2)"}}, 0, &M::lifterStandL16,
       &M::levl17Object},
      {20, {{"PlaceL9", "Cement_Pallet"}, {"PlaceL91", "Cement_Pallet (1)"}, {"PlaceL92", "Cement_Pallet (2)"}}, 0,
       &M::lifterStandL18, &M::truck},
      {21,
       {{"PlaceL9", "Cement_Pallet (3)"}, {"PlaceL91", "Cement_Pallet (4)"}, {"PlaceL92", "Cement_Pallet (5)"}},
       0, &M::lifterStandL19, &M::levl19Object},
  };
  for (const CountCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    // Comes before the level is stored, because SetUp() writes level 4.
    reset();
    level(c.level);
    for (size_t i = 0; i < c.setDowns.size(); ++i) {
      SCOPED_TRACE("set-down " + std::to_string(i + 1));
      const SetDown& s = c.setDowns[i];
      GameObject* load = loadOnForks(s.load);
      // Stands for a load that was picked up. The set-down has to clear it again, which is checked
      // below.
      m->setControlButton = true;
      GameObject* trigger = setDownInto(s.tag);
      EXPECT_FALSE(trigger->activeSelf());
      EXPECT_EQ(load->transform().parent(), m->*c.dropParent);
      EXPECT_FALSE(m->setControlButton);
      const bool last = i + 1 == c.setDowns.size();
      // On level 15, which completes at the fourth set-down, the expected counts are 0, 0, 0, 1. A
      // value of 0 in the table keeps the expectation at 0 throughout, since those levels show a
      // stand instead.
      EXPECT_EQ(gm.completed, c.completesAt != 0 && int(i + 1) >= c.completesAt ? 1 : 0);
      if (c.stand) {
        // The stand must stay hidden until the last set-down, so showing it one load early fails
        // as well.
        EXPECT_EQ((m->*c.stand)->activeSelf(), last);
      }
    }
    // Both counters are back at 0 after the last load; a leftover count would make the next run of
    // a level finish early.
    EXPECT_EQ(m->loadsSetDown1415(), 0);
    EXPECT_EQ(m->loadsSetDown1921(), 0);
    EXPECT_FALSE(logged("not on the forks"));
  }
}

TEST_F(ForkliftFixture, AnUnloadWithoutItsLoadSwitchesAndCountsAndNamesTheLoad) {
  level(14);
  // The forks are empty for both set-downs. A missing load must not block the level, so each one
  // is still counted.
  for (const char* tag : {"PlaceL9", "PlaceL91"}) setDownInto(tag);
  EXPECT_EQ(log.count("YardworksLifterManager on Forklift: ForkUnloadFuncL111: \"Gravel_Sack (1)\" is not on the "
                      "forks; the level goes on without it"),
            1);
  EXPECT_TRUE(m->directionL113->activeSelf());  // the second unload's guidance
  EXPECT_EQ(gm.completed, 0);
  GameObject* sack3 = loadOnForks("Gravel_Sack (3)");
  setDownInto("PlaceL92");
  EXPECT_EQ(sack3->transform().parent(), m->levl12Object);
  // Two empty set-downs and this one make three, the number level 14 needs. Had the empty ones not
  // counted, the level could never be completed after losing a load.
  EXPECT_EQ(gm.completed, 1);

  level(15);
  setDownInto("PlaceL92");
  // This unload serves two loads on level 15, so the message names both when neither is found.
  EXPECT_EQ(log.count("YardworksLifterManager on Forklift: ForkUnloadFuncL133: neither \"Cement_Pallet (7)\" nor "
                      "\"Oil_Drum_Pallet (3)\" is on the forks; the level goes on without it"),
            1);
}

// ---- picking up

TEST_F(ForkliftFixture, ARoutedPickUpTakesTheTriggersParentAndClearsItsTag) {
  level(14);
  GameObject* sack = GameObject::create("Gravel_Sack (1)");
  objects.push_back(sack);
  sack->transform().setPosition(kForksAhead + Vec3(0, 0.5f, 0));
  GameObject* trigger = volume("PickUpL9", kForksAhead + Vec3(0, 0.6f, 0), sack);
  // Shares the tag but lies 20 units away and touches nothing. It shows that a pick-up hides
  // triggers by tag and not by contact.
  GameObject* elsewhere = volume("PickUpL9", {20, 0, 0});
  moveForks(true, [&] { return sack->transform().parent() != nullptr; });
  // The sack is found through the trigger that was met, as its parent; no field of the manager
  // points to it.
  EXPECT_EQ(sack->transform().parent(), &mainFork->transform());
  EXPECT_FALSE(trigger->activeSelf());
  EXPECT_FALSE(elsewhere->activeSelf());
  EXPECT_TRUE(m->placeObjLvl111->activeSelf());
  EXPECT_TRUE(m->forkLiftHandles->activeSelf());
  EXPECT_FALSE(m->ControlUI->activeSelf());
  EXPECT_TRUE(m->setControlButton);
  // The body is held still while the load is being lifted, and is released only when the forks are
  // high enough.
  EXPECT_EQ(body->constraints(), Rigidbody::kFreezeAll);

  // Lifted high: released, driving view, lift buttons hidden, the lift stops.
  moveForks(true, [&] { return forks() >= YardworksLifterManager::kLiftedHigh; });
  // moveForks() has already lowered this flag, so it is raised again by hand. Only then does
  // finding it false prove that the manager stops the lift.
  fork->moveUp = true;
  step();
  EXPECT_FALSE(fork->moveUp);
  EXPECT_EQ(body->constraints(), 0);
  EXPECT_TRUE(m->liftArrow->activeSelf());
  EXPECT_FALSE(m->forkLiftHandles->activeSelf());
  EXPECT_TRUE(m->ControlUI->activeSelf());
  // Again every frame until a drop pose clears isSetCam.
  body->setConstraints(Rigidbody::kFreezeAll);
  step();
  EXPECT_EQ(body->constraints(), 0);
}

TEST_F(ForkliftFixture, ALoadThatLeftTheForksCanBePickedUpAgainWhereItLies) {
  level(7);
  GameObject* sack = GameObject::create("gravelSack101");
  objects.push_back(sack);
  sack->transform().setPosition(kForksAhead + Vec3(0, 0.5f, 0));
  GameObject* trigger = volume("PickUpL9", kForksAhead + Vec3(0, 0.6f, 0), sack);
  moveForks(true, [&] { return sack->transform().parent() != nullptr; });
  ASSERT_EQ(sack->transform().parent(), &mainFork->transform());

  // Detaching the sack by hand imitates a load that was lost, with no set-down trigger involved.
  sack->transform().setParent(nullptr);  // pushed off
  forksAt(0);
  // The pick-up had hidden this trigger. It has to come back, or the load could not be lifted
  // again and the level would be stuck.
  EXPECT_TRUE(trigger->activeSelf());
  EXPECT_FALSE(m->setControlButton);
  EXPECT_EQ(log.count("YardworksLifterManager on Forklift: \"gravelSack101\" left the forks without being set "
                      "down; it can be picked up again where it lies"),
            1);
  // The forks start from 0 again and meet the same trigger a second time, which shows that the
  // recovered state really works.
  moveForks(true, [&] { return sack->transform().parent() != nullptr; });
  EXPECT_EQ(sack->transform().parent(), &mainFork->transform());
}

TEST_F(ForkliftFixture, TagClearingHidesEveryActiveTriggerOfTheTagButASetDownOnlyTheOneMet) {
  GameObject* other = volume("PickUp", {30, 0, 0});
  GameObject* met = volume("PickUp", kForksAhead + Vec3(0, 0.5f, 0));
  // The second condition ends the lift above 1.0 even if the contact is missed, well past the
  // volume at 0.4 to 0.6.
  moveForks(true, [&] { return !met->activeSelf() || forks() > 1.0f; });
  EXPECT_FALSE(met->activeSelf());
  EXPECT_FALSE(other->activeSelf());
  // This tag works on a fixed field: the load is giftObject, whatever trigger was met, and it
  // hangs on the carriage and not on mainFork.
  EXPECT_EQ(m->giftObject->transform().parent(), fork->fork);

  level(7);
  GameObject* spare = volume("PlaceL9", {30, 0, 0});
  GameObject* down = setDownInto("PlaceL9");
  EXPECT_FALSE(down->activeSelf());
  // Hiding by tag here would remove places that later loads still need.
  EXPECT_TRUE(spare->activeSelf());
}

// ---- places of the pallet yard

TEST_F(ForkliftFixture, TheSecondPalletCompletesWhetherOrNotPlaceObject2WasActive) {
  for (bool active : {false, true}) {
    SCOPED_TRACE(active ? "placeObject2 active" : "placeObject2 hidden");
    reset();
    m->placeObject2->setActive(active);
    // Starts from a view other than the chase view, so that a change can be seen. With
    // placeObject2 hidden the camera goes to the chase view; with it active the view is left
    // alone. The mission completes in both cases.
    chase->setView(ChaseCamera::View::VehicleMounted);
    setDownInto("PlaceLvl4");
    EXPECT_EQ(gm.completed, 1);
    EXPECT_EQ(m->giftObject2->transform().parent(), m->levl4Object);
    EXPECT_EQ(m->giftObject3->transform().parent(), m->levl4Object);
    EXPECT_EQ(chase->view(), active ? ChaseCamera::View::VehicleMounted : ChaseCamera::View::Chase);
  }
}

TEST_F(ForkliftFixture, Place2CompletesWithoutStoppingTime) {
  level(9);
  m->placeObject2->setActive(true);
  setDownInto("Place2");
  EXPECT_EQ(gm.completed, 1);
  // A time scale of 0 would freeze whatever still has to run after the mission is complete.
  EXPECT_EQ(time::timeScale(), 1.0f);
  EXPECT_EQ(m->giftObject3->transform().parent(), m->levl7Object);
}

// ---- the per-frame checks

TEST_F(ForkliftFixture, ForksDownReleasesOnlyWithoutALoad) {
  for (bool load : {false, true}) {
    SCOPED_TRACE(load ? "with a load" : "without a load");
    m->setControlButton = load;
    // Hidden beforehand, so that finding it shown can only be the result of the release.
    m->ControlUI->setActive(false);
    forksAt(0.3f);
    // The freeze is set by hand at a fork height of 0.3, and the next frame must leave it alone
    // because the forks are not down yet.
    body->setConstraints(Rigidbody::kFreezeAll);
    step();
    EXPECT_EQ(body->constraints(), Rigidbody::kFreezeAll);  // not down yet
    moveForks(false, [&] { return forks() <= YardworksLifterManager::kForksDown; });
    step();
    // With a load the freeze stays even when the forks are down, so the forklift cannot drive off
    // halfway through a pick-up.
    EXPECT_EQ(body->constraints(), load ? Rigidbody::kFreezeAll : 0);
    EXPECT_EQ(m->ControlUI->activeSelf(), !load);
  }
}

TEST_F(ForkliftFixture, LiftedHighNeedsALoadPickedUp) {
  // Height alone is not enough: no load was picked up, so the freeze set below has to survive the
  // frame.
  moveForks(true, [&] { return forks() >= 2.0f; });
  body->setConstraints(Rigidbody::kFreezeAll);
  step();
  EXPECT_EQ(body->constraints(), Rigidbody::kFreezeAll);
  EXPECT_FALSE(m->liftArrow->activeSelf());
}

// ---- body triggers

TEST_F(ForkliftFixture, BodyTriggersSnapTheForkliftIntoTheirPoses) {
  struct SnapCase {
    const char* tag;
    int level;
    Vec3 expectPos;  // y: NAN keeps the body's own height
    Vec3 expectEuler;
    float forksAfter;  // NAN: unchanged
  };
  // Three of the poses are offsets from these objects: "Pick" ends at x 10 - 4.8 = 5.2 and z 20 +
  // 0.3 = 20.3, "Pick2" at x 14 - 4.8 = 9.2, and the first "Pick3" at x -10 + 1 = -9. Placing them
  // away from the origin exposes a pose that ignores its object.
  m->giftObject->transform().setPosition({10, 0, 20});
  m->giftObject2->transform().setPosition({14, 0, 24});
  m->stopPos->transform().setPosition({-10, 0, 5});
  const float keep = NAN;
  const std::vector<SnapCase> cases = {
      {"Pick", 4, {5.2f, keep, 20.3f}, {1.889f, 92.30501f, -0.003f}, keep},
      {"Pick2", 4, {9.2f, keep, 24}, {0.055f, 89.71f, 0.013f}, keep},
      {"Pick3", 10, {-9, keep, 5}, {0.055f, 190, 0.013f}, 1.35f},
      {"Pick3", 10, {-6.8f, keep, 5}, {0.055f, 190, 0.013f}, 1.35f},  // every later contact
      {"Drop", 4, {456.83f, 44.33f, -526.57f}, {0, -65, 0}, keep},    // placeObject hidden
      {"Drop2", 9, {40, keep, 39.3f}, {0.081f, 0, -0.006f}, keep},
  };
  // The order of the table matters for "Pick3": the first contact gives x -9 and later ones -6.8,
  // so the two rows cannot be swapped or run alone.
  for (const SnapCase& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " on level " + std::to_string(c.level));
    level(c.level);
    // Moves the forklift well away first, so that each case enters its volume anew and starts from
    // the same rotation.
    lifter->transform().setPositionAndRotation({0, 0, -30}, Quat(1, 0, 0, 0));
    forksAt(0.5f);  // forks down would release the body at once
    // Clears the freeze left by the case before, so the one checked below belongs to this contact.
    body->setConstraints(0);
    GameObject* v = bodyVolume(c.tag, {40, 0, 40});
    const float y = 0;
    driveInto(v);
    const Vec3 p = lifter->transform().position();
    EXPECT_NEAR(p.x, c.expectPos.x, 1e-3f);
    EXPECT_NEAR(p.y, std::isnan(c.expectPos.y) ? y : c.expectPos.y, 1e-3f);
    EXPECT_NEAR(p.z, c.expectPos.z, 1e-3f);
    // Compares the rotations by the angle between them, because different Euler angles can
    // describe the same rotation.
    const float angle = math::quatAngle(lifter->transform().rotation(), math::euler(c.expectEuler));
    EXPECT_LT(angle, 0.01f);
    EXPECT_EQ(body->constraints(), Rigidbody::kFreezeAll);
    EXPECT_TRUE(m->forkLiftHandles->activeSelf());
    if (!std::isnan(c.forksAfter)) {
      EXPECT_NEAR(forks(), c.forksAfter, 1e-4f);
    }
    GameObject::destroy(v);
    // Hidden again for the next case, which expects its own contact to show them. The frame that
    // follows lets the old volume disappear.
    m->forkLiftHandles->setActive(false);
    step();
  }
}

TEST_F(ForkliftFixture, TheTruckStandHandsOverOnceAndDropL10KeepsTheControlsOnLevel19) {
  level(19);
  m->lifterStandL16->setActive(true);
  GameObject* stand = bodyVolume("Untagged", {40, 0, 40});
  // The tag carries no meaning here, so the contact has to be recognised by the object's name.
  stand->setName("LifterOnTruck14");
  driveInto(stand);
  lifter->transform().setPosition({0, 0, -30});
  step();
  // The second visit, after driving out, is a new contact. The count must still be 1, or the
  // player would be handed to the truck twice.
  driveInto(stand);
  EXPECT_EQ(gm.toTruck, 1);
  EXPECT_FALSE(m->lifterStandL16->activeSelf());
  EXPECT_TRUE(m->newDirection->activeSelf());

  GameObject* drop = bodyVolume("DropL10", {-40, 0, 40});
  // Turned by 45 degrees so that the last check can tell whether the forklift takes its rotation
  // from this volume or from a fixed pose.
  drop->transform().setRotation(math::euler(0, 45, 0));
  m->setControlButton = true;
  driveInto(drop);
  EXPECT_TRUE(m->ControlUI->activeSelf());
  EXPECT_FALSE(drop->activeSelf());
  EXPECT_FALSE(m->setControlButton);
  // The contact also puts the forks at the drop height; no fork movement was asked for in this
  // test.
  EXPECT_NEAR(forks(), YardworksLifterManager::kDropForks, 1e-4f);
  EXPECT_LT(math::quatAngle(lifter->transform().rotation(), math::euler(0, 45, 0)), 0.01f);
}

}  // namespace
}  // namespace yw::testing
