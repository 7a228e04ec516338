/*
 * Checks how YardworksLeversManager tilts five levers while their press handlers are held and
 * brings them back after release. The fixture picks the speed and the frame length so that one
 * step is one degree, which lets the tests count frames and compare angles directly. Rest angles
 * are recorded at the manager's start, so a pose has to be set before the first frame runs. The
 * last test leaves the fixture aside and drives the built lever panel through scripted presses on
 * its on-screen buttons.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "content/lever_panel.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "game/missions/YardworksLeversManager.h"
#include "tests/test_util.h"

using namespace yw;

namespace {

using Handler = void (YardworksLeversManager::*)();
using M = YardworksLeversManager;

// Five bare lever objects resting at a 30 degree tilt; pushed 55, pulled 5.
// Speed 20 at frames of 0.05 s: one degree per step.
class LeversFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* panel = GameObject::create("excavatorLevers");
    for (int i = 0; i < 5; ++i) {
      levers[size_t(i)] = GameObject::create("Lever" + std::to_string(i), &panel->transform());
      levers[size_t(i)]->transform().setLocalEulerAngles(rest);
    }
    m = panel->addComponent<YardworksLeversManager>();
    m->leverForks = levers[0];
    m->leverLift = levers[1];
    m->leverBoom = levers[2];
    m->leverArm = levers[3];
    m->leverBucket = levers[4];
    m->maxX = {55, 0, 0};
    m->minX = {5, 0, 0};
    m->speedTranslate = 20;
  }
  void run(int frames) { engine.run(frames, 0.05f); }
  void call(Handler h) {
    YardworksLeversManager& manager = *m;
    (manager.*h)();
  }
  float tilt(int lever) const { return levers[size_t(lever)]->transform().localEulerAngles().x; }

  Engine engine;
  LogCapture log;
  const Vec3 rest{30, 0, 0};
  std::array<GameObject*, 5> levers{};
  YardworksLeversManager* m = nullptr;
};

// One press and release pair with the lever it moves; a press that reached a neighbour's lever
// would show up in the check over the five tilts.
struct HandlerCase {
  const char* name;
  int lever;
  Handler press, release;
  float direction;  // +1 towards maxX, -1 towards minX
};
const HandlerCase kHandlers[] = {
    {"ForkUp", 0, &M::ForkUp, &M::ForkUpStop, +1},       {"ForkDown", 0, &M::ForkDown, &M::ForkDownStop, -1},
    {"LiftUp", 1, &M::LiftUp, &M::LiftUpStop, +1},       {"LiftDown", 1, &M::LiftDown, &M::LiftDownStop, -1},
    {"BoomUp", 2, &M::BoomUp, &M::BoomUpStop, +1},       {"BoomDown", 2, &M::BoomDown, &M::BoomDownStop, -1},
    {"ArmUp", 3, &M::ArmUp, &M::ArmUpStop, +1},          {"ArmDown", 3, &M::ArmDown, &M::ArmDownStop, -1},
    {"BucketUp", 4, &M::BucketUp, &M::BucketUpStop, +1}, {"BucketDown", 4, &M::BucketDown, &M::BucketDownStop, -1},
};

TEST_F(LeversFixture, EachHandlerTurnsOnlyItsLeverOneDegreeAFrameAndReleaseReturnsTwo) {
  run(1);  // rest angles recorded
  for (const HandlerCase& c : kHandlers) {
    SCOPED_TRACE(c.name);
    call(c.press);
    run(5);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(tilt(i), i == c.lever ? 30 + 5 * c.direction : 30, 1e-3) << i;
    call(c.release);
    // A released lever makes two steps a frame: pushed to 35, it passes 33 and 31 and is back at
    // 30 in the third frame.
    run(1);
    EXPECT_NEAR(tilt(c.lever), 30 + 3 * c.direction, 1e-3);
    run(1);
    EXPECT_NEAR(tilt(c.lever), 30 + 1 * c.direction, 1e-3);
    run(1);  // one degree left: the first step lands on rest, the second stays
    expectVec(levers[size_t(c.lever)]->transform().localEulerAngles(), rest, 1e-4f);
  }
}

TEST_F(LeversFixture, AHeldLeverStopsExactlyAtItsTargetAndStaysThere) {
  struct Case {
    const char* name;
    Handler press;
    Vec3 target;
  };
  for (const Case& c : {Case{"push", &M::BoomUp, {55, 0, 0}}, Case{"pull", &M::BoomDown, {5, 0, 0}}}) {
    SCOPED_TRACE(c.name);
    call(c.press);
    run(25);  // exactly 25 degrees of travel
    expectVec(levers[2]->transform().localEulerAngles(), c.target, 1e-4f);
    for (int f = 0; f < 10; ++f) {
      run(1);
      expectVec(levers[2]->transform().localEulerAngles(), c.target, 1e-4f);
    }
    m->BoomUpStop();
    m->BoomDownStop();
    // Twenty frames at two degrees cover more than the 25 of travel, so the pull case starts from
    // rest again.
    run(20);
  }
}

TEST_F(LeversFixture, ReleasedMidTravelALeverComesBackToTheRecordedRestWithoutOvershoot) {
  // A rest pose with all three angles set, recorded at start.
  const Vec3 pose{20, 10, 5};
  levers[4]->transform().setLocalEulerAngles(pose);
  // Differs from the pose in x alone, so only x should change: seven frames take it from 20 to 27.
  m->maxX = {50, 10, 5};
  m->BucketUp();
  run(7);
  const Vec3 recorded = m->restAngles(4);
  expectVec(recorded, pose, 1e-4f);
  m->BucketUpStop();
  float last = glm::length(levers[4]->transform().localEulerAngles() - recorded);
  // The distance to rest goes 7, 5, 3, 1, 0, so four frames are enough and two more show that the
  // lever stays there.
  for (int f = 0; f < 6; ++f) {
    run(1);
    const Vec3 a = levers[4]->transform().localEulerAngles();
    EXPECT_GE(a.x, recorded.x - 1e-4f) << "frame " << f;  // never past rest
    const float d = glm::length(a - recorded);
    EXPECT_LE(d, last + 1e-5f);
    last = d;
  }
  expectVec(levers[4]->transform().localEulerAngles(), recorded, 1e-4f);
}

TEST_F(LeversFixture, BothButtonsHeldStepTowardsMaxThenMinEachFrame) {
  m->LiftUp();
  run(4);  // 34
  m->LiftDown();
  run(3);  // each frame: 35 then 34
  EXPECT_NEAR(tilt(1), 34, 1e-3);
  // With only the up button still held, its step is no longer undone and the lever gains a degree.
  m->LiftDownStop();
  run(1);
  EXPECT_NEAR(tilt(1), 35, 1e-3);
}

TEST_F(LeversFixture, HidingThePanelLetsGoOfHeldLevers) {
  // A held on-screen button that is hidden never reports its release.
  m->ArmUp();
  m->ForkDown();
  // Six degrees of travel on each lever: arm at 36, forks at 24. Once let go, three frames bring
  // them back, so the five run below leave room.
  run(6);
  m->gameObject().setActive(false);
  m->gameObject().setActive(true);
  EXPECT_FALSE(m->armUp);
  EXPECT_FALSE(m->squeezForks);
  run(5);
  EXPECT_NEAR(tilt(3), 30, 1e-3);
  EXPECT_NEAR(tilt(0), 30, 1e-3);
}

TEST_F(LeversFixture, AnUnsetLeverIsNamedOnceAndTheOthersStillMove) {
  m->leverLift = nullptr;
  m->LiftUp();
  m->BoomUp();
  run(5);
  // Five frames pass with the lever unset, so a count of 1 shows the message is not repeated each
  // frame. Lever 1 itself still exists and is read through the array to prove that it stood still.
  EXPECT_EQ(log.count("YardworksLeversManager on excavatorLevers: leverLift is not set; that lever does not move"), 1);
  EXPECT_NEAR(tilt(1), 30, 1e-3);
  EXPECT_NEAR(tilt(2), 35, 1e-3);
}

// The content panel: its on-screen buttons, held through the UI, tilt the
// lever models in the direction the layout promises.
TEST(LeverPanel, HeldButtonsTiltTheirLeverModelsAndLettingGoBringsThemBack) {
  Engine engine;
  engine.addSubsystem(RenderSystem::createNull(1280, 720));
  InputSystem* in = &InputSystem::install(engine);
  UISystem::install(engine);
  GameObject* canvas = GameObject::create("Canvas");
  canvas->addComponent<RectTransform>();
  canvas->addComponent<Canvas>();
  content::LeverPanel panel;
  engine.build([&] { panel = content::buildLeverPanel("excavatorLevers", {0, 0, 0}, &canvas->transform()); });

  const char* const names[10] = {"ForkUp",   "ForkDown", "LiftUp",  "LiftDown", "BoomUp",
                                 "BoomDown", "ArmUp",    "ArmDown", "BucketUp", "BucketDown"};
  for (int b = 0; b < 10; ++b) {
    SCOPED_TRACE(names[b]);
    ASSERT_NE(panel.buttons[size_t(b)], nullptr);
    EXPECT_EQ(panel.buttons[size_t(b)]->gameObject().name(), names[b]);
    // Buttons come in up and down pairs in lever order, so button 7, ArmDown, belongs to lever 3,
    // and even numbers push.
    const int lever = b / 2;
    Transform* knobObject = panel.levers[size_t(lever)]->transform().find("Knob");
    ASSERT_NE(knobObject, nullptr);
    auto knob = [r = knobObject->gameObject().getComponent<MeshRenderer>()] { return r->worldBounds().center; };
    const Vec3 knobAtRest = knob();
    in->play(InputScript().targetHold(1, 30, names[b]));
    engine.run(31, 1.0f / 60);  // held 30 frames at 60 degrees a second: the full 25 degrees
    const float travel = knob().z - knobAtRest.z;
    // The sign is turned for the down buttons, so one comparison asks for more than 0.15 units of
    // travel in the right direction for both.
    EXPECT_GT(b % 2 == 0 ? travel : -travel, 0.15f) << "pushing moves the knob away from the operator (+z)";
    expectVec(panel.levers[size_t(lever)]->transform().localEulerAngles(),
              b % 2 == 0 ? panel.manager->maxX : panel.manager->minX, 1e-3f);
    // At two steps a frame the 25 degrees back take 13 frames, which 20 cover. The levers have to
    // be at rest here, as the next button measures its travel from that pose.
    engine.run(20, 1.0f / 60);
    expectVec(knob(), knobAtRest, 1e-4f);
  }
}

}  // namespace
