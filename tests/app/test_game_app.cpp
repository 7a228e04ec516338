#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace {

std::string temp(const std::string& name) { return testing::TempDir() + "/yw_app_" + name; }

TEST(GameApp, HeadlessDemoRunWritesTheLastFrameAsAPng) {
  app::CommandLine o;
  o.headless = true;
  o.scene = "demo";
  o.frames = 3;
  o.width = 320;
  o.height = 180;
  o.screenshot = temp("demo.png");
  std::filesystem::remove(o.screenshot);
  ASSERT_EQ(app::runGame(o), 0);
  std::string error;
  auto shot = yw::Texture::loadFile(o.screenshot, &error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width(), 320);
  EXPECT_EQ(shot->height(), 180);
  // Sky at the top, ground at the bottom: the frame is not empty.
  EXPECT_GT(shot->getPixel(160, 175).b, shot->getPixel(160, 5).g * 0.5f);
  EXPECT_NE(shot->getPixel(160, 175), shot->getPixel(160, 5));
}

TEST(GameApp, BadSceneOrScriptStopsWithExitTwo) {
  std::ofstream(temp("bad.script")) << "0 key down a\nthis is not a script line\n";
  struct Case {
    std::string scene, script;
  };
  for (const Case& c : {Case{"NoSuchScene", ""}, Case{"99", ""}, Case{"", temp("bad.script")},
                        Case{"", temp("missing.script")}}) {
    app::CommandLine o;
    o.headless = true;
    o.frames = 1;
    o.scene = c.scene;
    o.script = c.script;
    testing::internal::CaptureStderr();
    EXPECT_EQ(app::runGame(o), 2) << c.scene << c.script;
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("yardworks: "), std::string::npos);
    if (c.script == temp("bad.script")) {
      EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    }
  }
}

}  // namespace
