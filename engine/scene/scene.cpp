/*
 * Keeps a scene's owning list of objects apart from its list of roots; adopt and release leave the
 * roots untouched.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/scene/game_object.h"

namespace yw {

Scene::~Scene() = default;

GameObject* Scene::adopt(std::unique_ptr<GameObject> obj) {
  GameObject* raw = obj.get();
  raw->scene_ = this;
  objects_.push_back(std::move(obj));
  return raw;
}

std::unique_ptr<GameObject> Scene::release(GameObject* obj) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [obj](auto& p) { return p.get() == obj; });
  // Null when this scene doesn't own obj. Otherwise the caller becomes the owner, and scene_ keeps
  // its old value.
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> out = std::move(*it);
  objects_.erase(it);
  return out;
}

void Scene::addRoot(GameObject* o) {
  if (std::find(roots_.begin(), roots_.end(), o) == roots_.end()) roots_.push_back(o);
}

void Scene::removeRoot(GameObject* o) { std::erase(roots_, o); }

}  // namespace yw
