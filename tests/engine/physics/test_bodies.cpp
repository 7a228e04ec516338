#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh.h"
#include "tests/engine/physics/physics_fixture.h"

using namespace yw;
using namespace yw::testing;

namespace {

using PhysicsBodies = PhysicsTest;

TEST_F(PhysicsBodies, BoxDroppedOnTheGroundComesToRestOnIt) {
  ground();
  GameObject* b = box("Crate", {0, 3, 0}, BodyKind::Dynamic);
  steps(200);
  EXPECT_NEAR(b->transform().position().y, 0.5f, 0.03f);
  EXPECT_LT(glm::length(b->getComponent<Rigidbody>()->velocity()), 0.05f);
  EXPECT_LT(math::quatAngle(b->transform().rotation(), Quat(1, 0, 0, 0)), 0.5f);
}

// Columns dropped box by box, and dropped onto again while they stand, end
// as stacks at rest: one box per metre, little drift, asleep.
TEST_F(PhysicsBodies, DroppedColumnsStackAndFallAsleep) {
  struct Case {
    int boxes;
    float gap;       // between the boxes as they fall
    int redropTop;   // steps after which the top box falls onto the stack again; 0: never
  };
  for (const Case& c : {Case{5, 0.5f, 0}, Case{8, 0.5f, 0}, Case{5, 0.0f, 0}, Case{5, 0.5f, 150}}) {
    SCOPED_TRACE(c.boxes);
    SCOPED_TRACE(c.redropTop);
    Engine e;
    e.build([&] {
      ground();
      for (int i = 0; i < c.boxes; ++i) {
        GameObject* b = box("Box" + std::to_string(i), {0, 2.0f + (1 + c.gap) * float(i), 0}, BodyKind::Dynamic);
        b->getComponent<Collider>()->setMaterial({1.0f, 0.0f});
      }
    });
    if (c.redropTop) {
      e.run(c.redropTop, 0.02f);
      GameObject::find("Box" + std::to_string(c.boxes - 1))->transform().setPosition({0, float(c.boxes) + 2, 0});
    }
    e.run(600, 0.02f);
    for (int i = 0; i < c.boxes; ++i) {
      GameObject* b = GameObject::find("Box" + std::to_string(i));
      const Vec3 p = b->transform().position();
      EXPECT_NEAR(p.y, 0.5f + float(i), 0.05f) << i;
      EXPECT_LT(glm::length(Vec3(p.x, 0, p.z)), 0.25f) << i;  // a toppled box lies a metre off
      EXPECT_TRUE(b->getComponent<Rigidbody>()->isSleeping()) << i;
    }
  }
}

// A box dropped onto another in poses that make the contact come from
// different faces, edges and sizes: it ends flat on the lower box's top
// (upright, at rest), or, when its centre hangs past the edge, on the ground.
TEST_F(PhysicsBodies, BoxDroppedOnABoxRestsOnAFace) {
  struct Case {
    const char* name;
    Vec3 lower, upper;  // sizes
    float offsetX;      // of the upper box's centre from the lower's
    Vec3 tiltDeg;       // of the upper box as it falls
    float restY;        // of the upper box's centre
  };
  const Case cases[] = {
      {"flat", Vec3(1), Vec3(1), 0, Vec3(0), 1.5f},
      {"halfOverTheEdge", Vec3(1), Vec3(1), 0.4f, Vec3(0), 1.5f},
      {"pastTheEdge", Vec3(1), Vec3(1), 0.75f, Vec3(0), 0.5f},
      {"yawed", Vec3(1), Vec3(1), 0, Vec3(0, 45, 0), 1.5f},
      {"smallOnLarge", Vec3(3, 1, 3), Vec3(0.4f), 0.8f, Vec3(0, 30, 0), 1.2f},
      {"largeOnSmall", Vec3(0.5f, 1, 0.5f), Vec3(2, 0.5f, 2), 0, Vec3(0), 1.25f},
      {"landsOnAnEdge", Vec3(2, 1, 2), Vec3(1), 0, Vec3(30, 0, 0), 1.5f},
      {"landsOnACorner", Vec3(2, 1, 2), Vec3(1), 0, Vec3(35, 0, 45), 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e;
    GameObject* upper = nullptr;
    e.build([&] {
      ground();
      box("Lower", {0, c.lower.y / 2, 0}, BodyKind::Dynamic, false, c.lower);
      upper = box("Upper", {c.offsetX, c.lower.y + c.upper.y / 2 + 0.3f, 0}, BodyKind::Dynamic, false, c.upper);
      upper->transform().setRotation(Quat(glm::radians(c.tiltDeg)));
    });
    e.run(400, 0.02f);
    EXPECT_NEAR(upper->transform().position().y, c.restY, 0.03f);
    // Resting on a face: one of its axes points straight up.
    const Quat r = upper->transform().rotation();
    const float up = std::max({std::fabs((r * Vec3(1, 0, 0)).y), std::fabs((r * Vec3(0, 1, 0)).y),
                               std::fabs((r * Vec3(0, 0, 1)).y)});
    EXPECT_GT(up, 0.999f);
    EXPECT_TRUE(upper->getComponent<Rigidbody>()->isSleeping());
  }
}

TEST_F(PhysicsBodies, FrozenBodyIgnoresGravityAndPushesUntilReleased) {
  GameObject* b = box("Crate", {0, 5, 0}, BodyKind::Dynamic);
  auto* rb = b->getComponent<Rigidbody>();
  rb->setConstraints(Rigidbody::kFreezeAll);
  steps(10);
  rb->addForce({500, 0, 0});
  rb->addForce({0, 0, 3}, ForceMode::Impulse);
  rb->addTorque({0, 50, 0});
  steps(20);
  EXPECT_NEAR(b->transform().position().x, 0.0f, 1e-5f);
  EXPECT_NEAR(b->transform().position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(b->transform().position().z, 0.0f, 1e-5f);
  EXPECT_LT(math::quatAngle(b->transform().rotation(), Quat(1, 0, 0, 0)), 1e-3f);

  rb->setConstraints(Rigidbody::kFreezeNone);
  steps(25);  // half a second of free fall: about 1.2 m
  EXPECT_NEAR(b->transform().position().y, 5.0f - 0.5f * 9.8f * 0.25f, 0.1f);
}

TEST_F(PhysicsBodies, SingleFrozenAxesKeepTheirValue) {
  GameObject* b = box("Crate", {0, 5, 0}, BodyKind::Dynamic);
  auto* rb = b->getComponent<Rigidbody>();
  rb->setConstraints(Rigidbody::kFreezePositionY | Rigidbody::kFreezeRotation);
  rb->setVelocity({2, 3, 0});
  steps(25);
  EXPECT_NEAR(b->transform().position().y, 5.0f, 1e-5f);
  EXPECT_NEAR(b->transform().position().x, 1.0f, 0.05f);
}

TEST_F(PhysicsBodies, KinematicBodyFollowsItsTransformAndPushesADynamicOne) {
  ground();
  GameObject* pusher = box("Pusher", {-3, 0.5f, 0}, BodyKind::Kinematic, false, {1, 1, 2});
  GameObject* crate = box("Crate", {0, 0.5f, 0}, BodyKind::Dynamic);
  steps(20);
  const float before = crate->transform().position().x;
  for (int i = 0; i < 100; ++i) {
    pusher->transform().translate({0.05f, 0, 0});  // 2.5 m/s
    steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 2.0f, 1e-4f);  // not moved by the crate
  EXPECT_GT(crate->transform().position().x, before + 1.5f);
  EXPECT_GT(crate->transform().position().x, pusher->transform().position().x);
}

TEST_F(PhysicsBodies, SettingTheTransformTeleportsADynamicBody) {
  GameObject* b = box("Crate", {0, 5, 0}, BodyKind::Dynamic);
  steps(10);
  b->transform().setPosition({10, 20, 0});
  steps(1);
  EXPECT_NEAR(b->transform().position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(b->transform().position().y, 20.0f, 0.1f);
}

// Once nothing is being added or changed, a static ledge the game slides
// away (itself, or the object it hangs from) leaves the crate on it, still
// awake, to fall.
TEST_F(PhysicsBodies, ALedgeMovedAwayAfterQuietStepsDropsWhatRestsOnIt) {
  ground();
  struct Setup {
    GameObject* rack;
    GameObject* ledge;
    GameObject* crate;
  };
  std::vector<Setup> setups;
  for (const float x : {-6.0f, 6.0f}) {
    GameObject* rack = GameObject::create("Rack");
    rack->transform().setPosition({x, 0, 0});
    GameObject* ledge = box("Ledge", {x, 2, 0}, BodyKind::Static, false, {2, 0.2f, 2}, &rack->transform());
    setups.push_back({rack, ledge, box("Crate", {x, 2.6f, 0}, BodyKind::Dynamic)});
  }
  steps(30);
  for (const Setup& s : setups) ASSERT_NEAR(s.crate->transform().position().y, 2.6f, 0.05f);
  setups[0].ledge->transform().translate({0, 0, 5});
  setups[1].rack->transform().translate({0, 0, 5});
  steps(100);
  for (const Setup& s : setups) EXPECT_NEAR(s.crate->transform().position().y, 0.5f, 0.05f) << s.crate->transform().position().x;
}

// Between quiet steps a step looks only at what was written since the last
// one: a body put somewhere by itself or by its parent is there, among
// writes that move no body, and an object written and destroyed between two
// steps is not read.
TEST_F(PhysicsBodies, BodiesTheGameMovesBetweenQuietStepsAreMoved) {
  struct Churn : Component {
    Transform* spinner = nullptr;
    bool brief = false;
    void onUpdate() override {
      spinner->rotate({0, 5, 0});
      if (!brief) return;
      GameObject* o = GameObject::create("Brief");
      o->transform().setPosition({1, 2, 3});
      GameObject::destroy(o);
    }
  };
  ground();
  GameObject* holder = GameObject::create("Holder");
  GameObject* carried = box("Carried", {3, 0.5f, 0}, BodyKind::Dynamic, false, Vec3(1), &holder->transform());
  GameObject* alone = box("Alone", {-3, 0.5f, 0}, BodyKind::Dynamic);
  GameObject* spinner = GameObject::create("Spinner", &alone->transform());
  auto* churn = GameObject::create("Churn")->addComponent<Churn>();
  churn->spinner = &spinner->transform();
  steps(30);
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    churn->brief = round == 3;
    holder->transform().translate({0, 0, 4});
    steps(2);
    EXPECT_NEAR(carried->transform().position().z, 4.0f * float(round), 0.05f);
    alone->transform().setPosition({-3, 0.5f, -4.0f * float(round)});
    steps(2);
    EXPECT_NEAR(alone->transform().position().z, -4.0f * float(round), 0.05f);
  }
}

// Bullet gives a new gravity only to awake bodies; one asleep when it
// changes falls the new way once woken.
TEST_F(PhysicsBodies, ABodyAsleepWhenGravityTurnsFallsTheNewWayOnceWoken) {
  ground();
  GameObject* b = box("Crate", {0, 0.5f, 0}, BodyKind::Dynamic);
  auto* rb = b->getComponent<Rigidbody>();
  steps(150);
  ASSERT_TRUE(rb->isSleeping());
  world.setGravity({0, 9.8f, 0});
  rb->wakeUp();
  steps(30);
  EXPECT_GT(b->transform().position().y, 2.0f);
}

// A body hung under another falls beside it as Bullet moves it, whichever of
// the two the world happens to list first, and when hung there in play.
TEST_F(PhysicsBodies, ABodyUnderAnotherFallsWithItWhicheverIsListedFirst) {
  enum How { kParentFirst, kChildFirst, kHungInPlay };
  for (const How how : {kParentFirst, kChildFirst, kHungInPlay}) {
    SCOPED_TRACE(how);
    Engine e;
    GameObject* parent = nullptr;
    GameObject* child = nullptr;
    GameObject* first = nullptr;
    e.build([&] {
      ground();
      if (how == kHungInPlay) child = box("Child", {0, 6, 0}, BodyKind::Dynamic);
      first = box("First", {5, 0.5f, 0}, BodyKind::Dynamic);
      parent = box("Parent", {0, 3, 0}, BodyKind::Dynamic);
      if (how != kHungInPlay) child = box("Child", {0, 6, 0}, BodyKind::Dynamic, false, Vec3(1), &parent->transform());
    });
    e.run(2, 0.02f);
    // Leaving, the first body hands its place in the list to the last, the child.
    if (how == kChildFirst) first->getComponent<Rigidbody>()->setEnabled(false);
    // Listed before the parent from the start, then hung under it.
    if (how == kHungInPlay) child->transform().setParent(&parent->transform());
    for (int i = 0; i < 25; ++i) {
      e.run(1, 0.02f);
      ASSERT_NEAR(child->transform().position().y - parent->transform().position().y, 3.0f, 1e-3f) << i;
    }
    EXPECT_LT(parent->transform().position().y, 2.0f);
  }
}

TEST_F(PhysicsBodies, DragSlowsAsOneOverOnePlusDtTimesDrag) {
  GameObject* b = box("Puck", {0, 0, 0}, BodyKind::Dynamic, false, Vec3(1), nullptr, false);
  auto* rb = b->getComponent<Rigidbody>();
  rb->setDrag(1.5f);
  rb->setVelocity({10, 0, 0});
  steps(50);
  EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f / 1.03f, 50.0f), 0.05f);
}

TEST_F(PhysicsBodies, TimeScaleZeroFreezesPhysics) {
  GameObject* b = box("Crate", {0, 5, 0}, BodyKind::Dynamic);
  steps(5);
  const Vec3 p = b->transform().position();
  const long long n = world.stepCount();
  engine.setTimeScale(0);
  steps(30);
  EXPECT_EQ(world.stepCount(), n);
  EXPECT_EQ(b->transform().position(), p);
}

TEST_F(PhysicsBodies, ChildCollidersFormTheBodysShapeAndMoveWithIt) {
  ground();
  GameObject* root = GameObject::create("Cart");
  root->transform().setPosition({0, 5, 0});
  root->addComponent<Rigidbody>();
  // Two feet 2 m apart below the root: the body lands on them.
  box("FootA", {-1, 4, 0}, BodyKind::Static, false, Vec3(0.5f), &root->transform());
  box("FootB", {1, 4, 0}, BodyKind::Static, false, Vec3(0.5f), &root->transform());
  steps(200);
  EXPECT_NEAR(root->transform().position().y, 1.25f, 0.03f);
  EXPECT_NEAR(root->transform().find("FootA")->position().y, 0.25f, 0.03f);
  EXPECT_EQ(root->transform().find("FootA")->gameObject().getComponent<BoxCollider>()->attachedRigidbody(),
            root->getComponent<Rigidbody>());
}

// A body of two parts on a 20 degree slope: only its skid touches, and the
// skid's own friction decides whether it slides, whichever part came first.
TEST_F(PhysicsBodies, EachPartOfABodyMeetsOthersWithItsOwnMaterial) {
  struct Case {
    bool mastFirst;
    float skid, mast;
    bool slides;
  };
  for (const Case& c : {Case{false, 0.1f, 1.0f, true}, Case{true, 0.1f, 1.0f, true}, Case{true, 1.0f, 0.1f, false},
                        Case{false, 1.0f, 0.1f, false}}) {
    SCOPED_TRACE(::testing::Message() << "mast first " << c.mastFirst << ", skid " << c.skid);
    Engine e;
    GameObject* sled = nullptr;
    const Quat tilt = math::euler(20, 0, 0);
    e.build([&] {
      GameObject* slope = GameObject::create("Slope");
      slope->transform().setRotation(tilt);
      slope->transform().setPosition({0, -0.5f, 0});
      auto* sc = slope->addComponent<BoxCollider>();
      sc->setSize({10, 1, 60});
      sc->setMaterial({1.0f, 0});
      sled = GameObject::create("Sled");
      sled->transform().setRotation(tilt);
      sled->addComponent<Rigidbody>();
      auto part = [&](const char* name, Vec3 at, Vec3 size, float friction) {
        GameObject* o = GameObject::create(name, &sled->transform());
        o->transform().setLocalPosition(at);
        auto* bc = o->addComponent<BoxCollider>();
        bc->setSize(size);
        bc->setMaterial({friction, 0});
      };
      auto skid = [&] { part("Skid", {0, 0.1f, 0}, {1, 0.2f, 1}, c.skid); };
      auto mast = [&] { part("Mast", {0, 1.0f, 0}, Vec3(0.3f), c.mast); };
      if (c.mastFirst) mast(), skid();
      else skid(), mast();
    });
    const Vec3 start = sled->transform().position();
    e.run(100, 0.02f);
    const float moved = glm::distance(sled->transform().position(), start);
    if (c.slides) EXPECT_GT(moved, 2.0f);
    else EXPECT_LT(moved, 0.1f);
  }
}

TEST_F(PhysicsBodies, CollidersFitTheObjectsMesh) {
  auto mesh = std::make_shared<Mesh>();
  for (Vec3 p : {Vec3(0, 0, 0), Vec3(2, 1, 4), Vec3(2, 0, 0), Vec3(0, 1, 4)}) mesh->vertices.push_back({p, {}, {}});
  mesh->recalculateBounds();
  GameObject* o = GameObject::create("Track");
  o->addComponent<MeshFilter>()->mesh = mesh;
  auto* boxC = o->addComponent<BoxCollider>();
  EXPECT_EQ(boxC->size(), Vec3(2, 1, 4));
  EXPECT_EQ(boxC->center(), Vec3(1, 0.5f, 2));
  boxC->setSize(boxC->size() * Vec3(0.8f, 16.0f / 17.0f, 1));  // resizing keeps the fitted centre
  EXPECT_EQ(boxC->center(), Vec3(1, 0.5f, 2));
  auto* sphere = o->addComponent<SphereCollider>();
  EXPECT_FLOAT_EQ(sphere->radius(), 2.0f);
  auto* capsule = o->addComponent<CapsuleCollider>();
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_FLOAT_EQ(capsule->height(), 4.0f);
  EXPECT_FLOAT_EQ(capsule->radius(), 1.0f);
  // Without a mesh: a unit box.
  EXPECT_EQ(GameObject::create("Bare")->addComponent<BoxCollider>()->size(), Vec3(1));
}

TEST_F(PhysicsBodies, ConvexColliderWithoutMeshLogsOnceAndActsAsUnitBox) {
  LogCapture log;
  ground();
  GameObject* o = GameObject::create("Bucket");
  o->transform().setPosition({0, 2, 0});
  o->addComponent<MeshCollider>();
  o->addComponent<Rigidbody>();
  steps(150);
  EXPECT_EQ(log.count("MeshCollider on Bucket has no mesh to fit; using a unit box"), 1);
  EXPECT_NEAR(o->transform().position().y, 0.5f, 0.03f);
}

TEST_F(PhysicsBodies, ConvexColliderRestsOnItsHull) {
  ground();
  GameObject* o = GameObject::create("Drum");
  o->transform().setPosition({0, 3, 0});
  o->addComponent<MeshFilter>()->mesh = Mesh::cylinder();  // height 2 along y
  o->addComponent<MeshCollider>();
  o->addComponent<Rigidbody>();
  steps(200);
  EXPECT_NEAR(o->transform().position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsBodies, SolidContactsReportCollisionEnterAndExit) {
  ground();
  GameObject* b = box("Crate", {0, 2, 0}, BodyKind::Dynamic);
  auto* log = b->addComponent<EventLog>();
  auto* groundLog = GameObject::find("Ground")->addComponent<EventLog>();
  steps(100);
  EXPECT_EQ(log->events, (std::vector<std::string>{"hit:Ground"}));
  EXPECT_EQ(groundLog->events, (std::vector<std::string>{"hit:Crate"}));
  b->getComponent<Rigidbody>()->setVelocity({0, 8, 0});
  steps(10);
  EXPECT_EQ(log->events, (std::vector<std::string>{"hit:Ground", "unhit:Ground"}));
}

struct RayCase {
  const char* name;
  Vec3 origin, dir;
  float maxDistance;
  bool hitTriggers;
  bool hits;
  const char* collider;
  float distance;
};

TEST_F(PhysicsBodies, RaycastFindsTheClosestCollider) {
  ground();
  box("Zone", {5, 1, 0}, BodyKind::Static, true, Vec3(2));
  GameObject* cart = GameObject::create("Cart");
  cart->transform().setPosition({-5, 3, 0});
  cart->addComponent<Rigidbody>()->setIsKinematic(true);
  box("Roof", {-5, 4, 0}, BodyKind::Static, false, Vec3(2, 0.5f, 2), &cart->transform());
  const RayCase cases[] = {
      {"straight down onto the ground", {0, 10, 0}, {0, -1, 0}, 200, true, true, "Ground", 10},
      {"unnormalised direction", {0, 10, 0}, {0, -5, 0}, 200, true, true, "Ground", 10},
      {"out of reach", {0, 10, 0}, {0, -1, 0}, 9.5f, true, false, "", 0},
      {"zero direction", {0, 10, 0}, {0, 0, 0}, 200, true, false, "", 0},
      {"into a trigger", {5, 10, 0}, {0, -1, 0}, 200, true, true, "Zone", 8},
      {"through a trigger when triggers are skipped", {5, 10, 0}, {0, -1, 0}, 200, false, true, "Ground", 10},
      {"onto a child collider of a body", {-5, 10, 0}, {0, -1, 0}, 200, true, true, "Roof", 5.75f},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_EQ(physics::raycast(c.origin, c.dir, c.maxDistance, hit, c.hitTriggers), c.hits);
    if (!c.hits) continue;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject().name(), c.collider);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, c.origin.y - c.distance, 1e-3f);
  }
  RaycastHit hit;
  ASSERT_TRUE(physics::raycast({-5, 10, 0}, {0, -1, 0}, 200, hit));
  EXPECT_EQ(hit.rigidbody, cart->getComponent<Rigidbody>());
}

}  // namespace
