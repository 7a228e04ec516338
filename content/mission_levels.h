#pragma once
// Loads the level objects of one mission group from content/levels/: each
// level ID takes the file its group names for it (levels that share a yard
// share a file, which is built once). A file that does not exist yet gives
// an empty level object, so the level's set-up still finds one.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/level_file.h"

namespace yw {
class GameObject;
class Transform;
}  // namespace yw

namespace content {

struct LevelSet {
  std::vector<yw::GameObject*> roots;  // by position in the ID list, all hidden
  std::vector<LevelEntry> entries;     // briefings and world markers, by position
  // The objects of each file by name, by file (without ".json").
  std::map<std::string, std::map<std::string, yw::GameObject*, std::less<>>, std::less<>> objects;
};

// `fileOf` names the file (without ".json") of a level ID. A file with a
// fault gives an empty level object too, so one bad file costs only its own
// levels; the first fault goes to `error` ("FILE: /pointer: message").
std::optional<LevelSet> loadLevelSet(const std::vector<std::string>& ids,
                                     const std::function<std::string(const std::string&)>& fileOf,
                                     yw::Transform* parent, const SceneRefs& refs, const yw::Vec3& base,
                                     std::string* error);

// An empty transform named `name` under `parent` at the marker's world pose.
yw::Transform* markerObject(const std::string& name, yw::Transform* parent, const LevelMarker& m);

}  // namespace content
