/*
 * Tests the excavator's controller from each of its inputs: panel handlers, keyboard, gamepad, an
 * on-screen button and raw channel values. Input is scripted or called directly, the engine then
 * runs a number of frames, and the result is read from the rig's joint angles, the machine's
 * heading or the captured log. Most cases use frames as long as a physics step, so one handler
 * call pairs with one step and 50 steps make a second. The button test varies the frame rate to
 * check that motion does not depend on that pairing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "content/excavator_model.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/machines/ExcavatorController.h"

using namespace yw;

namespace {

// The excavator model with a body and a controller; one frame = one physics step.
struct ControllerTest : ::testing::Test {
  // Declared before inputs, whose initializer installs the input system into this engine.
  Engine engine;
  LogCapture log;
  InputSystem& inputs = InputSystem::install(engine);
  GameObject* machine = nullptr;
  ExcavatorController* ctl = nullptr;
  Excavator* rig = nullptr;

  void SetUp() override {
    engine.build([&] {
      machine = content::buildExcavatorModel();
      auto* body = machine->addComponent<Rigidbody>();
      body->setMass(21000);
      body->setConstraints(Rigidbody::kFreezeAll);
      ctl = machine->addComponent<ExcavatorController>();
      ctl->rigidBodyComponent = machine;
    });
    // Read after build returns; the rig belongs to the controller, and this is a plain pointer
    // into it.
    rig = ctl->excavator.get();
  }

  // At 0.02 s a step, 50 steps are one second, so expected angles can be written as rates.
  void step(int n = 1) { engine.run(n, 0.02f); }

  void play(const InputScript& s) { inputs.play(s); }

  // Local poses of every transform of the model.
  std::vector<std::pair<Vec3, Quat>> pose() const {
    std::vector<std::pair<Vec3, Quat>> out;
    // The tests compare two of these lists index by index, so they must not add or remove objects
    // under the machine between calls.
    for (GameObject* o : machine->subtree())
      out.emplace_back(o->transform().localPosition(), o->transform().localRotation());
    return out;
  }
};

}  // namespace

TEST_F(ControllerTest, CreationPublishesTheInstanceAndBuildsTheRig) {
  // The controller registers itself in a static pointer during creation, before any step has run.
  EXPECT_EQ(ExcavatorController::excavat_Instance, ctl);
  ASSERT_TRUE(ctl->ready());
  EXPECT_EQ(ctl->driveParams->mass(), 21000);
  EXPECT_EQ(ctl->driveParams->deltaDirection(), 2);
  EXPECT_FALSE(ctl->travel);
}

TEST_F(ControllerTest, HeldArmUpRaisesTheBoomAt18DegreesPerSecondUntilTheLimit) {
  for (int i = 0; i < 50; ++i) {
    ctl->ArmUp();  // the panel calls the handler once per frame
    step();
  }
  EXPECT_NEAR(rig->boomAngle(), 18, 0.05);
  // From 18 degrees, 105 more steps of 0.36 reach 55.8; the next would give 56.16 and is refused,
  // so the remaining calls change nothing.
  for (int i = 0; i < 200; ++i) {
    ctl->ArmUp();
    step();
  }
  // Steps of 0.36 from 0 stop at the last value below 56.
  EXPECT_NEAR(rig->boomAngle(), 55.8, 0.05);
  EXPECT_LT(rig->boomAngle(), 56);
}

TEST_F(ControllerTest, ChannelRatesPerSecond) {
  enum Joint { Swing, Boom, Arm, Bucket };
  // Each start leaves room for a full second of motion inside the joint's range: BucketDown goes
  // from 90 to 45 and ArmDown from 40 to 22. A start too near a limit would measure the limit
  // instead of the rate.
  struct Case {
    const char* name;
    void (*press)(ExcavatorController&);
    Joint joint;
    float start;
    float perSecond;
  };
  const Case cases[] = {
      {"ElbowUp", [](ExcavatorController& c) { c.ElbowUp(); }, Arm, 0, 30},
      {"ElbowDown", [](ExcavatorController& c) { c.ElbowDown(); }, Arm, 60, -30},
      {"BucketUp", [](ExcavatorController& c) { c.BucketUp(); }, Bucket, 0, 45},
      {"BucketDown", [](ExcavatorController& c) { c.BucketDown(); }, Bucket, 90, -45},
      {"RotateRight", [](ExcavatorController& c) { c.RotateRight(); }, Swing, 0, 30},
      {"RotateLeft", [](ExcavatorController& c) { c.RotateLeft(); }, Swing, 0, -30},
      {"ArmDown", [](ExcavatorController& c) { c.ArmDown(); }, Boom, 40, -18},
  };
  auto read = [&](Joint j) {
    switch (j) {
      case Swing: return rig->swingAngle();
      case Boom: return rig->boomAngle();
      case Arm: return rig->armAngle();
      default: return rig->bucketAngle();
    }
  };
  for (const Case& c : cases) {
    // The joints not under test go back to 0, so no case inherits the pose left by the one before
    // it.
    rig->setArmAngle(c.joint == Arm ? c.start : 0);
    rig->setBucketAngle(c.joint == Bucket ? c.start : 0);
    rig->setBoomAngle(c.joint == Boom ? c.start : 0);
    rig->setSwingAngle(0);
    for (int i = 0; i < 50; ++i) {
      c.press(*ctl);
      step();
    }
    EXPECT_NEAR(read(c.joint), c.start + c.perSecond, 0.05) << c.name;
  }
}

TEST_F(ControllerTest, KeyboardPairsFirstKeyWinsAndOverridesButtons) {
  rig->setBoomAngle(30);
  // 50 steps of -0.36 degrees take the boom from 30 to 12.
  play(InputScript().keyHold(0, 50, "i"));
  step(50);
  EXPECT_NEAR(rig->boomAngle(), 12, 0.05);  // I lowers the boom, unlike ArmUp

  // If the two keys cancelled out, the swing would stay near 0, so reaching 30 shows that H alone
  // decides.
  play(InputScript().keyHold(0, 50, "h").keyHold(0, 50, "f"));
  step(50);
  EXPECT_NEAR(rig->swingAngle(), 30, 0.05);  // H and F together: +1

  // Starting at 30 tells the inputs apart: T alone ends at 60, ElbowDown alone would end near 0.
  rig->setArmAngle(30);
  play(InputScript().keyHold(0, 50, "t"));
  for (int i = 0; i < 50; ++i) {
    ctl->ElbowDown();
    step();
  }
  EXPECT_NEAR(rig->armAngle(), 60, 0.05);  // T wins over the held ElbowDown button
}

TEST_F(ControllerTest, TracksTurnByTheirDifference) {
  struct Case {
    const char* left;
    const char* right;
    float yawPerSecond;
  };
  // Equal track inputs cancel and leave the heading alone; opposite ones turn the machine 0.72
  // degrees a step, which makes 36 in 50 steps.
  const Case cases[] = {{"y", "u", 0}, {"r", "o", 0}, {"y", "o", 36}, {"r", "u", -36}};
  for (const Case& c : cases) {
    // The quaternion is written w first, so this is the identity and each case measures its yaw
    // from +Z.
    machine->transform().setLocalRotation({1, 0, 0, 0});
    play(InputScript().keyHold(0, 50, c.left).keyHold(0, 50, c.right));
    step(50);
    const Vec3 f = machine->transform().forward();
    EXPECT_NEAR(math::signedAngle({0, 0, 1}, f, {0, 1, 0}), c.yawPerSecond, 0.05) << c.left << "+" << c.right;
    step();
  }
}

TEST_F(ControllerTest, GamepadModeTogglesOnReleaseAndDrivesTracksOnlyInTravel) {
  ctl->travelIndicator = GameObject::create("t")->addComponent<Image>();
  ctl->operationIndicator = GameObject::create("o")->addComponent<Image>();
  // The stick is deflected from frame 0, while the button goes down at frame 1 and up at frame 4.
  // The first three steps therefore see a press without a release, and the next two include the
  // release.
  play(InputScript().axis(0, 1, GamepadAxis::LeftY, -1.0f).buttonDown(1, 1, 1).buttonUp(4, 1, 1));
  step(3);  // axis on in operation mode, button held: nothing
  EXPECT_FALSE(ctl->travel);
  EXPECT_NEAR(machine->transform().forward().x, 0, 1e-6);
  EXPECT_FALSE(log.contains("else working"));
  step(2);  // released
  EXPECT_TRUE(ctl->travel);
  EXPECT_EQ(ctl->travelIndicator->color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(ctl->operationIndicator->color, (Color{0, 0, 0, 1}));
  EXPECT_TRUE(log.contains("else working"));
  // Stick up reads -1: the left track gets +1 and the machine turns to positive yaw.
  EXPECT_GT(math::signedAngle({0, 0, 1}, machine->transform().forward(), {0, 1, 0}), 0);
}

TEST_F(ControllerTest, AStepWithoutInputWritesNothingAndKeepsControlsNeutral) {
  const auto rest = pose();
  step(5);
  // Exact equality is meant: even rewriting a joint with its own angle could change it slightly
  // through the quaternion round trip.
  EXPECT_EQ(pose(), rest);
  // A deflected step, then a quiet one: the cab controls return to neutral.
  ctl->RotateRight();
  ctl->ElbowUp();
  step();
  // The swing and arm have each moved 0.6 degrees, so they are put back by hand; any difference
  // left afterwards would come from the cab controls. These writes are also why the comparison
  // below needs a tolerance.
  rig->setSwingAngle(0);
  rig->setArmAngle(0);
  step();
  const auto after = pose();
  ASSERT_EQ(after.size(), rest.size());
  for (size_t i = 0; i < rest.size(); ++i) {
    EXPECT_NEAR(glm::length(after[i].first - rest[i].first), 0, 1e-5);
    EXPECT_NEAR(math::quatAngle(after[i].second, rest[i].second), 0, 1e-3);
  }
}

TEST_F(ControllerTest, SeveralHandlerCallsBetweenStepsActOnce) {
  for (int i = 0; i < 5; ++i) ctl->ElbowUp();
  step();
  const float once = rig->armAngle();
  // One step at 30 degrees per second is 0.6; if the five calls added up, the arm would read 3.
  EXPECT_NEAR(once, 0.6, 0.01);  // small angles read back through float quaternions
  step();  // no call since: no motion
  EXPECT_EQ(rig->armAngle(), once);
}

// An on-screen lever button wired as the game's are: its onHeld calls the
// handler, once per frame while a pointer holds it.
TEST_F(ControllerTest, AHeldButtonMovesItsJointLikeItsKeyAtAnyFrameRate) {
  // The null renderer supplies a 1280 by 720 screen without drawing, and the pointer presses at
  // its centre, where the lever is expected to lie.
  engine.addSubsystem(RenderSystem::createNull(1280, 720));
  UISystem::install(engine);
  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<Canvas>();
  GameObject* lever = GameObject::create("BoomUp", &canvas->transform());
  lever->addComponent<RectTransform>()->sizeDelta = {300, 150};
  lever->addComponent<Image>();
  lever->addComponent<Button>()->onHeld.addListener([this] { ctl->ArmUp(); });
  const Vec2 centre{640, 360};
  const float oneStep = 0.36f;  // boom degrees per physics step
  // At 30 fps a frame is longer than a physics step and may contain two; at 144 fps it is shorter
  // and many frames contain none. A held button must give the same motion in both cases, though
  // its handler runs once per frame.
  for (const int fps : {30, 60, 144}) {
    SCOPED_TRACE(fps);
    const float dt = 1.0f / float(fps);
    // One second held, then a quarter second to let go.
    rig->setBoomAngle(0);
    play(InputScript().pointerPress(0, 0, centre).pointerRelease(fps, 0));
    engine.run(fps + fps / 4, dt);
    const float byButton = rig->boomAngle();

    rig->setBoomAngle(0);
    play(InputScript().keyHold(0, fps, "k"));  // K raises the boom as ArmUp does
    engine.run(fps + fps / 4, dt);
    const float byKey = rig->boomAngle();

    // Press and release need not line up with physics steps, so a run may gain or lose one step of
    // 0.36 degrees around the expected 18.
    EXPECT_NEAR(byKey, 18, oneStep + 0.01f);
    EXPECT_NEAR(byButton, byKey, oneStep + 0.01f);
  }
}

TEST_F(ControllerTest, ANonFiniteChannelCountsAsZeroAndIsReportedOnce) {
  rig->setSwingAngle(10);
  for (int i = 0; i < 3; ++i) {
    // Goes straight to the channels, since the handlers offer no way to pass a value in.
    ctl->inputEvents.swing(std::nanf(""));
    ctl->inputEvents.arm(std::numeric_limits<float>::infinity());
    step();
  }
  EXPECT_NEAR(rig->swingAngle(), 10, 1e-3);
  EXPECT_EQ(rig->armAngle(), 0);
  int reports = 0;
  // rfind with position 0 matches only at the start of a line. The prefix names no channel, so
  // reports for swing and arm are counted together: six bad values must yield one line, and it
  // names swing because that was sent first.
  for (const std::string& l : log.lines()) reports += l.rfind("InputEvents: a non-finite", 0) == 0;
  EXPECT_EQ(reports, 1);
  EXPECT_TRUE(log.contains("InputEvents: a non-finite swing input (nan) counts as 0; further ones are not reported"));
  ctl->RotateRight();  // the machine still answers
  step();
  EXPECT_NEAR(rig->swingAngle(), 10.6, 1e-3);
}

TEST_F(ControllerTest, HeldHotKeyQueuesMovesThatRunOneAfterAnother) {
  GameObject* target = GameObject::create("T1");
  target->setTag("Target1");
  target->transform().setPosition({0, 0.5f, 6.2f});
  // The key stays down for three frames, so the request repeats while the first move may still be
  // running.
  play(InputScript().keyHold(0, 3, "1"));
  int maxHolders = 0;
  // At least five steps run, which gives the routine time to start before its flag can end the
  // loop; 3000 steps, or 60 seconds, bound a move that does not finish.
  for (int i = 0; i < 3000 && (i < 5 || rig->coroutineIsRunning); ++i) {
    step();
    maxHolders = std::max(maxHolders, rig->coroutineIsRunning ? 1 : 0);
  }
  EXPECT_FALSE(rig->coroutineIsRunning);
  // Rules out a loop that ended only because no routine was ever seen running.
  EXPECT_EQ(maxHolders, 1);
  EXPECT_NEAR(rig->bucketAngle(), 40, 0.5);
  EXPECT_LT(glm::length(rig->armBucketJoint->position() - target->transform().position()), 0.05f);
}

TEST_F(ControllerTest, MissingBodyIsReportedAndTheMachineDoesNotRespond) {
  GameObject* other = nullptr;
  ExcavatorController* broken = nullptr;
  engine.build([&] {
    other = content::buildExcavatorModel("Model_Excavator2", {20, 0, 0});
    broken = other->addComponent<ExcavatorController>();
  });
  EXPECT_FALSE(broken->ready());
  EXPECT_TRUE(log.contains("ExcavatorController on Model_Excavator2: rigidBodyComponent has no rigid body; the machine does not respond"));
  broken->ArmUp();
  step();
  // The rig exists even without a body, so its angle can be read to show that ArmUp had no effect.
  EXPECT_EQ(broken->excavator->boomAngle(), 0);
}
