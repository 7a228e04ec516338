// Level files: every shipped file loads; a bad file is refused with the file
// and the JSON pointer of the fault; a good one builds what it says.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "content/level_file.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/missions/TractorSuccess.h"

using namespace yw;

namespace {

// A small good file, edited by each bad case.
const char* kGood = R"({
  "levels": ["L3", "L5"],
  "origin": [10, 2, 0],
  "briefing": {"L3": "Drive on.", "L5": "Carry the forklift."},
  "markers": {"L3": {"truck": {"pos": [0, 0, -5], "rot": [0, 90, 0]}}},
  "objects": [
    {"name": "Yard"},
    {"name": "Bay", "parent": "Yard", "kind": "box", "pos": [0, 0.01, 20], "size": [4, 0.02, 6], "color": "#30c060"},
    {"name": "Place", "parent": "Bay", "tag": "TruckPlace", "trigger": {"size": [1, 100, 1], "center": [0, 50, 0]}},
    {"name": "Fx", "active": false},
    {"name": "Park", "kind": "empty", "components": [{"type": "TractorSuccess", "particles": "@Fx", "drivecontrols": "$drivecontrols"}],
     "trigger": {"shape": "sphere", "radius": 2}}
  ],
  "coins": [[0, 1, 5], [0, 1, 9]],
  "autopilot": {"L3": {"kind": "drive"}}
})";

// Replaces the first match only, so `from` must be long enough to pick out the intended place in
// kGood. If it is not found, the test fails with the missing text and the unedited file is
// returned. The check is an EXPECT because GoogleTest's ASSERT macros return without a value and
// cannot be used in a function that returns a string.
std::string withEdit(const std::string& from, const std::string& to) {
  std::string s = kGood;
  const size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

}  // namespace

