/*
 * Drives an engine frame by frame and checks the GUI records left by a frame-time readout and a
 * mini-map drawer. Each test sets up a scene, runs frames of 1/60 s and reads gui::frameRecords(),
 * which holds one frame's records rather than a running total: the counts stay put however many
 * frames have run. The readout tests share a fixture with three registered scenes and move between
 * them with loadScene, while the mini-map test builds its own engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_texture.h"
#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/gui.h"
#include "game/menus/GUIManager.h"
#include "game/menus/fpsDisplay.h"

using namespace yw;

namespace {

std::vector<gui::Record> labels() {
  std::vector<gui::Record> out;
  for (const gui::Record& r : gui::frameRecords())
    if (r.kind == gui::Record::Kind::Label) out.push_back(r);
  return out;
}

// Two sandbox scenes, each with its own readout.
class FpsDisplayFixture : public ::testing::Test {
 protected:
  FpsDisplayFixture() {
    screen::setSize(1280, 720);
    engine.addSandboxScene("first", [](Scene&) { GameObject::create("Fps")->addComponent<fpsDisplay>(); });
    engine.addSandboxScene("second", [](Scene&) { GameObject::create("Fps")->addComponent<fpsDisplay>(); });
    engine.addSandboxScene("empty", [](Scene&) {});
    engine.loadSceneNow("first");
  }
  Engine engine;
};

TEST_F(FpsDisplayFixture, ReadoutSmoothsTheFrameTimeAndSettlesOnSixtyFps) {
  struct Case {
    int frames;  // total frames run at 1/60 s
    const char* text;
  };
  // A tenth of the way each frame: 1.67 ms, then 3.17 ms, ... towards 16.67.
  const Case cases[] = {{1, "1.7 ms (600 fps)"}, {2, "3.2 ms (316 fps)"}, {300, "16.7 ms (60 fps)"}};
  int ran = 0;
  for (const Case& c : cases) {
    // Frame counts in the table are totals, so only the difference is run: 1, then 1, then 298
    // frames on the same readout.
    engine.run(c.frames - ran, 1.0f / 60);
    ran = c.frames;
    const auto l = labels();
    ASSERT_EQ(l.size(), 1u);
    // The fps figure is the reciprocal of the smoothed time, not of the last frame: 1000 / 1.667
    // gives 600 and 1000 / 3.167 gives 316.
    EXPECT_EQ(l[0].text, c.text) << "after " << c.frames << " frames";
  }
  // Red, top-left, 150 pixels down, the screen's width, (2h)/100 high, font (2h)/20.
  const gui::Record r = labels()[0];
  EXPECT_EQ(r.rect.x, 0);
  EXPECT_EQ(r.rect.y, 150);
  EXPECT_EQ(r.rect.width, 1280);
  EXPECT_EQ(r.rect.height, 14);  // 1440 / 100, integer division
  EXPECT_EQ(r.style.fontSize, 72);
  EXPECT_EQ(r.style.color, Color::red());
  EXPECT_EQ(r.style.alignment, TextAnchor::UpperLeft);
}

TEST_F(FpsDisplayFixture, ReadoutSurvivesSceneLoadsAndALaterCopyAddsASecondOne) {
  engine.run(2, 1.0f / 60);
  auto* readout = GameObject::find("Fps")->getComponent<fpsDisplay>();
  // A weak reference can be tested after the scene change without touching a component that may be
  // gone.
  WeakRef<fpsDisplay> first = readout->weakAs(readout);
  engine.loadScene("empty");
  engine.run(2, 1.0f / 60);
  ASSERT_TRUE(first);
  EXPECT_EQ(labels().size(), 1u);
  engine.loadScene("second");
  engine.run(2, 1.0f / 60);
  EXPECT_TRUE(first);
  // The surviving readout and the one created by "second" each draw a label; neither replaces the
  // other.
  EXPECT_EQ(labels().size(), 2u);
}

TEST(GUIManagerTest, DrawsTheMiniMapInTheTopLeftCornerEveryPass) {
  Engine engine;
  screen::setSize(1280, 720);
  auto* g = GameObject::create("MiniMap")->addComponent<GUIManager>();
  g->MiniMapTexture = std::make_shared<RenderTexture>(256, 256);
  g->MiniMapMaterial = std::make_shared<Material>(Color::rgb(255, 255, 255, 200));
  for (int frame = 0; frame < 2; ++frame) {
    engine.run(1, 1.0f / 60);
    ASSERT_EQ(gui::frameRecords().size(), 1u);
    const gui::Record& r = gui::frameRecords()[0];
    EXPECT_EQ(r.kind, gui::Record::Kind::Texture);
    // The offsets are 1% of the screen (1280 and 720); the size is 10% of the width and 20% of the
    // height.
    EXPECT_FLOAT_EQ(r.rect.x, 12.8f);
    EXPECT_FLOAT_EQ(r.rect.y, 7.2f);
    EXPECT_FLOAT_EQ(r.rect.width, 128);
    EXPECT_FLOAT_EQ(r.rect.height, 144);
    EXPECT_EQ(r.texture, g->MiniMapTexture.get());
    EXPECT_EQ(r.material, g->MiniMapMaterial.get());
  }
}

}  // namespace
