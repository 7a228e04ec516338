#pragma once
// Scene objects: a name, a tag, an active flag, a transform and components.
// Objects are owned by their scene; pointers stay valid until the end of the
// frame in which the object is destroyed. Use weak() to outlive that.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

namespace yw {

class Scene;

namespace detail {
enum HookBits : unsigned { kFixed = 1, kUpdate = 2, kLate = 4, kGui = 8 };
template <class T>
constexpr unsigned hookMask() {
  unsigned m = 0;
  if constexpr (!std::is_same_v<decltype(&T::onFixedStep), void (Component::*)()>) m |= kFixed;
  if constexpr (!std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>) m |= kUpdate;
  if constexpr (!std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>) m |= kLate;
  if constexpr (!std::is_same_v<decltype(&T::onGui), void (Component::*)()>) m |= kGui;
  return m;
}
}  // namespace detail

class GameObject {
 public:
  GameObject(std::string name, Scene* scene);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  // Creates an object in the active scene (or under `parent`, in its scene).
  static GameObject* create(std::string name, Transform* parent = nullptr);
  // Copies the object with its children and components (components must be
  // copyable); the copy is placed under `parent` or at the root, same local pose.
  static GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);
  // Deferred to the end of the frame.
  static void destroy(GameObject* obj);
  static void destroy(Component* c);
  // The object and its hierarchy survive scene loads.
  static void dontDestroyOnLoad(GameObject* obj);

  // Scene queries. find: first active object with the name (or a "/" path from a
  // root). Tag queries use the tag index and never scan the scene; the default
  // tag "Untagged" is not indexed (finds nothing).
  static GameObject* find(std::string_view nameOrPath);
  static GameObject* findWithTag(std::string_view tag);
  static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
  template <class T>
  static T* findObjectOfType(bool includeInactive = false);

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer = 0;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void setActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  bool destroyed() const { return pendingDestroy_; }
  WeakRef<GameObject> weak() { return {this, life_}; }

  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    raw->hooks_ = detail::hookMask<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
      cloners_.push_back([](const Component& src) -> std::unique_ptr<Component> {
        auto copy = std::make_unique<T>(static_cast<const T&>(src));
        copy->hooks_ = detail::hookMask<T>();
        return copy;
      });
    } else {
      cloners_.push_back(nullptr);
    }
    attach(std::move(c));
    return raw;
  }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    return out;
  }
  // Depth first, this object first.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (Transform* ch : transform_.children())
      if (T* t = ch->gameObject().getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
    std::vector<T*> out;
    collectInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* getComponentInParent() {
    for (Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject().getComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // This object and all its descendants, parents first.
  std::vector<GameObject*> subtree();

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  template <class T>
  void collectInChildren(std::vector<T*>& out, bool includeInactive) {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->pendingDestroy_) out.push_back(t);
    for (Transform* ch : transform_.children())
      ch->gameObject().collectInChildren(out, includeInactive);
  }
  void attach(std::unique_ptr<Component> c);
  void onParentChanged();
  void afterReparent(bool wasActive);
  void setSceneRecursive(Scene* s);
  static std::vector<GameObject*> allObjects();

  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool pendingDestroy_ = false;
  Transform transform_;
  Scene* scene_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<Component> (*)(const Component&)> cloners_;
  std::shared_ptr<Liveness> life_ = std::make_shared<Liveness>();
};

template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
  for (GameObject* o : allObjects()) {
    if (!includeInactive && !o->activeInHierarchy()) continue;
    for (auto& c : o->components_) {
      if (c->pendingDestroy_) continue;
      if (!includeInactive && !c->enabled()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
  }
  return nullptr;
}

}  // namespace yw
