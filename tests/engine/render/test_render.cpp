/*
 * Builds small scenes, runs frames and checks what comes out: pixels read back, renderer
 * statistics, log lines or the order of camera callbacks. The fixture tests place cameras and
 * primitives, call draw() and then sample pixels from that frame, so a scene change shows only
 * after another draw(). The RenderNull tests use a bare Engine, some with a null RenderSystem, to
 * cover callbacks, aspect and matrices that must work without a GL context.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/render/light.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "engine/ui/gui.h"
#include "tests/engine/render/render_fixture.h"

using namespace yw;

namespace {

TEST_F(RenderFixture, RedCubeFillsTheCentreAndTheClearColourTheCorner) {
  const Color bg = Color::rgb(20, 40, 60);
  camera({0, 0, 0}, bg);
  primitive(Mesh::cube(), {0, 0, 3}, std::make_shared<Material>(Color::red()));
  draw();
  const Color c = pixel(kW / 2, kH / 2);
  // The material is lit, so the face's red depends on shading; only a clear dominance of red is
  // required, not the exact colour.
  EXPECT_GT(c.r, 0.4f) << str(c);
  EXPECT_LT(c.g, 0.05f) << str(c);
  EXPECT_LT(c.b, 0.05f) << str(c);
  EXPECT_TRUE(near(pixel(0, 0), bg)) << str(pixel(0, 0));
  EXPECT_TRUE(near(pixel(kW - 1, kH - 1), bg));
}

TEST_F(RenderFixture, EngineFrameIsNotMirrored) {
  // +x is on the right of the screen and +y at the top for a camera looking along +z.
  camera();
  primitive(Mesh::cube(), {1.2f, 0, 4}, unlit(Color::red()));
  primitive(Mesh::cube(), {0, 1.2f, 4}, unlit(Color::green()));
  draw();
  const int cx = kW / 2, cy = kH / 2;
  EXPECT_TRUE(near(pixel(cx + 30, cy), Color::red())) << str(pixel(cx + 30, cy));
  EXPECT_TRUE(near(pixel(cx - 30, cy), Color::black()));
  // Pixel rows count down from the top of the picture, so the cube at +y is found at cy - 30.
  EXPECT_TRUE(near(pixel(cx, cy - 30), Color::green())) << str(pixel(cx, cy - 30));
}

TEST_F(RenderFixture, ViewportOnTheRightHalfLeavesTheLeftHalfUntouched) {
  camera({0, 0, 0}, Color::blue(), 0);
  Camera* right = camera({0, 0, 0}, Color::green(), 1);
  // The rectangle is x, y, width, height as fractions of the window. The camera has the greater
  // depth, so it draws second and clears its half over what the first camera left there.
  right->rect = {0.5f, 0, 0.5f, 1};
  primitive(Mesh::cube(), {0, 0, 3}, unlit(Color::red()));
  draw();
  // The full-screen camera drew the cube in the middle; the right one redrew
  // its half, with the cube in the middle of that half.
  EXPECT_TRUE(near(pixel(5, 5), Color::blue()));
  EXPECT_TRUE(near(pixel(kW / 2 - 3, kH / 2), Color::red()));
  // Just right of the middle the first camera had drawn its cube; green here shows that the second
  // camera's clear replaced it. The second cube is centred at three quarters of the width.
  EXPECT_TRUE(near(pixel(kW / 2 + 3, kH / 2), Color::green())) << str(pixel(kW / 2 + 3, kH / 2));
  EXPECT_TRUE(near(pixel(kW * 3 / 4, kH / 2), Color::red()));
  EXPECT_TRUE(near(pixel(kW - 5, 5), Color::green()));
}

// The rear-view mirror: projection x scale(-1, 1, 1) set before culling,
// inverted culling around the draw.
struct Mirror : Component {
  Camera* cam = nullptr;
  bool invert = true;
  // Looks the camera up once, so the component must be added to an object that already has a
  // Camera.
  void onCreate() override { cam = gameObject().getComponent<Camera>(); }
  void onPreCull() override {
    // The resets must come first: the flip is multiplied onto the current projection, so without
    // them the second frame would flip the first frame's result back to unmirrored.
    cam->resetWorldToCameraMatrix();
    cam->resetProjectionMatrix();
    cam->setProjectionMatrix(cam->projectionMatrix() * glm::scale(Mat4(1), Vec3(-1, 1, 1)));
  }
  // The inverted culling flag is global rather than per camera, so it is set just before this
  // camera draws and cleared right after; otherwise later draws would inherit it.
  void onPreRender() override { graphics::setInvertCulling(invert); }
  void onPostRender() override { graphics::setInvertCulling(false); }
};

TEST_F(RenderFixture, MirroredProjectionWithInvertedCullingShowsLeftOnTheRightStillFilled) {
  struct Case {
    bool mirror, invert;
    bool onRight, visible;
  };
  // Mirroring reverses the winding of each triangle on screen, so a one-sided face survives only
  // when the culling is inverted along with it.
  const Case cases[] = {
      {false, false, false, true},  // plain: the quad on the left
      {true, true, true, true},     // mirrored and faces kept: on the right, filled
      {true, false, true, false},   // mirrored without inverted culling: its face is culled away
  };
  Camera* cam = camera();
  Mirror* mirror = nullptr;
  // A one-sided quad facing the camera, to the left of the view.
  auto* quad = primitive(Mesh::plane(), {-1.5f, 0, 5}, unlit(Color::red()));
  // The plane is 10 units wide, so the scale makes the quad 1.5 units wide, spanning x from -2.25
  // to -0.75 and staying left of the centre.
  quad->transform().setLocalScale({0.15f, 1, 0.15f});
  // The plane faces +y; turning it by -90 degrees about x makes it face -z, towards the camera.
  quad->transform().setRotation(math::euler(-90, 0, 0));
  for (const Case& c : cases) {
    // One scene serves all cases. The component is added at the first mirrored case and then
    // reused, so the plain case runs before any mirror exists.
    if (c.mirror && !mirror) mirror = cam->gameObject().addComponent<Mirror>();
    if (mirror) mirror->setEnabled(c.mirror);
    if (mirror) mirror->invert = c.invert;
    if (!c.mirror) cam->resetProjectionMatrix();
    draw();
    const int left = kW / 2 - 24, right = kW / 2 + 24, y = kH / 2;
    const Color atQuad = pixel(c.onRight ? right : left, y), other = pixel(c.onRight ? left : right, y);
    SCOPED_TRACE("mirror " + std::to_string(c.mirror) + " invert " + std::to_string(c.invert));
    EXPECT_EQ(near(atQuad, Color::red()), c.visible) << str(atQuad);
    EXPECT_TRUE(near(other, Color::black())) << str(other);
    // Checked after each draw, as a flag left on would change the culling of the next case.
    EXPECT_FALSE(graphics::invertCulling());
  }
}

TEST_F(RenderFixture, TextureOffsetChangesTheSampledPixel) {
  auto tex = std::make_shared<Texture>(2, 1);
  // Point filtering returns one whole texel, so a sample is pure red or pure blue and not a blend.
  tex->filterMode = FilterMode::Point;
  tex->setPixel(0, 0, Color::red());
  tex->setPixel(1, 0, Color::blue());
  auto mat = unlit(Color::white());
  mat->mainTexture = tex;
  camera();
  auto* quad = primitive(Mesh::plane(), {0, 0, 5}, mat);
  quad->transform().setRotation(math::euler(-90, 0, 0));
  draw();
  const Color before = pixel(kW / 2 - 20, kH / 2);
  // Either colour will do as the start, since the test does not fix which way the plane's u axis
  // runs; only the swap matters.
  ASSERT_TRUE(near(before, Color::red()) || near(before, Color::blue())) << str(before);
  // Half the texture's width is one texel of the two, so each sample moves to the other colour,
  // with wrapping at the edge.
  mat->mainTextureOffset = {0.5f, 0};
  draw();
  const Color after = pixel(kW / 2 - 20, kH / 2);
  EXPECT_TRUE(near(after, near(before, Color::red()) ? Color::blue() : Color::red())) << str(after);
}

TEST_F(RenderFixture, CameraIntoRenderTextureDrawnByTheGuiPass) {
  struct Blit : Component {
    std::shared_ptr<RenderTexture> rt;
    Material mat{Color::white()};
    // The rectangle covers the top left 40 x 30 pixels, so (10, 10) falls inside it and (100, 60)
    // shows the screen camera's background.
    void onGui() override { gui::drawTexture({0, 0, 40, 30}, rt.get(), &mat); }
  };
  auto rt = std::make_shared<RenderTexture>(64, 64);
  Camera* mini = camera({0, 0, 0}, Color::green());
  // With a target texture set, this camera's green clear goes into the texture instead of the
  // window; green on screen can only arrive through the GUI pass.
  mini->targetTexture = rt;
  camera({0, 0, 0}, Color::blue(), 1);
  GameObject::create("gui")->addComponent<Blit>()->rt = rt;
  draw();
  EXPECT_TRUE(near(pixel(10, 10), Color::green())) << str(pixel(10, 10));
  EXPECT_TRUE(near(pixel(100, 60), Color::blue()));
}

// A texture wider than the GL limit: one line, drawn white, and the GL error
// it raised is gone before the next frame reads its pixels back.
TEST_F(RenderFixture, ATextureTheGpuRefusesIsReportedOnceAndLeavesLaterFramesClean) {
  struct Blit : Component {
    std::shared_ptr<Texture> tooWide, fine;
    void onGui() override {
      gui::drawTexture({0, 0, 40, 30}, tooWide.get());
      // Drawn right after the refused texture in the same pass, to show that the refusal does not
      // spoil the next draw.
      gui::drawTexture({80, 0, 40, 30}, fine.get());
    }
  };
  auto* blit = GameObject::create("gui")->addComponent<Blit>();
  // One more than the limit the GPU reports, so the upload is refused whatever that limit is.
  blit->tooWide = std::make_shared<Texture>(Texture::gpuMaxSide() + 1, 2);
  blit->fine = std::make_shared<Texture>(2, 2);
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y) blit->fine->setPixel(x, y, Color::red());
  camera({0, 0, 0}, Color::blue());
  LogCapture log;
  draw();
  // The second frame draws the same refused texture again; the single log line expected below
  // shows that the failure is remembered and not reported every frame.
  draw();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("cannot upload a " + std::to_string(Texture::gpuMaxSide() + 1) + "x2 texture"),
            std::string::npos)
      << log.lines()[0];
  EXPECT_TRUE(near(pixel(10, 10), Color::white())) << str(pixel(10, 10));
  EXPECT_TRUE(near(pixel(100, 10), Color::red())) << str(pixel(100, 10));
  const std::string shot = testing::TempDir() + "/yw_refused_texture.png";
  // A screenshot reads pixels back, which is where a leftover GL error would show up.
  rs->requestScreenshot(shot);
  engine.frame(1.0f / 60);
  EXPECT_TRUE(rs->lastScreenshotOk());
}

TEST_F(RenderFixture, SameMeshAndMaterialDrawInOneCall) {
  // High and far back, so that all the objects are in view; any culled one would lower the count
  // of 80.
  camera({0, 5, -30});
  auto red = std::make_shared<Material>(Color::red()), blue = std::make_shared<Material>(Color::blue());
  // Fills rows of ten: x runs from -5 to 4 and z from 0 to 4, as i / 10 is an integer division.
  for (int i = 0; i < 50; ++i) primitive(Mesh::cube(), {float(i % 10) - 5, 0, float(i / 10)}, red);
  for (int i = 0; i < 20; ++i) primitive(Mesh::sphere(), {float(i % 10) - 5, 2, float(i / 10)}, red);
  for (int i = 0; i < 10; ++i) primitive(Mesh::cube(), {float(i) - 5, 4, 0}, blue);
  draw();
  EXPECT_EQ(rs->stats().visibleRenderers, 80);
  // One call for each distinct pair of mesh and material: red cubes, red spheres and blue cubes.
  // Sharing only the mesh or only the material is not enough to join a batch.
  EXPECT_EQ(rs->stats().drawCalls, 3);
}

TEST_F(RenderFixture, ObjectsBehindTheCameraAreCulled) {
  camera();
  primitive(Mesh::cube(), {0, 0, 5}, unlit(Color::red()));
  primitive(Mesh::cube(), {0, 0, -5}, unlit(Color::red()));
  // In front of the camera but 50 to the side at depth 5, about 84 degrees off the axis, so it
  // must be culled by a side plane and not by depth.
  primitive(Mesh::cube(), {50, 0, 5}, unlit(Color::red()));
  draw();
  EXPECT_EQ(rs->stats().visibleRenderers, 1);
}

TEST_F(RenderFixture, LightFacingAFaceLightsItMoreThanOneFacingAway) {
  camera();
  auto* sun = GameObject::create("Sun");
  auto* light = sun->addComponent<Light>();
  // The ambient share keeps the face from being black when lit from behind, so the test measures
  // the directional part on top of it.
  light->ambient = 0.2f;
  primitive(Mesh::cube(), {0, 0, 3}, std::make_shared<Material>(Color::white()));
  sun->transform().setRotation(math::lookRotation({0, 0, -1}));  // towards the camera: lights the far face
  draw();
  const float away = pixel(kW / 2, kH / 2).r;
  sun->transform().setRotation(math::lookRotation({0, 0, 1}));  // from behind the camera onto the face we see
  draw();
  const float onto = pixel(kW / 2, kH / 2).r;
  EXPECT_GT(onto, away + 0.3f);
}

// ---- without a context ----------------------------------------------------

struct CallbackLog : Component {
  // Must be set before the first frame, because the callbacks use it without a null check.
  std::vector<std::string>* out = nullptr;
  std::string tag;
  void onPreCull() override { out->push_back(tag + " cull"); }
  void onPreRender() override { out->push_back(tag + " pre"); }
  void onPostRender() override { out->push_back(tag + " post"); }
};

TEST(RenderNull, CamerasCallBackInDepthOrderAndDisabledOnesNot) {
  Engine engine;
  engine.addSubsystem(RenderSystem::createNull());
  std::vector<std::string> log;
  auto add = [&](const char* tag, float depth) {
    auto* o = GameObject::create(tag);
    o->addComponent<Camera>()->depth = depth;
    auto* l = o->addComponent<CallbackLog>();
    l->out = &log;
    l->tag = tag;
    return o;
  };
  // Created in the opposite order to their depths, so the expected log can only come from sorting
  // by depth. The disabled camera's depth of 0 would place it between the two.
  add("B", 2);
  add("A", -1);
  add("off", 0)->getComponent<Camera>()->setEnabled(false);
  engine.frame(0.02f);
  // Each camera finishes its cull, pre and post calls before the next one begins; state set in one
  // camera's callbacks can thus be undone before the next.
  EXPECT_EQ(log, (std::vector<std::string>{"A cull", "A pre", "A post", "B cull", "B pre", "B post"}));
}

// Frames without a context skip culling but not the viewport: projections
// (and so screen positions of world points) match a drawn frame's.
TEST(RenderNull, CameraAspectFollowsItsViewportInFramesThatDrawNothing) {
  Engine engine;
  engine.addSubsystem(RenderSystem::createNull(1280, 720));
  auto* cam = GameObject::create("cam")->addComponent<Camera>();
  cam->rect = {0, 0, 0.5f, 1};
  engine.frame(0.02f);
  // Half of the 1280 pixel width is 640, while the height stays 720.
  EXPECT_FLOAT_EQ(cam->aspect(), 640.0f / 720.0f);
}

TEST(RenderNull, ProjectionOverrideAndResetAndDefaultMatrices) {
  Engine engine;
  auto* o = GameObject::create("cam");
  auto* cam = o->addComponent<Camera>();
  // Seen from here, the point (2, 2, 8) is 1 to the right, level and 5 ahead, which gives the x of
  // 1 and z of -5 checked below.
  o->transform().setPosition({1, 2, 3});
  const Mat4 def = cam->projectionMatrix();
  cam->setProjectionMatrix(Mat4(2));
  EXPECT_EQ(cam->projectionMatrix(), Mat4(2));
  cam->resetProjectionMatrix();
  EXPECT_EQ(cam->projectionMatrix(), def);
  // A point ahead of the camera lands at negative z in camera space (GL convention), x kept.
  const Vec4 p = cam->worldToCameraMatrix() * Vec4(2, 2, 8, 1);
  EXPECT_NEAR(p.x, 1, 1e-5);
  EXPECT_NEAR(p.z, -5, 1e-5);
  // While the override is set, the transform no longer determines the view matrix; the reset
  // brings the dependence back.
  cam->setWorldToCameraMatrix(Mat4(1));
  EXPECT_EQ(cam->worldToCameraMatrix(), Mat4(1));
  cam->resetWorldToCameraMatrix();
  EXPECT_NEAR((cam->worldToCameraMatrix() * Vec4(2, 2, 8, 1)).z, -5, 1e-5);
}

TEST(RenderNull, MainCameraIsTheEnabledOneTaggedMainCamera) {
  Engine engine;
  auto* other = GameObject::create("other");
  other->addComponent<Camera>();
  // An untagged camera is not used as a fallback, even when it is the only one.
  EXPECT_EQ(Camera::main(), nullptr);
  auto* o = GameObject::create("main");
  o->setTag("MainCamera");
  auto* cam = o->addComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  // Deactivating the object counts as disabling its camera, although the component's own flag is
  // untouched.
  o->setActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace

TEST_F(RenderFixture, UnwatchedHeadlessFramesSkipTheGpuButKeepCameraCallbacks) {
  struct Counter : yw::Component {
    int preCull = 0;
    void onPreCull() override { ++preCull; }
  };
  // From here on, only frames whose picture is captured are really drawn; draw() makes such a
  // frame, a plain engine.frame() does not.
  rs->setDrawOnlyCapturedFrames(true);
  yw::Camera* cam = camera({0, 0, -3}, yw::Color::blue());
  auto* counter = cam->gameObject().addComponent<Counter>();
  auto* cube = primitive(yw::Mesh::cube(), {0, 0, 0}, unlit(yw::Color::red()));
  for (int i = 0; i < 5; ++i) engine.frame(1.0f / 60);
  EXPECT_EQ(counter->preCull, 5);
  // The camera is counted although nothing was drawn for it.
  EXPECT_EQ(rs->stats().cameras, 1);
  cube->transform().setPosition({5, 0, 0});  // out of view by the captured frame
  draw();
  // The captured frame must show the cube's new position, not anything kept from the five skipped
  // frames.
  EXPECT_TRUE(near(pixel(kW / 2, kH / 2), yw::Color::blue())) << str(pixel(kW / 2, kH / 2));
  // Five skipped frames and one captured frame: the callback runs exactly once in either kind.
  EXPECT_EQ(counter->preCull, 6);
}
