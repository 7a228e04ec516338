/*
 * Runs the whole game through app::runGame inside the test process and judges it by its exit
 * status, its output streams and the files it leaves. Each test fills a CommandLine by hand, so
 * the parser is not involved. Log echo, reachability and the analytics SDK are process-wide, so
 * the tests that touch them put them in order after each run. Files go to the test temp folder,
 * and leftovers that could pass for fresh results are deleted first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/game_app.h"
#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "packages/analytics_sdk/analytics.h"

namespace {

// Only builds the path; nothing is created. The shared prefix keeps these files apart from those
// of other tests in the same folder.
std::string temp(const std::string& name) { return testing::TempDir() + "/yw_app_" + name; }

TEST(GameApp, HeadlessDemoRunWritesTheLastFrameAsAPng) {
  app::CommandLine o;
  o.headless = true;
  o.scene = "demo";
  o.frames = 3;
  o.width = 320;
  o.height = 180;
  o.screenshot = temp("demo.png");
  // A picture from an earlier run would otherwise pass the checks even if this run wrote none.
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

// A headless run brings up a GL context only to keep a picture; the game sees
// the size asked for either way (the autopilots tap buttons by position).
TEST(GameApp, HeadlessRunHasAContextOnlyWithAScreenshot) {
  struct Case {
    std::string screenshot;
    bool context;
  };
  for (const Case& c : {Case{"", false}, Case{temp("probe.png"), true}}) {
    app::CommandLine o;
    o.headless = true;
    o.scene = "probe";
    o.frames = 2;
    o.width = 320;
    o.height = 180;
    o.screenshot = c.screenshot;
    // Starts as the opposite of what is expected, and the sizes as 0, so the test fails if the
    // scene is never built.
    bool context = !c.context;
    int w = 0, h = 0;
    app::RunHooks hooks;
    // The lambdas write to locals of this loop pass by reference. That holds because runGame
    // returns before the locals go away.
    hooks.registerScenes = [&](yw::Engine& e) {
      e.addSandboxScene("probe", [&](yw::Scene&) {
        context = yw::RenderSystem::current()->hasContext();
        w = yw::screen::width();
        h = yw::screen::height();
      });
    };
    // Keeps the run's own output out of the test log; the text is dropped.
    testing::internal::CaptureStdout();
    EXPECT_EQ(app::runGame(o, hooks), 0) << c.screenshot;
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(context, c.context) << c.screenshot;
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 180);
  }
}

TEST(GameApp, BadSceneOrScriptStopsWithExitTwo) {
  std::ofstream(temp("bad.script")) << "0 key down a\nthis is not a script line\n";
  struct Case {
    std::string scene, script;
  };
  // An unknown scene name, an unknown scene number, a malformed script and a missing script; all
  // must end in the same status.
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
    // Only the malformed script has a line to name; the other cases fail before any line is read.
    if (c.script == temp("bad.script")) {
      EXPECT_NE(err.find("line 2"), std::string::npos) << err;
    }
  }
}

// A run's standard output is what it was asked for; the game's own texts are
// in the data folder's log, and reach stderr only with --log debug.
TEST(GameApp, StartUpRunPrintsOnlyTheScreenshotAndLogsToTheDataFolder) {
  struct Case {
    yw::LogLevel level;
    bool engineNotes, componentTexts;  // on stderr
  };
  // Each level adds to stderr: nothing at Warning, the engine's notes at Info, the components'
  // texts too at Debug. The log file checks further down are the same for all three.
  const Case cases[] = {
      {yw::LogLevel::Warning, false, false},
      {yw::LogLevel::Info, true, false},
      {yw::LogLevel::Debug, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.level));
    const std::string dir = temp("log_data");
    // An old yardworks.log could satisfy the log checks on its own.
    std::filesystem::remove_all(dir);
    app::CommandLine o;
    o.headless = true;
    o.frames = 30;
    o.width = 160;
    o.height = 90;
    o.dataDir = dir;
    o.screenshot = temp("startup.png");
    o.logLevel = c.level;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // The status is only checked once both captures have ended and the echo is restored, because a
    // failing ASSERT leaves the test at once.
    const int status = app::runGame(o);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    yw::log::setEchoToStderr(std::getenv("YW_LOG") != nullptr);  // as the test run set it
    ASSERT_EQ(status, 0) << err;
    // Compares the whole output, so any extra line fails. The path is printed as absolute whatever
    // form was passed in.
    EXPECT_EQ(out, "screenshot: " + std::filesystem::absolute(o.screenshot).string() + "\n");
    if (c.level == yw::LogLevel::Warning) {
      EXPECT_EQ(err, "");
    }
    EXPECT_EQ(err.find("screenshot written to") != std::string::npos, c.engineNotes) << err;
    EXPECT_EQ(err.find("ZK >> ") != std::string::npos, c.componentTexts) << err;
    std::ifstream in(dir + "/yardworks.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Debug lines must be in the file even when the run's level is Warning.
    EXPECT_NE(log.find("[debug] filenotfound file://"), std::string::npos) << log;
    EXPECT_NE(log.find("[info] screenshot written to"), std::string::npos) << log;
    EXPECT_NE(log.find("[debug] ZK >> "), std::string::npos) << log;
    std::filesystem::remove_all(dir);
  }
}

// A level played to its end opens its result with an interstitial and reports
// its completion to the analytics backend, where `analytics tail` finds it;
// offline, neither happens.
TEST(GameApp, ACompletedLevelShowsAnInterstitialAndReachesTheAnalyticsLogOnlyOnline) {
  for (const bool offline : {false, true}) {
    SCOPED_TRACE(offline ? "offline" : "online");
    const std::string dir = temp(offline ? "analytics_offline" : "analytics_online");
    std::filesystem::remove_all(dir);
    app::CommandLine o;
    o.headless = true;
    o.level = "L3";
    o.autopilot = true;
    o.offline = offline;
    o.dataDir = dir;
    testing::internal::CaptureStdout();
    const int status = app::runGame(o);
    const std::string out = testing::internal::GetCapturedStdout();
    // Both calls stand before the ASSERT, which would skip them on failure and leave this run's
    // state to the next pass.
    yw::platform::overrideReachability(false);
    yw::analytics::resetSdk();
    ASSERT_EQ(status, 0) << out;
    // Asks for up to ten events although one is expected, so that extra events show up in the
    // comparison.
    const auto recent = yw::analytics::readRecentEvents(dir, 10);
    std::vector<std::string> names;
    for (const auto& e : recent.events) names.push_back(e.name);
    if (offline)
      EXPECT_TRUE(names.empty());
    else
      EXPECT_EQ(names, std::vector<std::string>{"Mode_started_success :4"});
    std::ifstream in(dir + "/yardworks.log");
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Compares two booleans, so the text must be present online and absent offline.
    EXPECT_EQ(log.find("ZK >> Admob:iad:WillDisplay") != std::string::npos, !offline) << log;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
