/*
 * Checks a forklift's controller on a bare hierarchy of mast, carriage and two forks, with three
 * indicator objects beside it. Demands reach the controller as flags, method calls or scripted
 * keys, and take effect when the engine is stepped. The flags stay set until the test clears them
 * or calls a stop method, so cases that share a fixture have to reset them. Positions are then
 * compared with whole numbers of 0.02 steps or with the end positions.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/machines/ForkController.h"

using namespace yw;

namespace {

// A bare mast: carriage 0..2.6 with the mast section 0..1.3 above it, forks
// squeezed at 0.2 and spread at 0.45, moving 1 unit per second (0.02 a step).
struct ForkTest : ::testing::Test {
  Engine engine;
  LogCapture log;
  // Members are initialised in the order of their declaration, so the engine has to stand above
  // this one.
  InputSystem& inputs = InputSystem::install(engine);
  ForkController* ctl = nullptr;
  Transform* fork = nullptr;
  Transform* mast = nullptr;
  Transform* left = nullptr;
  Transform* right = nullptr;
  Transform* uiUpDown = nullptr;
  Transform* uiLeft = nullptr;
  Transform* uiRight = nullptr;
  static constexpr float v = 0.02f;

  void SetUp() override {
    engine.build([&] {
      GameObject* lifter = GameObject::create("Forklift");
      Transform* root = &lifter->transform();
      mast = &GameObject::create("Mast", root)->transform();
      fork = &GameObject::create("Carriage", root)->transform();
      left = &GameObject::create("ForkLeft", fork)->transform();
      right = &GameObject::create("ForkRight", fork)->transform();
      // The forks start at 0.3, between the squeezed 0.2 and the spread 0.45, so both demands have
      // room to move.
      left->setLocalPosition({0.5f, 0, 0.3f});
      right->setLocalPosition({0.5f, 0, -0.3f});
      ctl = lifter->addComponent<ForkController>();
      ctl->fork = fork;
      ctl->mast = mast;
      ctl->forkLeft = left;
      ctl->forkRight = right;
      ctl->speedTranslate = 1;
      ctl->maxY = {0, 2.6f, 0};
      ctl->maxYmast = {0, 1.3f, 0};
      ctl->maxX = {0, 0, 0.45f};
      ctl->minX = {0, 0, 0.2f};
      // Each slot is the address of a fixture pointer, so the loop fills the members themselves.
      for (auto [slot, name] : {std::pair{&uiUpDown, "ForkUIUpDown"}, {&uiLeft, "ForkUILeft"}, {&uiRight, "ForkUIRight"}})
        *slot = &GameObject::create(name)->transform();
      ctl->forkUIUpDown = &uiUpDown->gameObject();
      ctl->forkUILeft = &uiLeft->gameObject();
      ctl->forkUIRight = &uiRight->gameObject();
    });
  }

  void step(int n = 1) { engine.run(n, 0.02f); }
  void carriageAt(float y) { fork->setLocalPosition({0, y, 0}); }
};

}  // namespace

TEST_F(ForkTest, CreationPublishesTheInstanceUntilDestroyed) {
  EXPECT_EQ(ForkController::fork_Instance, ctl);
  GameObject::destroy(&ctl->gameObject());
  step();
  EXPECT_EQ(ForkController::fork_Instance, nullptr);
}

TEST_F(ForkTest, MastSectionMovesOnlyWhileTheCarriageIsStrictlyInsideItsBand) {
  struct Case {
    float carriage;
    bool mastMoves;
  };
  // The band is open at both ends, and what counts is where the carriage stood before the step:
  // from 1.3 it rises to 1.32 and the mast still waits, while from 2.59 it reaches the top and the
  // mast still moves.
  const Case cases[] = {{1.0f, false}, {1.3f, false}, {1.31f, true}, {2.59f, true}, {2.6f, false}};
  for (const Case& c : cases) {
    carriageAt(c.carriage);
    // Halfway up, so the mast's own ends at 0 and 1.3 can't be what stops it.
    mast->setLocalPosition({0, 0.5f, 0});
    ctl->moveUp = true;
    step();
    ctl->moveUp = false;
    EXPECT_NEAR(mast->localPosition().y, c.mastMoves ? 0.5f + v : 0.5f, 1e-6) << "carriage at " << c.carriage;
  }
}

TEST_F(ForkTest, FullLiftRaisesTheMastInStepThroughTheUpperBandAndLeavesTheFlagSet) {
  ctl->moveUp = true;
  step(65);  // carriage at 1.3: the mast has not moved yet
  EXPECT_NEAR(fork->localPosition().y, 1.3f, 1e-4);
  EXPECT_EQ(mast->localPosition().y, 0);
  step(30);
  // After 95 steps the carriage is at 1.9 and the mast at 0.58. The step that took the carriage
  // out of 1.3 didn't move the mast, and that lag of 0.02 remains.
  EXPECT_NEAR(mast->localPosition().y, fork->localPosition().y - 1.3f - v, 1e-4);  // one step behind
  step(100);
  EXPECT_EQ(fork->localPosition(), ctl->maxY);
  EXPECT_NEAR(mast->localPosition().y, 1.3f, 1e-4);
  // 13 is an end stop: at the 0.18 a step that LiftUp gives the indicator, 195 steps would add up
  // to 35.1.
  EXPECT_EQ(uiUpDown->localPosition().y, 13);
  // At the top nothing moves any more; the flag is the caller's to clear.
  const Vec3 mastTop = mast->localPosition();
  step(5);
  EXPECT_EQ(fork->localPosition(), ctl->maxY);
  EXPECT_EQ(mast->localPosition(), mastTop);
  EXPECT_TRUE(ctl->moveUp);
}

TEST_F(ForkTest, OpposedDemandsCancelWithinOneStep) {
  // Well away from both ends, where one of the two motions would be cut short and the sum would no
  // longer be zero.
  carriageAt(1.0f);
  ctl->moveUp = ctl->moveDown = true;
  step();
  EXPECT_NEAR(fork->localPosition().y, 1.0f, 1e-6);

  ctl->moveUp = ctl->moveDown = false;
  ctl->spread = ctl->squeez = true;
  step(10);
  EXPECT_NEAR(left->localPosition().z, 0.3f, 1e-6);
  EXPECT_NEAR(right->localPosition().z, -0.3f, 1e-6);
  // The indicators do not cancel: the spread ones move nine times farther.
  EXPECT_NEAR(uiLeft->localPosition().x, 10 * (-9 * v + v), 1e-4);
}

TEST_F(ForkTest, SpreadAndSqueezeEndAtTheForkPositions) {
  ctl->spread = true;
  // More steps than needed: 0.3 to 0.45 takes 8, and the later way from 0.45 to 0.2 takes 13. The
  // surplus shows that the forks stop exactly at the end and keep their x of 0.5.
  step(20);
  EXPECT_EQ(left->localPosition(), (Vec3{0.5f, 0, 0.45f}));
  EXPECT_EQ(right->localPosition(), (Vec3{0.5f, 0, -0.45f}));
  ctl->spread = false;
  ctl->squeez = true;
  step(20);
  EXPECT_EQ(left->localPosition(), (Vec3{0.5f, 0, 0.2f}));
  EXPECT_EQ(right->localPosition(), (Vec3{0.5f, 0, -0.2f}));
}

TEST_F(ForkTest, IndicatorStepsPerDemand) {
  struct Case {
    const char* what;
    void (*demand)(ForkTest&);
    // A pointer to member, so the table can name an indicator before it is known which fixture
    // object it is read from.
    Transform* ForkTest::*indicator;
    float target;
    float perStep;
  };
  const Case cases[] = {
      {"Page Up", [](ForkTest& t) { t.inputs.play(InputScript().keyHold(0, 1, "page up")); },
       &ForkTest::uiUpDown, 13, v},
      {"Page Down", [](ForkTest& t) { t.inputs.play(InputScript().keyHold(0, 1, "page down")); },
       &ForkTest::uiUpDown, -14, v},
      {"LiftUp", [](ForkTest& t) { t.ctl->LiftUp(); }, &ForkTest::uiUpDown, 13, 9 * v},
      {"LiftDown", [](ForkTest& t) { t.ctl->LiftDown(); }, &ForkTest::uiUpDown, -14, 9 * v},
      {"spread, left", [](ForkTest& t) { t.ctl->spread = true; }, &ForkTest::uiLeft, -4, 9 * v},
      {"spread, right", [](ForkTest& t) { t.ctl->spread = true; }, &ForkTest::uiRight, -18, 9 * v},
      {"squeeze, left", [](ForkTest& t) { t.ctl->squeez = true; }, &ForkTest::uiLeft, 4, v},
      {"squeeze, right", [](ForkTest& t) { t.ctl->squeez = true; }, &ForkTest::uiRight, 18, v},
  };
  for (const Case& c : cases) {
    carriageAt(1.0f);
    for (Transform* t : {uiUpDown, uiLeft, uiRight}) t->setLocalPosition({0, 0, 0});
    c.demand(*this);
    step();
    ctl->moveUp = ctl->moveDown = ctl->spread = ctl->squeez = false;
    const Vec3 p = (this->*c.indicator)->localPosition();
    // An indicator moves along a single axis, so adding both gives the distance without the table
    // naming the axis.
    EXPECT_NEAR(std::abs(p.x) + std::abs(p.y), c.perStep, 1e-6) << c.what;
    // One step is far too short to reach the target, so just the sign of the motion is compared.
    EXPECT_EQ(c.target > 0, p.x + p.y > 0) << c.what << " moves toward " << c.target;
  }
}

TEST_F(ForkTest, ACarriageOffItsLineIsDrawnBackWhileItMoves) {
  fork->setLocalPosition({0.3f, 1.0f, 0.4f});
  ctl->LiftDown();
  // The carriage heads for the end point in all three axes, so x and z shrink along with y; 100
  // steps cover up to 2 units, enough for the slanted way.
  step(100);
  EXPECT_EQ(fork->localPosition(), ctl->minY);
}

TEST_F(ForkTest, SpreadAndSqueezPlayTheForkSoundOnceEach) {
  AudioSystem& audio = AudioSystem::install(engine, AudioSystem::Output::Silent);
  // The cast to a reference throws if another backend was installed, so the test can't go on with
  // wrong records.
  auto& silent = dynamic_cast<SilentAudioBackend&>(audio.backend());
  ForkSoundSource sound;
  engine.build([&] { sound.mainListner = GameObject::create("UI")->addComponent<AudioSource>(); });
  sound.forkSound = AudioClip::click();
  ctl->soundSource = &sound;
  ctl->Spread();
  ctl->Squeez();
  step();
  ASSERT_EQ(silent.plays().size(), 2u);
  for (const PlayRecord& p : silent.plays()) {
    EXPECT_EQ(p.clip, sound.forkSound->name());
    EXPECT_TRUE(p.oneShot);
  }
  ctl->SpreadStop();
  ctl->SqueezStop();
  EXPECT_FALSE(ctl->spread || ctl->squeez);
}

TEST_F(ForkTest, EmptyReferencesAreReportedOnceAndTheRestStillMoves) {
  // The missing sound must not block the demand: the flag is set all the same.
  ctl->Spread();  // no sound source
  EXPECT_TRUE(ctl->spread);
  ctl->forkRight = nullptr;
  ctl->forkUIUpDown = nullptr;
  ctl->moveUp = true;
  // Three steps meet the same empty references, yet each is reported once.
  step(3);
  EXPECT_EQ(log.count("ForkController on Forklift: soundSource has no mainListner; the fork sound is skipped"), 1);
  EXPECT_EQ(log.count("ForkController on Forklift: forkRight is not set; its motion is skipped"), 1);
  EXPECT_EQ(log.count("ForkController on Forklift: forkUIUpDown is not set; its motion is skipped"), 1);
  // The left fork and the carriage each cover 3 * 0.02 = 0.06, although the right fork and the
  // indicator are absent.
  EXPECT_NEAR(left->localPosition().z, 0.3f + 3 * v, 1e-6);
  EXPECT_NEAR(fork->localPosition().y, 3 * v, 1e-6);
}