TEST(LevelFile, BadFilesNameFileAndPointer) {
  struct Case {
    std::string from, to, error;
  };
  // Indices count from 0, so /objects/1 is "Bay" and /objects/4 is "Park"; moving an object in
  // kGood shifts these paths. A list of the wrong length is reported at the list (/size), a wrong
  // element at the element (/size/1). A parent must come earlier in the file than its child. The
  // last number cases differ in kind: 1e9 is valid JSON but beyond the range allowed for a
  // position, while 1e999 is too large for a double and is refused as JSON.
  const Case cases[] = {
      {R"("tag": "TruckPlace")", R"("tag": "TruckPlce")", R"(L3.json: /objects/2/tag: unknown tag "TruckPlce")"},
      {R"("type": "TractorSuccess")", R"("type": "TractorSucces")", "/objects/4/components/0/type: unknown component \"TractorSucces\""},
      {R"("particles": "@Fx")", R"("particles": "@Nope")", R"(/objects/4/components/0/particles: no object "Nope" in this file)"},
      {R"("particles": "@Fx")", R"("particlez": "@Fx")", R"(/objects/4/components/0/particlez: unknown field "particlez" of TractorSuccess)"},
      {R"("parent": "Yard")", R"("parent": "Later")", R"(/objects/1/parent: no object "Later" before this one)"},
      {R"("name": "Fx")", R"("name": "Bay")", R"(/objects/3/name: the name "Bay" is used twice)"},
      {R"("size": [4, 0.02, 6])", R"("size": [4, 0.02])", R"(/objects/1/size: expected [x, y, z], found an array)"},
      {R"("size": [4, 0.02, 6])", R"("size": [4, "a", 6])", R"(/objects/1/size/1: expected a number, found a string)"},
      {R"("size": [4, 0.02, 6])", R"("size": [4, 0, 6])", R"(/objects/1/size: sizes must be above 0)"},
      {R"("#30c060")", R"("green")", R"(/objects/1/color: expected a colour)"},
      {R"("kind": "box")", R"("kind": "boxx")", R"(/objects/1/kind: unknown kind "boxx")"},
      {R"("pos": [0, 0.01, 20])", R"("pos": [0, 0.01, 20], "scale": 2)", R"(/objects/1/scale: unknown field "scale")"},
      {R"("levels": ["L3", "L5"])", R"("levels": ["L3", "L27"])", R"(/levels/1: "L27" is not a level ID)"},
      {R"("L5": "Carry the forklift.")", R"("L6": "Carry the forklift.")", R"(/briefing/L6: level "L6" is not in /levels)"},
      {R"({"truck": {"pos")", R"({"truk": {"pos")", R"(/markers/L3/truk: unknown marker "truk")"},
      {R"("shape": "sphere")", R"("shape": "cone")", R"(/objects/4/trigger/shape: unknown shape "cone")"},
      {R"("active": false)", R"("active": 0)", R"(/objects/3/active: expected a boolean, found a number)"},
      {R"("rot": [0, 90, 0]}}})", R"("rot": [0, 90, 0]}}}, "extra": 1)", R"(L3.json: /extra: unknown field "extra")"},
      {R"("coins": [[0, 1, 5], [0, 1, 9]])", R"("coins": [[0, 1, 5], [0, 1e9, 9]])", R"(/coins/1/1: number out of range)"},
      {R"("objects": [)", R"("objects": [})", R"(L3.json: not valid JSON)"},
      {R"([[0, 1, 5], [0, 1, 9]])", R"([[0, 1, 5], [0, 1e999, 9]])", R"(L3.json: not valid JSON)"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left from the case before cannot satisfy the
    // check.
    std::string error;
    EXPECT_FALSE(content::parseLevelFile(withEdit(c.from, c.to), "content/levels/L3.json", &error)) << c.to;
    EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nwanted: " << c.error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;  // one line
  }
}

TEST(LevelFile, BuildsObjectsMarkersAndComponents) {
  Engine engine;
  std::string error;
  auto spec = content::parseLevelFile(kGood, "L3.json", &error);
  ASSERT_TRUE(spec) << error;
  engine.build([&] {
    // Stands for an object the scene owns. The file asks for it as "$drivecontrols", and the map
    // given to buildLevel supplies it under that name.
    GameObject* controls = GameObject::create("DriveControls");
    GameObject* holder = GameObject::create("Levels");
    // With the holder at zero, the world positions checked below come from the file's numbers
    // alone.
    holder->transform().setPosition({0, 0, 0});

    // A scene reference the scene does not offer: refused, nothing built.
    EXPECT_FALSE(content::buildLevel(*spec, "Level_L3", &holder->transform(), {}, &error));
    EXPECT_NE(error.find("L3.json: /objects/4/components/0/drivecontrols: the scene has no object \"drivecontrols\""),
              std::string::npos)
        << error;
    // The missing reference belongs to the last object in the list, so this shows that the four
    // before it are not left behind under the holder.
    EXPECT_TRUE(holder->transform().children().empty());

    // The same spec is used again after the refusal, so a failed build must leave it usable.
    auto built = content::buildLevel(*spec, "Level_L3", &holder->transform(), {{"drivecontrols", controls}}, &error);
    ASSERT_TRUE(built) << error;
    GameObject* place = built->objects.at("Place");
    EXPECT_EQ(place->tag(), "TruckPlace");
    // The file gives this trigger a size but no shape, and it becomes a box.
    EXPECT_NE(place->getComponent<BoxCollider>(), nullptr);
    // Place has no position of its own, so it sits at its parent Bay: origin z 0 plus Bay's 20.
    EXPECT_FLOAT_EQ(place->transform().position().z, 20);
    EXPECT_FLOAT_EQ(place->transform().position().x, 10);  // origin applied
    // An inactive object is still built and listed, so that "@Fx" can refer to it.
    EXPECT_FALSE(built->objects.at("Fx")->activeSelf());
    auto* park = built->objects.at("Park")->getComponent<TractorSuccess>();
    ASSERT_NE(park, nullptr);
    // "@Fx" is resolved to the object built from this file, while "$drivecontrols" comes from the
    // map passed in.
    EXPECT_EQ(park->particles, built->objects.at("Fx"));
    EXPECT_EQ(park->drivecontrols, controls);
    EXPECT_EQ(GameObject::findGameObjectsWithTag("coin").size(), 2u);
    // Markers are world positions; L5 has none.
    const auto& l3 = built->levels.at("L3");
    ASSERT_TRUE(l3.marker("truck"));
    EXPECT_FLOAT_EQ(l3.marker("truck")->position.x, 10);
    // The origin applies to markers too: its height of 2 plus the marker's 0 gives 2, and x is 10
    // plus 0.
    EXPECT_FLOAT_EQ(l3.marker("truck")->position.y, 2);
    EXPECT_FLOAT_EQ(l3.marker("truck")->euler.y, 90);
    EXPECT_EQ(l3.briefing, "Drive on.");
    // L5 still needs an entry, because at() throws for a missing key; only its truck marker is
    // absent.
    EXPECT_FALSE(built->levels.at("L5").marker("truck"));
  });
}

TEST(LevelFile, EveryShippedFileLoads) {
  // Counts the files checked, so a directory without level files fails the test instead of passing
  // with nothing loaded.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(content::levelsDir())) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    std::string error;
    // A failed EXPECT lets the loop go on, so one run reports every bad file.
    EXPECT_TRUE(content::loadLevelFile(entry.path().string(), &error)) << error;
  }
  EXPECT_GT(files, 0) << content::levelsDir();
}
