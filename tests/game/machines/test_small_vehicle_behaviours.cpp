/*
 * Tests the small components that hang on machines and scenes: scrolling tracks and roads, key and
 * button bridges, warning lights, faded materials, scene reload and the map camera. TrackTest
 * supplies a vehicle world for those that need a driven machine, SceneBehaviourTest a bare engine
 * with scripted keys and in-memory settings. The tests build their objects, set fields or play
 * keys, let time run, and read the effect back from transforms, materials, bodies or the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/packages/vehicles/vehicle_fixture.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/animator.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/ProgressKeys.h"
#include "game/machines/ChangeAlpha.h"
#include "game/machines/HandBrakeTovo.h"
#include "game/machines/LightBehav.h"
#include "game/machines/NewCarUserControl.h"
#include "game/machines/Reset.h"
#include "game/machines/RoadRotate.h"
#include "game/machines/StickManController.h"
#include "game/machines/TrackRotate.h"
#include "game/machines/miniCameraScript.h"
#include "packages/vehicles/car_controller.h"
#include "game/core/SceneIds.h"

using namespace yw;

namespace {

// Gives the object a cube mesh and a renderer, which the components under test work on. The
// material may be null, as for the warning lights, whose component supplies it; passing one shared
// pointer to several objects makes them start from the same material.
GameObject* painted(const std::string& name, Transform* parent, std::shared_ptr<Material> m) {
  GameObject* o = GameObject::create(name, parent);
  o->addComponent<MeshFilter>()->mesh = Mesh::cube();
  o->addComponent<MeshRenderer>()->material = std::move(m);
  return o;
}

struct TrackTest : ::testing::Test, test::VehicleWorld {
  LogCapture log;

  // A truck named `name` with a track mesh that scrolls.
  std::pair<VehicleController*, TrackRotate*> machine(const std::string& name, Vec3 at) {
    VehicleController* v = truck(name, at);
    TrackRotate* track = nullptr;
    engine.build([&] {
      // The track hangs under the vehicle because TrackRotate looks for the vehicle controller on
      // its root object.
      track = painted("TrackLeft", &v->transform(), std::make_shared<Material>())->addComponent<TrackRotate>();
    });
    return {v, track};
  }
  static Vec2 textureOffset(TrackRotate* t) {
    // Reads the material the renderer holds now, so the result does not depend on whether the
    // component swapped in its own copy.
    return t->gameObject().getComponent<MeshRenderer>()->material->mainTextureOffset;
  }
};

}  // namespace

TEST_F(TrackTest, TrackTextureRunsWithTheWheelSpeedInTheModelsDirection) {
  struct Case {
    const char* root;
    float textureSign;  // of the texture offset while driving forward
  };
  // Driving forward moves the two models' textures opposite ways. Multiplying by textureSign turns
  // both into a positive number: an excavator offset of -0.3 times -1 gives 0.3, so one check
  // serves both.
  const Case cases[] = {{"Model_Excavator_New", -1}, {"Model_Bulldozer_New", +1}};
  float x = 0;
  for (const Case& c : cases) {
    // The first machine stays in the world, so each is set 10 further along x, at 10 and then 20,
    // to drive in its own lane.
    auto [vehicle, track] = machine(c.root, {x += 10, 0.45f, 0});
    seconds(1);
    EXPECT_EQ(textureOffset(track), (Vec2{0, 0})) << c.root << " standing";

    vehicle->gasInput = 1;
    seconds(2);
    ASSERT_GT(vehicle->frontLeftWheelSpeed(), 5) << c.root;
    EXPECT_FLOAT_EQ(track->speed, vehicle->frontLeftWheelSpeed() / 5);
    const float forward = textureOffset(track).y;
    EXPECT_GT(forward * c.textureSign, 0) << c.root;

    vehicle->gasInput = 0;
    vehicle->brakeInput = 1;  // brakes, then reverses from a standstill
    seconds(6);
    ASSERT_LT(vehicle->frontLeftWheelSpeed(), -1) << c.root;
    // The change over a short interval is compared, since the offset itself still carries what the
    // forward run left in it.
    const float before = textureOffset(track).y;
    seconds(0.2f);
    EXPECT_LT((textureOffset(track).y - before) * c.textureSign, 0) << c.root << " reversing";
    EXPECT_EQ(textureOffset(track).x, 0);
  }
}

TEST_F(TrackTest, TrackWithoutAVehicleIsReportedOnceAndStaysStill) {
  TrackRotate* track = nullptr;
  engine.build([&] {
    GameObject* root = GameObject::create("Model_Excavator_New");
    track = painted("TrackRight", &root->transform(), std::make_shared<Material>())->addComponent<TrackRotate>();
  });
  // Half a second spans many frames, so a count of exactly 1 shows that the line is not repeated
  // each frame.
  seconds(0.5f);
  EXPECT_EQ(log.count("TrackRotate on TrackRight: no vehicle controller on the root object; the track texture stays still"), 1);
  EXPECT_EQ(textureOffset(track), (Vec2{0, 0}));
}

TEST_F(TrackTest, KeyboardBridgeDrivesTheCarController) {
  InputSystem& inputs = InputSystem::install(engine);
  CarController* car = truck<CarController>("Car");
  engine.build([&] { car->gameObject().addComponent<NewCarUserControl>(); });
  // The test does not set m_Car: the bridge has to find the controller on its own object.
  ASSERT_EQ(car->gameObject().getComponent<NewCarUserControl>()->m_Car, car);

  inputs.play(InputScript().keyHold(0, 100, "up").keyHold(0, 100, "right"));
  seconds(2);
  EXPECT_GT(car->currentSpeed(), 5);
  EXPECT_GT(math::signedAngle({0, 0, 1}, car->transform().forward(), {0, 1, 0}), 5);  // steered right

  // A script's frames count from play(), so this one starts at 0 again although two seconds have
  // already run.
  inputs.play(InputScript().keyHold(0, 400, "down"));  // the same axis brakes, then reverses
  seconds(8);
  EXPECT_LT(car->currentSpeed(), -1);

  engine.build([&] { GameObject::create("Bare")->addComponent<NewCarUserControl>(); });
  EXPECT_TRUE(log.contains("NewCarUserControl on Bare: no car controller on the object; the keys drive nothing"));
}

TEST_F(TrackTest, HandBrakeButtonSetsTheCarsDrag) {
  VehicleController* v = truck("PlayerTruck");
  HandBrakeTovo* button = nullptr;
  engine.build([&] { button = GameObject::create("HandBrake")->addComponent<HandBrakeTovo>(); });
  button->PlayerCar = &v->gameObject();
  button->Pressed();
  EXPECT_EQ(v->rigidbody()->drag(), 1.5f);
  button->Released();
  EXPECT_EQ(v->rigidbody()->drag(), 0.05f);
  button->PlayerCar = nullptr;
  button->Pressed();
  EXPECT_TRUE(log.contains("HandBrakeTovo on HandBrake: PlayerCar is not set; the hand brake does nothing"));
}

namespace {

struct SceneBehaviourTest : ::testing::Test {
  Engine engine;
  LogCapture log;
  // Must stay declared after engine: members are initialised in order of declaration, and
  // install() needs an engine that is already built.
  InputSystem& inputs = InputSystem::install(engine);

  void SetUp() override { setPrefs(SettingsStore::inMemory()); }
  void TearDown() override { setPrefs(SettingsStore::inMemory()); }
  void frames(int n) { engine.run(n, 0.02f); }
};

}  // namespace

TEST_F(SceneBehaviourTest, StickManKeys) {
  struct Case {
    std::vector<const char*> keys;
    float yaw;        // local yaw after one 0.02 s frame, 0..360
    float velocityZ;  // figure faces +z
    float animSpeed;
  };
  // One frame of 0.02 s turns the figure 7.2 degrees, which is 360 degrees a second; a left turn
  // reads as 352.8 because the angle is given in 0..360. Right shift cuts the speed to a third,
  // and the animator's Speed takes the same signed value as the velocity.
  const Case cases[] = {
      {{"left", "right"}, 360 - 7.2f, 0, 0},   // left wins
      {{"right"}, 7.2f, 0, 0},
      {{"up", "down"}, 0, 10, 10},             // forward wins
      {{"down", "right shift"}, 0, -10.f / 3, -10.f / 3},
      {{}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    GameObject* man = nullptr;
    engine.build([&] {
      man = GameObject::create("StickMan");
      auto* body = man->addComponent<Rigidbody>();
      body->setUseGravity(false);
      auto* ctl = man->addComponent<StickManController>();
      ctl->Physic = body;
      ctl->Animation = man->addComponent<Animator>();
    });
    auto* body = man->getComponent<Rigidbody>();
    // Starts with speed on all three axes: x and z must be overwritten even when no key is held,
    // while -2 on y must survive. Gravity is off for this reason, as it would change y within the
    // frame.
    body->setVelocity({3, -2, 3});
    InputScript s;
    for (const char* k : c.keys) s.keyHold(0, 1, k);
    inputs.play(s);
    frames(1);
    const std::string what = c.keys.empty() ? "no key" : std::string(c.keys[0]) + "...";
    EXPECT_NEAR(man->transform().localEulerAngles().y, c.yaw, 1e-3) << what;
    const Vec3 vel = body->velocity();
    EXPECT_NEAR(vel.x, 0, 1e-4) << what;
    EXPECT_NEAR(vel.y, -2, 1e-4) << what;  // the vertical speed is the figure's own
    EXPECT_NEAR(vel.z, c.velocityZ, 1e-4) << what;
    EXPECT_FLOAT_EQ(man->getComponent<Animator>()->getFloat("Speed"), c.animSpeed) << what;
    GameObject::destroy(man);
    frames(1);
  }
}

TEST_F(SceneBehaviourTest, WarningLightsAlternateEveryResetTime) {
  auto red = std::make_shared<Material>(Color::red());
  auto dark = std::make_shared<Material>(Color::black());
  LightBehav* lights = nullptr;
  engine.build([&] {
    lights = GameObject::create("Lights")->addComponent<LightBehav>();
    lights->light1 = painted("Light1", nullptr, nullptr);
    lights->light2 = painted("Light2", nullptr, nullptr);
    lights->mat1 = dark;
    lights->mat2 = red;
    lights->resetTime = 0.25f;
  });
  // Frames of 1/64 s keep the clock exact: 16 frames per period, and the
  // frame in which the switch comes due still shows the old state.
  auto tick = [&](int n) { engine.run(n, 1.0f / 64); };
  std::vector<int> runs;  // frames per state
  // Starts null so that the first material seen opens a run; runs.back() relies on this, being
  // valid only once a run exists.
  std::shared_ptr<Material> last;
  for (int i = 0; i < 120; ++i) {
    tick(1);
    const auto& m = lights->light1->getComponent<MeshRenderer>()->material;
    // Both lights show the same material in every frame; what alternates is the state they share.
    ASSERT_EQ(m, lights->light2->getComponent<MeshRenderer>()->material);
    if (m == last) ++runs.back();
    else runs.push_back(1);
    last = m;
  }
  ASSERT_GE(runs.size(), 6u);
  // A state lasts the 16 frames of its period plus the one in which the switch comes due. 120
  // frames hold seven such runs, 119 frames, and the start of an eighth; the last run is cut short
  // by the loop's end, so it is left out.
  for (size_t i = 0; i + 1 < runs.size(); ++i) EXPECT_EQ(runs[i], 17) << "state " << i;
  // Disabled, the lights hold; enabled again, the state shown lasts a whole period.
  lights->setEnabled(false);
  // Forty frames are longer than two periods, so a timer that kept running while disabled would
  // show up in the checks below.
  tick(40);
  lights->setEnabled(true);
  const auto held = lights->light1->getComponent<MeshRenderer>()->material;
  tick(17);
  EXPECT_EQ(lights->light1->getComponent<MeshRenderer>()->material, held);
  tick(1);
  EXPECT_NE(lights->light1->getComponent<MeshRenderer>()->material, held);
}

TEST_F(SceneBehaviourTest, ScrollingRoadAndFadedMaterialTouchOnlyTheirOwnCopies) {
  auto shared = std::make_shared<Material>(Color::rgb(200, 100, 50));
  GameObject* road = nullptr;
  GameObject* ghost = nullptr;
  GameObject* other = nullptr;
  engine.build([&] {
    road = painted("Road", nullptr, shared);
    road->addComponent<RoadRotate>();
    ghost = painted("Ghost", nullptr, shared);
    ghost->addComponent<ChangeAlpha>()->alphaValue = 0.25f;
    other = painted("Other", nullptr, shared);
  });
  frames(300);  // 6 s: 1.2 texture units, wrapped
  const Vec2 off = road->getComponent<MeshRenderer>()->material->mainTextureOffset;
  EXPECT_NEAR(off.x, -0.2f, 1e-3);
  EXPECT_EQ(off.y, 0);
  const Color c = ghost->getComponent<MeshRenderer>()->material->color();
  EXPECT_EQ(c, (Color{shared->color().r, shared->color().g, shared->color().b, 0.25f}));
  // Compares pointers, not colours: an object without either component must still hold the shared
  // material itself.
  EXPECT_EQ(other->getComponent<MeshRenderer>()->material, shared);
  EXPECT_EQ(shared->color().a, 1);
  EXPECT_EQ(shared->mainTextureOffset, (Vec2{0, 0}));
}

TEST_F(SceneBehaviourTest, ResetKeyReloadsTheRunningScene) {
  int builds = 0;
  auto builder = [&](Scene&) {
    ++builds;
    GameObject::create("DevKeys")->addComponent<Reset>();
  };
  // Reload is tried both for a scene registered with an index and for one registered by name
  // alone.
  engine.setBuildScene(yw::SceneIds::GamePlay.index, yw::SceneIds::GamePlay.name, builder);
  engine.addSandboxScene("sandbox", builder);
  for (const char* scene : {yw::SceneIds::GamePlay.name, "sandbox"}) {
    builds = 0;
    engine.loadSceneNow(scene);
    Reset* r = GameObject::find("DevKeys")->getComponent<Reset>();
    EXPECT_EQ(r->_tr, &r->transform());
    frames(3);
    inputs.play(InputScript().keyHold(0, 1, "r"));
    frames(3);
    // One build comes from loadSceneNow and one from the key. A third would mean that a single
    // press reloaded twice.
    EXPECT_EQ(builds, 2) << scene;
    EXPECT_EQ(engine.activeScene().name(), scene);
    EXPECT_FALSE(log.contains("no scene"));
  }
}

TEST_F(SceneBehaviourTest, MapCameraFollowsTheLevelsMachine) {
  GameObject* cam = nullptr;
  GameObject* lifter = nullptr;
  GameObject* marker = nullptr;
  miniCameraScript* map = nullptr;
  engine.build([&] {
    lifter = GameObject::create("Model_ForkLifter");
    lifter->transform().setPosition({5, 1, 7});
    lifter->transform().setEulerAngles({0, 30, 0});
    marker = GameObject::create("Marker");
    marker->transform().setPosition({-4, 0, -2});
    marker->transform().setEulerAngles({0, 200, 0});
    cam = GameObject::create("MiniMapCamera");
    cam->transform().setPosition({0, 40, 0});
    cam->transform().setEulerAngles({60, 0, 0});
    map = cam->addComponent<miniCameraScript>();
    map->MiniMapTarget = &marker->transform();
  });
  struct Case {
    int level;
    Vec3 position;
    float yaw;
  };
  // The camera takes x, z and yaw from its target and keeps its own height and pitch: the forklift
  // at (5, 1, 7) turned 30 puts it at (5, 40, 7) with angles (60, 30, 0). When the level's machine
  // is not found, MiniMapTarget is followed instead.
  const Case cases[] = {
      {0, {5, 40, 7}, 30},       // the forklift
      {3, {-4, 40, -2}, 200},    // no machine for this level: the scene's target
      {1, {-4, 40, -2}, 200},    // no excavator in this scene
  };
  for (const Case& c : cases) {
    prefs().setInt(ProgressKeys::CurrentLevel, c.level);
    frames(1);
    const Vec3 p = cam->transform().position();
    EXPECT_NEAR(glm::length(p - c.position), 0, 1e-4) << "level " << c.level;
    const Vec3 e = cam->transform().eulerAngles();
    EXPECT_NEAR(e.x, 60, 1e-3);
    EXPECT_NEAR(e.y, c.yaw, 1e-3) << "level " << c.level;
    EXPECT_NEAR(e.z, 0, 1e-3);
  }
  // The forklift moves: the camera follows without looking it up again.
  prefs().setInt(ProgressKeys::CurrentLevel, 0);
  frames(1);
  lifter->transform().setPosition({8, 1, 9});
  frames(1);
  EXPECT_NEAR(glm::length(cam->transform().position() - Vec3(8, 40, 9)), 0, 1e-4);

  // Following depends on the camera object's name, which is heeded even when it changes at run
  // time: under this name the camera stays at (8, 40, 9) while the forklift moves away.
  cam->setName("ForkCamera");
  const Vec3 still = cam->transform().position();
  lifter->transform().setPosition({20, 1, 20});
  frames(5);
  EXPECT_EQ(cam->transform().position(), still);
}
