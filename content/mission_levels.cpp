/*
 * Turns a list of level ids into built level objects. Several ids may play in one file, which is
 * built once and reused, while roots and entries get one element per id in the order given, so
 * equal indices belong together. A file that is missing or refused gets an empty level and loading
 * goes on; `error` keeps the first fault only.
 */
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
    bool usable = exists;
    if (it == built.end()) {
      std::optional<BuiltLevel> b;
      // A missing file is not reported; a fault is recorded only for one that exists but fails to
      // load or build.
      if (exists) {
        std::string fault;
        if (auto spec = loadLevelFile(path, &fault)) b = buildLevel(*spec, "Level_" + file, parent, refs, &fault, base);
        if (!b && error && error->empty()) *error = fault;
      }
      if (!b) {
        // Not made yet, or refused: an empty yard, so the set-up still has its level object.
        usable = false;
        LevelSpec empty;
        empty.file = path;
        // Inserts a default entry for this id, so the lookup below finds it.
        empty.levels[id];
        b = buildLevel(empty, "Level_" + file, parent, refs, nullptr, base);
      }
      b->root->setActive(false);
      set.objects[file] = b->objects;
      it = built.emplace(file, std::move(*b)).first;
    }
    LevelEntry entry;
    if (auto e = it->second.levels.find(id); e != it->second.levels.end()) {
      entry = e->second;
    } else if (usable && error && error->empty()) {
      *error = path + ": /levels: level \"" + id + "\" plays in this file but is not listed";
    }
    // Ids that share a file get the same root again, so roots may hold duplicates.
    set.roots.push_back(it->second.root);
    set.entries.push_back(std::move(entry));
  }
  return set;
}

Transform* markerObject(const std::string& name, Transform* parent, const LevelMarker& m) {
  GameObject* o = GameObject::create(name, parent);
  // World pose, set after parenting, so the parent's own pose does not shift the marker.
  o->transform().setPosition(m.position);
  o->transform().setEulerAngles(m.euler);
  return &o->transform();
}

}  // namespace content
