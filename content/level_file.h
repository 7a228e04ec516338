#pragma once
// Level files: one JSON file per level object in content/levels/. A file
// describes the objects of one level object (props, triggers, guidance
// objects, loads), the coins on its lanes, and per level ID that uses it the
// briefing, the start markers and the autopilot's route (several level IDs may
// share one file). Format: docs/levels/format.md.
//
// Loading is in two steps so that a bad file is refused before anything is
// built: parseLevelFile checks the whole document (names, types, tags,
// component names and fields, references between objects) and reports the
// first fault as "FILE: /json/pointer: what is wrong"; buildLevel then makes
// the objects. References to objects of the scene ("$name") are checked when
// building, against the names the scene offers.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/material.h"

namespace yw {
class GameObject;
class Transform;
}  // namespace yw

namespace content {

struct LevelMarker {
  yw::Vec3 position{0, 0, 0};  // world, once built
  yw::Vec3 euler{0, 0, 0};
};

// What one level ID takes from its file.
struct LevelEntry {
  std::string briefing;
  // Start poses by role (knownMarkerRoles): "truck" the truck or tractor,
  // "lifter" the forklift, "excavator", "dumptruck", "lowloader".
  std::map<std::string, LevelMarker, std::less<>> markers;

  const LevelMarker* marker(std::string_view role) const {
    auto it = markers.find(role);
    return it == markers.end() ? nullptr : &it->second;
  }
};

struct ComponentSpec {
  std::string type;
  std::string path;  // JSON pointer of the component, for messages
  std::map<std::string, std::string, std::less<>> refs;  // field -> "@object" or "$scene object"
};

struct ObjectSpec {
  std::string path;  // JSON pointer, for messages
  std::string name;
  std::string parent;  // empty: the level object
  std::string kind = "empty";
  yw::Vec3 position{0, 0, 0};
  yw::Vec3 euler{0, 0, 0};
  yw::Vec3 size{1, 1, 1};
  bool sizeGiven = false;
  std::optional<yw::Color> color;
  std::optional<bool> solid;
  int count = 0;      // props: lanes, items in a row, floors (0: the kind's default)
  float spacing = 0;  // props: row pitch, panel length (0: the kind's default)
  std::string style;  // props: a variant (pile material, arrow shape)
  unsigned seed = 0;  // props: shape variation
  bool active = true;
  std::string tag;
  std::string text;  // signs
  struct Trigger {
    std::string shape = "box";  // box or sphere
    yw::Vec3 center{0, 0, 0};
    yw::Vec3 size{1, 1, 1};
    float radius = 0.5f;
  };
  std::optional<Trigger> trigger;
  std::vector<ComponentSpec> components;
};

struct LevelSpec {
  std::string file;  // as given to parseLevelFile, for messages
  yw::Vec3 origin{0, 0, 0};
  std::map<std::string, LevelEntry, std::less<>> levels;  // by level ID ("L3", "A0", "M5")
  std::vector<ObjectSpec> objects;
  std::vector<yw::Vec3> coins;  // level-local positions
};

// Scene objects a level file may name with "$name" (the driving controls, the
// parking picture): name -> object.
using SceneRefs = std::map<std::string, yw::GameObject*, std::less<>>;

// Parses and checks `text` (the contents of `file`). On a fault returns
// nothing and sets `error` to "FILE: /pointer: message".
std::optional<LevelSpec> parseLevelFile(std::string_view text, const std::string& file, std::string* error);
// Reads and parses a file.
std::optional<LevelSpec> loadLevelFile(const std::string& file, std::string* error);

struct BuiltLevel {
  yw::GameObject* root = nullptr;  // the level object, active; the caller decides
  std::map<std::string, LevelEntry, std::less<>> levels;  // markers in world coordinates
  std::map<std::string, yw::GameObject*, std::less<>> objects;  // by name
};

// Builds `spec` as one object named `rootName` under `parent` (which must not
// be turned or scaled), at `base` + the file's origin. Markers come back in
// world coordinates. Fails on a "$" reference the scene does not offer, or
// on prop parameters the props library refuses (error as above; what was
// built is destroyed at the end of the frame).
std::optional<BuiltLevel> buildLevel(const LevelSpec& spec, const std::string& rootName, yw::Transform* parent,
                                     const SceneRefs& refs, std::string* error, const yw::Vec3& base = {0, 0, 0});

// The tags level objects may carry: those the game reads.
const std::vector<std::string_view>& knownLevelTags();
// Roles a level's start markers may have.
const std::vector<std::string_view>& knownMarkerRoles();
// Component types a level file may put on its objects.
const std::vector<std::string_view>& knownLevelComponents();

// The game's content folder (levels/, scripts/, fonts/): $YARDWORKS_CONTENT
// when that is set, else the first that holds levels/ of: content/ next to the
// executable, share/yardworks beside the executable's bin/ (an installed game),
// the source tree's content/, the install prefix's share/yardworks.
std::string contentDir();
// contentDir() + "/levels".
std::string levelsDir();
// levelsDir() + "/" + id + ".json".
std::string levelFilePath(std::string_view fileId);

}  // namespace content
