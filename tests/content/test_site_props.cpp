/*
 * Checks the building-site props that content::buildSiteProp makes: their size, their contact with
 * the ground, their colliders, the meshes they share and the messages for bad parameters. Most
 * tests go through the fixture's build, which creates and places one prop and then runs a frame so
 * that physics queries can see it. They then measure the drawn parts or cast a ray. Props made
 * within one test stay together in one engine, so a test that casts rays has to space them out.
 * The last test loads the whole site scene in a headless game instead.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/scene_registry.h"
#include "content/site_props.h"
#include "content/site_scene.h"
#include "engine/input/input_script.h"
#include "tests/headless_game.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/SceneIds.h"

using namespace yw;
using content::SitePropParams;

namespace {

struct SiteProps : ::testing::Test {
  Engine engine;
  LogCapture log;

  // Names the prop after its kind, so "hut" becomes "hutProp", the name the error messages are
  // expected to carry. The heading is in degrees about the vertical axis. Returns null when the
  // prop is refused, and callers that expect this pass `error` to get the message.
  GameObject* build(const std::string& kind, const SitePropParams& p = {}, Vec3 at = {0, 0, 0}, float heading = 0,
                    std::string* error = nullptr) {
    GameObject* o = nullptr;
    engine.build([&] {
      // The message goes to a local string first, because `error` may be null.
      std::string e;
      o = content::buildSiteProp(kind, kind + "Prop", nullptr, p, &e);
      // The prop has no parent here, so this pose is its place in the world. A refused prop is
      // null and must be skipped.
      if (o) o->transform().setPositionAndRotation(at, math::euler(0, heading, 0));
      if (error) *error = e;
    });
    engine.run(1, 0.02f);  // colliders reach the physics world
    return o;
  }

  // World bounds over every drawn part of the prop.
  static Bounds drawnBounds(GameObject* o) {
    // The limits start inside out, so the first part's box replaces both. A prop with no renderer
    // would leave them so and give a negative size.
    Vec3 mn(1e9f), mx(-1e9f);
    for (MeshRenderer* r : o->getComponentsInChildren<MeshRenderer>()) {
      const Bounds b = r->worldBounds();
      mn = glm::min(mn, b.min());
      mx = glm::max(mx, b.max());
    }
    // Bounds takes a centre and half the size: corners (-2, 0, -3) and (2, 2, 3) give centre (0,
    // 1, 0) and half size (2, 1, 3).
    return {(mn + mx) * 0.5f, (mx - mn) * 0.5f};
  }
  static bool inside(const Component* c, GameObject* root) {
    // The climb starts at the component's own transform, so a collider on the root itself counts
    // as inside.
    for (const Transform* t = &c->transform(); t; t = t->parent())
      if (t == &root->transform()) return true;
    return false;
  }
};

TEST_F(SiteProps, EveryKindStandsOnTheGroundAndSolidKindsStopARayFromAbove) {
  float x = 0;
  for (const std::string& kind : content::sitePropKinds()) {
    SCOPED_TRACE(kind);
    const Vec3 at{x, 0, 7};
    x += 60;  // apart, so a ray meets only this prop
    GameObject* o = build(kind, {}, at, 30);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->name(), kind + "Prop");
    ASSERT_FALSE(o->getComponentsInChildren<MeshRenderer>().empty());
    const Bounds b = drawnBounds(o);
    EXPECT_NEAR(b.min().y, 0, 0.01f);
    EXPECT_GT(b.max().y, 0.02f);
    // The expected result comes from the kind's own default, so a new kind is covered without
    // changing this test.
    const bool solid = content::sitePropDefaults(kind)->solid;
    EXPECT_EQ(!o->getComponentsInChildren<Collider>().empty(), solid);
    RaycastHit hit;
    // The ray runs from 100 m above the ground to 100 m below it. The test builds no ground, so
    // over a prop that is not solid it must hit nothing at all.
    const bool hits = PhysicsWorld::of(engine).raycast(at + Vec3(0, 100, 0), {0, -1, 0}, 200, hit);
    EXPECT_EQ(hits, solid);
    if (hits) {
      EXPECT_TRUE(inside(hit.collider, o)) << hit.collider->gameObject().name();
      EXPECT_LE(hit.point.y, b.max().y + 0.05f);  // convex shapes carry a small margin
    }
  }
  // The front line is read only when the check fails, and then the log is not empty.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

// The level files rely on the size meaning: x across, y up, z along the length.
TEST_F(SiteProps, SizeSpansTheFootprintAndHeightAtHeadingZero) {
  // A zero in `size` asks for the kind's default, while a zero in `expected` leaves that axis
  // unchecked. The frame is expected to be drawn slightly deeper than asked, 10.2 m for a depth of
  // 10.
  struct Case {
    const char* kind;
    Vec3 size;
    Vec3 expected;  // drawn extent; 0 where the kind adds its own parts
  } cases[] = {
      {"road", {9, 0, 40}, {9, 0, 40}},
      {"gravel_lane", {3, 0, 12}, {3, 0, 12}},
      {"fence", {0, 2.5f, 21}, {0, 2.5f, 0}},
      {"container", {2.44f, 2.59f, 12.19f}, {0, 2.59f, 0}},
      {"hut", {3, 3, 8}, {0, 3, 0}},
      {"bay", {4, 0, 9}, {4, 0, 9}},
      {"building_frame", {20, 9, 10}, {0, 0, 10.2f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    SitePropParams p;
    p.size = c.size;
    // Built at heading 0, so the world axes are the prop's own. A turned prop would mix its width
    // and length in the measured box.
    GameObject* o = build(c.kind, p);
    ASSERT_NE(o, nullptr);
    const Vec3 size = drawnBounds(o).size();
    for (int i = 0; i < 3; ++i)
      if (c.expected[i] > 0) {
        EXPECT_NEAR(size[i], c.expected[i], 0.15f) << "axis " << i;
      }
    // A fence's panels fill its run exactly; its feet stand out past the ends a little.
    if (std::string(c.kind) == "fence") {
      // For a run of 21 m the drawn length must lie between 21.15 and 21.25 m, the extra 0.2 m
      // being both ends together.
      EXPECT_NEAR(size.z, c.size.z + 0.2f, 0.05f);
    }
  }
}

// A heap's foot wavers, but it fills its size and never spills past it.
TEST_F(SiteProps, PileStaysWithinItsSize) {
  for (unsigned seed : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    SitePropParams p;
    p.size = {8, 3, 5};
    p.seed = seed;
    const Vec3 size = drawnBounds(build("pile", p)).size();
    for (int i = 0; i < 3; ++i) {
      // Together the two checks hold each axis within 1 cm of the size asked for, so the 8 m width
      // must measure from 7.99 to 8.01 m whatever the seed.
      EXPECT_LE(size[i], p.size[i] + 0.01f) << "axis " << i;
      EXPECT_GE(size[i], p.size[i] - 0.01f) << "axis " << i;
    }
  }
}

TEST_F(SiteProps, MarkingsLieAboveTheSurfaceTheyArePaintedOn) {
  GameObject* road = build("road");
  float asphalt = 0, lines = 0;
  // The choice in brackets picks the variable to assign: the top of the part named "Lines" goes to
  // `lines`, the top of any other part to `asphalt`. Renaming that part would leave `lines` at 0.
  for (MeshRenderer* r : road->getComponentsInChildren<MeshRenderer>())
    (r->gameObject().name() == "Lines" ? lines : asphalt) = r->worldBounds().max().y;
  EXPECT_NEAR(asphalt, content::SiteLayers::lane, 1e-4f);
  // Each layer needs a clear gap above the one below, since surfaces at almost equal depth flicker
  // when drawn. Asphalt, lines and then bay or arrow stand at least 1 cm apart, which puts a bay 2
  // cm or more above the asphalt.
  EXPECT_GE(lines - asphalt, 0.01f);
  for (const char* kind : {"bay", "arrow"}) {
    SCOPED_TRACE(kind);
    EXPECT_GE(drawnBounds(build(kind)).max().y - lines, 0.01f);
  }
}

// The level loader builds under a level root that may stand anywhere.
TEST_F(SiteProps, BuildsAtItsParentsOrigin) {
  GameObject* level = nullptr;
  GameObject* hut = nullptr;
  engine.build([&] {
    level = GameObject::create("Level");
    level->transform().setPositionAndRotation({20, 0, -8}, math::euler(0, 90, 0));
    // Calls buildSiteProp directly because the fixture's build passes no parent and sets a pose
    // afterwards. With no pose set here, the hut must take its place and heading from the level.
    hut = content::buildSiteProp("hut", "Office", &level->transform(), {}, nullptr);
  });
  ASSERT_NE(hut, nullptr);
  EXPECT_EQ(hut->transform().parent(), &level->transform());
  const Bounds b = drawnBounds(hut);
  EXPECT_NEAR(b.min().y, 0, 0.01f);
  EXPECT_NEAR(b.center.x, 20, 0.5f);
  EXPECT_NEAR(b.center.z, -8, 0.5f);
  EXPECT_GT(b.size().x, b.size().z);  // its length turned onto x with the level
}

// A prop whose solid flag is left unset takes its kind's default; setting the flag to true or
// false wins over that default in both directions.
TEST_F(SiteProps, SolidFlagOverridesTheKindsDefault) {
  SitePropParams on, off;
  on.solid = true;
  off.solid = false;
  for (const char* kind : {"road", "cone", "bay"}) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(build(kind, on)->getComponentsInChildren<Collider>().empty());
  }
  for (const char* kind : {"hut", "fence", "pile"}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(build(kind, off)->getComponentsInChildren<Collider>().empty());
  }
}

// Equal props share meshes and materials, so the renderer batches them.
TEST_F(SiteProps, EqualPropsShareMeshesAndAColourOverrideSharesTheMesh) {
  // The comparisons below rely on equal props listing their parts in the same order. The auto
  // return type copies the pointer out of the list.
  auto firstPart = [](GameObject* o) { return o->getComponentsInChildren<MeshRenderer>().front(); };
  SitePropParams blue, longer;
  blue.color = Color::rgb(30, 80, 150);
  // Only the length is given; the zeros keep the default width and height. A different length
  // needs a mesh of its own, as the last comparison shows.
  longer.size = {0, 0, 12.19f};
  MeshRenderer* a = firstPart(build("container"));
  MeshRenderer* b = firstPart(build("container"));
  MeshRenderer* c = firstPart(build("container", blue));
  MeshRenderer* d = firstPart(build("container", longer));
  EXPECT_EQ(a->filter()->mesh, b->filter()->mesh);
  EXPECT_EQ(a->material, b->material);
  EXPECT_EQ(a->filter()->mesh, c->filter()->mesh);
  // The colour lives in the material, so the blue container gets another material but keeps the
  // mesh.
  EXPECT_NE(a->material, c->material);
  EXPECT_EQ(c->material->color(), Color::rgb(30, 80, 150));
  EXPECT_NE(a->filter()->mesh, d->filter()->mesh);
  // A row repeats one item mesh.
  SitePropParams five;
  five.count = 5;
  auto cones = build("cone", five)->getComponentsInChildren<MeshRenderer>();
  ASSERT_EQ(cones.size(), 15u);  // three paints each
  // Each cone has three parts, so index 0 is the first part of the first cone and index 3 the same
  // part of the second.
  EXPECT_EQ(cones[0]->filter()->mesh, cones[3]->filter()->mesh);
}

TEST_F(SiteProps, BadInputIsRefusedWithAMessageNamingTheProp) {
  auto withSize = [](Vec3 s) {
    SitePropParams p;
    p.size = s;
    return p;
  };
  auto with = [](auto set) {
    SitePropParams p;
    set(p);
    return p;
  };
  // Messages are compared whole, so adding or reordering kinds means updating the list in the
  // crane case. NaN needs its own case because it is neither below 0 nor above 1000, and a plain
  // test for those would let it through. The building frame is refused for its result, not for one
  // field: the default height of 14 m over 20 floors gives 0.7 m each, under the 1 m minimum.
  struct Case {
    const char* kind;
    SitePropParams params;
    const char* message;
  } cases[] = {
      {"crane", {}, "site prop 'craneProp': unknown kind 'crane'; known kinds: road, gravel_lane, fence, cone, barrier, "
                    "jersey_barrier, hut, container, pile, lamp_post, bay, arrow, pallet_stack, pipe_stack, sign, tree, "
                    "building_frame"},
      {"road", withSize({-1, 0, 0}), "site prop 'roadProp': (road) size.x must be 0 (default) or a length up to 1000 m, got -1"},
      {"hut", withSize({0, NAN, 0}), "site prop 'hutProp': (hut) size.y must be 0 (default) or a length up to 1000 m, got nan"},
      {"pile", with([](SitePropParams& p) { p.style = "clay"; }),
       "site prop 'pileProp': (pile) unknown style 'clay'; styles: sand, gravel, dirt"},
      {"hut", with([](SitePropParams& p) { p.count = 2; }), "site prop 'hutProp': (hut) takes no count"},
      {"cone", with([](SitePropParams& p) { p.count = 101; }),
       "site prop 'coneProp': (cone) count must be 0 (default) to 100, got 101"},
      {"container", with([](SitePropParams& p) { p.style = "open"; }),
       "site prop 'containerProp': (container) takes no style, got 'open'"},
      {"hut", with([](SitePropParams& p) { p.text = "Office"; }),
       "site prop 'hutProp': (hut) takes no text (only a sign does)"},
      {"fence", with([](SitePropParams& p) { p.spacing = -2; }),
       "site prop 'fenceProp': (fence) spacing must be 0 (default) or a length up to 1000 m, got -2"},
      {"building_frame", with([](SitePropParams& p) { p.count = 20; }),
       "site prop 'building_frameProp': (building_frame) storeys under 1 m: size.y 14 over 20 floors"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const size_t before = engine.allObjects().size();
    std::string error;
    EXPECT_EQ(build(c.kind, c.params, {}, 0, &error), nullptr);
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(engine.allObjects().size(), before);  // nothing half-built is left behind
  }
  EXPECT_FALSE(content::isSitePropKind("crane"));
  EXPECT_TRUE(content::isSitePropKind("jersey_barrier"));
  // Unknown kinds give null, so look a kind up with isSitePropKind, or check the pointer, before
  // reading its defaults.
  EXPECT_EQ(content::sitePropDefaults("crane"), nullptr);
  // No error pointer: still refused, without a crash.
  GameObject* o = nullptr;
  engine.build([&] { o = content::buildSiteProp("crane", "x", nullptr, {}, nullptr); });
  EXPECT_EQ(o, nullptr);
}

// The sandbox builds every prop it lays out, and C steps the camera on.
TEST(SiteScene, BuildsCleanlyAndCStepsThroughTheViews) {
  HeadlessGame game;
  // Capturing starts before the scenes are registered and loaded, so messages from building the
  // site count in the final check too.
  LogCapture log;
  content::registerScenes(game.engine);
  game.engine.loadSceneNow(yw::SceneIds::Site);
  std::string error;
  auto script = InputScript::parse("2 key hold 1 c\n", error);
  ASSERT_TRUE(script) << error;
  game.input.play(*script);
  game.engine.run(2, 0.02f);
  GameObject* cam = GameObject::findWithTag("MainCamera");
  ASSERT_NE(cam, nullptr);
  // Read before the C press takes effect, so that it holds the starting view; the next two frames
  // carry the change.
  const Vec3 first = cam->transform().position();
  game.engine.run(2, 0.02f);
  // One press must move on by exactly one view, from 0 to 1.
  EXPECT_EQ(cam->getComponent<content::SiteViews>()->view(), 1);
  EXPECT_GT(glm::length(cam->transform().position() - first), 1.0f);
  EXPECT_NE(GameObject::find("Road"), nullptr);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
