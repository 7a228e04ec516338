// Level IDs, the keys a level writes, and reading the autopilot's entry from
// the level files with errors that name the file and the JSON path.
#include <gtest/gtest.h>

#include "autopilot/kind_registry.h"
#include "autopilot/level_id.h"
#include "autopilot/level_plan.h"
#include "autopilot/plan_reader.h"
#include "tests/temp_dir.h"

namespace {

using autopilot::LevelId;
using autopilot::LevelPlan;

// The good list holds both ends of each range, L0 to L26, A0 to A9 and M0 to M9, and the bad list
// the first number past each, such as L27. The other bad strings pin the spelling: lower case, a
// leading zero, a trailing space or a missing letter is refused, so a level has one accepted text.
TEST(LevelId, AcceptsTheThreeFamiliesInRangeOnly) {
  for (const char* good : {"L0", "L26", "A0", "A9", "M0", "M9", "L13"}) {
    auto id = LevelId::parse(good);
    ASSERT_TRUE(id) << good;
    EXPECT_EQ(id->text(), good);
  }
  for (const char* bad : {"", "L", "L27", "A10", "M10", "L-1", "l3", "L03", "X3", "L3 ", "L3a", "3"})
    EXPECT_FALSE(LevelId::parse(bad)) << bad;
}

struct PlanFiles : ::testing::Test {
  yw::test::TempDir dir;
  // The kind made from the entry for `id`, or the error text.
  std::string make(const std::string& id) {
    std::string error;
    // Pass only an ID that LevelId::parse accepts, as the result is dereferenced at once.
    auto plan = LevelPlan::load(*LevelId::parse(id), dir.str(), &error);
    // Faults arrive by two routes: load fills the error string, while building the kind throws
    // PlanError. Both end up as the returned text, so a test compares one string.
    if (!plan) return error;
    try {
      // The kind itself is thrown away; what counts is whether making it throws.
      autopilot::KindRegistry::make(autopilot::PlanReader(plan->entry(), plan->file(), plan->pointer()));
    } catch (const autopilot::PlanError& e) {
      return e.what();
    }
    // The cut removes the directory and its slash. With a directory "/tmp/t" of 6 characters,
    // "/tmp/t/L7.json" is cut from index 7 and leaves "L7.json".
    return "ok " + plan->file().substr(dir.str().size() + 1) + " " + plan->pointer();
  }
};

TEST_F(PlanFiles, FindsTheEntryInItsOwnFileOrInTheSharedOneThatListsIt) {
  dir.write("L3.json", R"({"levels": ["L3"], "autopilot": {"kind": "drive", "waypoints": [[0, 5]]}})");
  // Two levels share this file, so each entry sits under its own ID. No L12.json is written, so
  // L12 can only be found through this file's "levels" list.
  dir.write("L7.json", R"({"levels": ["L7", "L12"], "autopilot": {
      "L7": {"kind": "drive", "waypoints": [[0, 5]]}, "L12": {"kind": "drive", "waypoints": [[1, 5]]}}})");
  EXPECT_EQ(make("L3"), "ok L3.json /autopilot");
  EXPECT_EQ(make("L7"), "ok L7.json /autopilot/L7");
  EXPECT_EQ(make("L12"), "ok L7.json /autopilot/L12");
}

TEST_F(PlanFiles, FaultsNameTheFileAndThePath) {
  struct Case {
    const char* autopilot;  // the file's "autopilot" value for L3
    const char* message;
  };
  // Step and waypoint indices in the paths count from 0. The upper limit of approach_kmh follows
  // the entry's own cruise_kmh: with a cruise of 10, an approach of 12 is refused as outside 1 to
  // 10.
  const Case cases[] = {
      {R"({"L4": {}})", "L3.json: /autopilot/L3: missing"},
      {R"([1])", "L3.json: /autopilot: needs an object"},
      {R"({"L3": {"waypoints": [[0, 1]]}})", "/autopilot/L3: missing field \"kind\""},
      {R"({"L3": {"kind": "fly"}})", "/autopilot/L3/kind: unknown kind \"fly\" (known: drive, forklift, stand, dig, dumptruck, lowloader, snow, stages)"},
      {R"({"L3": {"kind": 4}})", "/autopilot/L3/kind: needs a string"},
      {R"({"L3": {"kind": "forklift", "steps": [{"forks": "down"}, {"jump": 1}]}})",
       "/autopilot/L3/steps/1/jump: unknown action"},
      {R"({"L3": {"kind": "forklift", "steps": [{"forks": "up", "until": "lifted"}]}})",
       "/autopilot/L3/steps/0/until: unknown event \"lifted\""},
      {R"({"L3": {"kind": "forklift", "steps": [{"forks": "up"}]}})", "/autopilot/L3/steps/0: \"up\" and \"lower\" need"},
      {R"({"L3": {"kind": "forklift", "steps": [{"truck": true}, {"wait": 1}]}})",
       "/autopilot/L3/steps/0: \"truck\" must be the last step"},
      {R"({"L3": {"kind": "drive"}})", "/autopilot/L3: missing field \"waypoints\""},
      {R"({"L3": {"kind": "drive", "waypoints": []}})", "/autopilot/L3/waypoints: needs a non-empty array"},
      {R"({"L3": {"kind": "drive", "waypoints": [[0, 1], [2, "x"]]}})", "/autopilot/L3/waypoints/1: needs [x, z]"},
      {R"({"L3": {"kind": "drive", "waypoints": [[0, 1]], "cruise_kmh": 0}})",
       "/autopilot/L3/cruise_kmh: needs a number from 1 to 60, got 0"},
      {R"({"L3": {"kind": "drive", "waypoints": [[0, 1]], "cruise_kmh": 10, "approach_kmh": 12}})",
       "/autopilot/L3/approach_kmh: needs a number from 1 to 10"},
      {R"({"L3": {"kind": "drive", "waypoints": [[0, 1]], "cruise_kph": 10}})",
       "/autopilot/L3/cruise_kph: unknown field (known: kind, waypoints"},
      {R"({"L3": "drive"})", "/autopilot/L3: needs an object"},
  };
  for (const Case& c : cases) {
    dir.write("L3.json", std::string(R"({"levels": ["L3"], "autopilot": )") + c.autopilot + "}");
    const std::string got = make("L3");
    EXPECT_NE(got.find(c.message), std::string::npos) << c.autopilot << "\n  got: " << got;
    // Finding the prefix at position 0 proves the message opens with the full file path, which the
    // cases that list only a JSON path do not check.
    EXPECT_EQ(got.rfind(dir.str() + "/L3.json: ", 0), 0u) << got;
  }
  dir.write("L3.json", "{\"levels\": [\"L3\"],");
  EXPECT_NE(make("L3").find("L3.json: not valid JSON"), std::string::npos);
  // The broken L3.json is still in the directory here, and the search for L5 must still end in its
  // own message.
  EXPECT_NE(make("L5").find("no level file for L5"), std::string::npos);
}

}  // namespace
