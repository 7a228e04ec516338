#pragma once
// A scene owns its objects. Loading replaces the active scene whole; objects
// marked to survive loads live in the engine's persistent scene.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/game_object.h"

namespace yw {

class GameObject;

class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }  // -1 for sandboxes and the persistent scene
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* adopt(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> release(GameObject* obj);
  void addRoot(GameObject* o);
  void removeRoot(GameObject* o);

  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
};

}  // namespace yw
