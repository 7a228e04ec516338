#include "content/mission_levels.h"

#include <fstream>
#include <map>

#include "engine/scene/game_object.h"

using namespace yw;

namespace content {

std::optional<LevelSet> loadLevelSet(const std::vector<std::string>& ids,
                                     const std::function<std::string(const std::string&)>& fileOf, Transform* parent,
                                     const SceneRefs& refs, const Vec3& base, std::string* error) {
  LevelSet set;
  std::map<std::string, BuiltLevel> built;
  for (const std::string& id : ids) {
    const std::string file = fileOf(id);
    const std::string path = levelFilePath(file);
    const bool exists = std::ifstream(path).good();
    auto it = built.find(file);
    if (it == built.end()) {
      std::optional<BuiltLevel> b;
      if (exists) {
        if (auto spec = loadLevelFile(path, error)) b = buildLevel(*spec, "Level_" + file, parent, refs, error, base);
      } else {
        LevelSpec empty;
        empty.file = path;
        empty.levels[id];
        b = buildLevel(empty, "Level_" + file, parent, refs, error, base);
      }
      if (!b) return std::nullopt;
      b->root->setActive(false);
      set.objects[file] = b->objects;
      it = built.emplace(file, std::move(*b)).first;
    }
    LevelEntry entry;
    if (auto e = it->second.levels.find(id); e != it->second.levels.end()) {
      entry = e->second;
    } else if (exists) {
      if (error) *error = path + ": /levels: level \"" + id + "\" plays in this file but is not listed";
      return std::nullopt;
    }
    set.roots.push_back(it->second.root);
    set.entries.push_back(std::move(entry));
  }
  return set;
}

Transform* markerObject(const std::string& name, Transform* parent, const LevelMarker& m) {
  GameObject* o = GameObject::create(name, parent);
  o->transform().setPosition(m.position);
  o->transform().setEulerAngles(m.euler);
  return &o->transform();
}

}  // namespace content
