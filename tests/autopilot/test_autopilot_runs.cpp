// The level runner end to end on a stand-in mission scene: keys written,
// build index 2 loaded, the autopilot's result line and exit status, the
// state snapshot, and that it plays only through what a player can touch.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/game_app.h"
#include "engine/core/settings_store.h"
#include "tests/autopilot/mission_stand_in.h"
#include "tests/temp_dir.h"

namespace {

using yw::test::StandInOptions;

// Two right-angle turns from the truck's start (origin, facing +z) into the
// place at (15, 40), round the fail zone that the straight line crosses.
constexpr const char* kRoute =
    R"({"kind": "drive", "waypoints": [[0, 20], [15, 20], [15, 40]], "cruise_kmh": 18, "approach_kmh": 5})";

struct Outcome {
  int status = -1;
  std::string out;  // stdout
  std::string level, result, key;
  double simS = -1;
};

struct AutopilotRun : ::testing::Test {
  yw::test::TempDir dir;

  Outcome run(const std::string& level, StandInOptions scene, const std::string& route = kRoute, int frames = 0,
              const std::string& dump = "") {
    app::CommandLine o;
    o.headless = true;
    o.level = level;
    o.autopilot = true;
    o.frames = frames;
    o.dumpState = dump;
    o.width = 640;
    o.height = 360;
    o.dataDir = dir.str() + "/data";
    app::RunHooks hooks;
    hooks.levelsDir = yw::test::writeLevelFile(dir.str(), level, route);
    hooks.registerScenes = [scene](yw::Engine& e) { yw::test::registerMissionStandIn(e, scene); };
    Outcome r;
    testing::internal::CaptureStdout();
    r.status = app::runGame(o, hooks);
    r.out = testing::internal::GetCapturedStdout();
    std::smatch m;
    static const std::regex line(R"(^level=(\S+) result=(\S+) sim_s=(\d+\.\d\d) wall_ms=\d+ key=(\S+)\n$)");
    if (std::regex_match(r.out, m, line)) {
      r.level = m[1];
      r.result = m[2];
      r.simS = std::stod(m[3]);
      r.key = m[4];
    }
    return r;
  }

  void TearDown() override { yw::setPrefs(yw::SettingsStore::inMemory()); }
};

nlohmann::json readJson(const std::string& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in);
}

TEST_F(AutopilotRun, DrivesToThePlaceAndCompletesTheSameWayTwice) {
  const std::string dumpA = dir.str() + "/a.json", dumpB = dir.str() + "/b.json";
  const Outcome a = run("L3", {}, kRoute, 0, dumpA);
  ASSERT_EQ(a.result, "complete") << a.out;
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.level, "L3");
  EXPECT_EQ(a.key, "CurrentLevel:3->4");  // written 3 by --level, raised by the mission
  // The briefing, about 40 m of driving and the 4 s panel delay.
  EXPECT_GT(a.simS, 10);
  EXPECT_LT(a.simS, 60);

  const Outcome b = run("L3", {}, kRoute, 0, dumpB);
  EXPECT_EQ(b.out.substr(0, b.out.find(" wall_ms")), a.out.substr(0, a.out.find(" wall_ms")));
  std::stringstream ta, tb;
  ta << std::ifstream(dumpA).rdbuf();
  tb << std::ifstream(dumpB).rdbuf();
  EXPECT_EQ(ta.str(), tb.str()) << "two runs of one level must snapshot alike";

  const nlohmann::json s = readJson(dumpA);
  EXPECT_EQ(s["player_vehicle"], "/flatTruck");
  EXPECT_EQ(s["time_scale"], 0.0);
  EXPECT_EQ(s["visible_panels"], nlohmann::json::array({"/Canvas/CompletePanel"}));
  EXPECT_EQ(s["progress_keys"]["CurrentLevel"], 4);
  EXPECT_EQ(s["progress_keys"]["GameMode"], 0);
  EXPECT_EQ(s["progress_keys"]["TutorialSet"], 1);
  EXPECT_TRUE(s["progress_keys"]["ExcavatorLevel"].is_null());
  const nlohmann::json& truck = s["objects"]["/flatTruck"];
  bool sawBody = false, sawController = false;
  for (const auto& c : truck["components"]) {
    if (c["kind"] == "Rigidbody") {
      sawBody = true;
      EXPECT_EQ(c["constraints"], 126) << "the place freezes the truck";
      EXPECT_EQ(c["kinematic"], false);
    }
    if (c["kind"] == "VehicleController") sawController = c["player"] == true && c["enabled"] == true;
  }
  EXPECT_TRUE(sawBody && sawController) << truck.dump();
  // Stopped where its body met the place (x 12.5..17.5, z from 37).
  EXPECT_NEAR(truck["position"][0].get<double>(), 15, 2.5);
  EXPECT_NEAR(truck["position"][2].get<double>(), 37.5, 3);
  EXPECT_FALSE(s["objects"]["/Canvas/Chatting"]["active_self"].get<bool>());
  EXPECT_EQ(s["chase_camera"]["distance"], 8.0);
}

TEST_F(AutopilotRun, TractorWithItsTrailerCompletes) {
  StandInOptions scene;
  scene.tractor = true;
  const Outcome r = run("L1", scene);
  EXPECT_EQ(r.result, "complete") << r.out;
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.key, "CurrentLevel:1->2");
}

// The briefing's button is the only way on: a button the player cannot press
// must stop the run, however the autopilot gets there.
TEST_F(AutopilotRun, ContinueButtonAPlayerCannotPressStopsTheRun) {
  for (auto button : {StandInOptions::Button::Hidden, StandInOptions::Button::Disabled}) {
    StandInOptions scene;
    scene.button = button;
    // Twice what a completed run takes.
    const Outcome r = run("L3", scene, kRoute, 60 * 60);
    EXPECT_TRUE(r.result == "timeout" || r.result == "failed") << r.out;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.key, "CurrentLevel:3->3");
  }
}

TEST_F(AutopilotRun, FailPanelIsAFailedRunWithExitOne) {
  struct Case {
    yw::Vec3 zone;
    const char* route;
  };
  const Case cases[] = {
      {{0, 0, 14}, kRoute},  // the zone on the route's first leg
      // Straight at the place, across the zone the turns avoid.
      {StandInOptions{}.failZone, R"({"kind": "drive", "waypoints": [[15, 40]]})"},
  };
  for (const Case& c : cases) {
    StandInOptions scene;
    scene.failZone = c.zone;
    const Outcome r = run("L3", scene, c.route);
    EXPECT_EQ(r.result, "failed") << r.out;
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.key, "CurrentLevel:3->3");
  }
}

TEST_F(AutopilotRun, BadRouteIsExitTwoBeforeAnythingRuns) {
  testing::internal::CaptureStderr();
  const Outcome r = run("L3", {}, R"({"kind": "drive", "waypoints": [[0, 14], [15]]})");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(err.find("L3.json: /autopilot/L3/waypoints/1: needs [x, z]"), std::string::npos) << err;
}

}  // namespace
