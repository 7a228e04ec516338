/*
 * Builds, copies, finds, moves and switches game objects on and off, leaving memory to the scene
 * that adopted them and callbacks to the Engine. A change first updates the object's own links and
 * flags; then, unless a build is running, cascade passes any change of effective activity to the
 * components below. During a build those calls are held back, and the engine's wake pass makes
 * them once the hierarchy is complete. Destruction is only queued here.
 */
#include "engine/scene/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene.h"

namespace yw {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), transform_(*this), scene_(scene) {}

GameObject::~GameObject() { life_->alive = false; }

// The scene owns the object and the returned pointer does not. A parent decides the scene; without
// one the object becomes a root of the active scene.
GameObject* GameObject::create(std::string name, Transform* parent) {
  Engine& e = Engine::current();
  Scene* s = parent ? parent->gameObject().scene() : &e.activeScene();
  GameObject* o = s->adopt(std::make_unique<GameObject>(std::move(name), s));
  e.tagChanged(o, "", o->tag_);
  if (parent) {
    o->transform_.parent_ = parent;
    parent->children_.push_back(&o->transform_);
  } else {
    s->addRoot(o);
  }
  return o;
}

// Copies the subtree inside a build, so no component of the copy runs before all of it exists.
// Called within another build, it returns before onCreate has run on the copy.
GameObject* GameObject::instantiate(const GameObject& original, Transform* parent) {
  Engine& e = Engine::current();
  GameObject* copy = nullptr;
  // Build the whole copy first, then create/enable it in hierarchy order.
  e.build([&] {
    std::function<GameObject*(const GameObject&, Transform*)> clone = [&](const GameObject& src, Transform* p) {
      GameObject* o = create(src.name_, p);
      o->setTag(src.tag_);
      o->layer = src.layer;
      // Written directly, since setActive would have nothing to deliver during a build.
      o->activeSelf_ = src.activeSelf_;
      o->transform_.localPosition_ = src.transform_.localPosition_;
      o->transform_.localRotation_ = src.transform_.localRotation_;
      o->transform_.localScale_ = src.transform_.localScale_;
      for (size_t i = 0; i < src.components_.size(); ++i) {
        if (src.components_[i]->pendingDestroy_) continue;
        auto fn = src.cloners_[i];
        if (!fn) {
          log::error("instantiate: a component of " + src.name_ + " cannot be copied; left out");
          continue;
        }
        // Pushed only for components that are really copied, together with attach, so that
        // cloners_ and components_ keep matching indices and the copy can itself be copied.
        o->cloners_.push_back(fn);
        o->attach(fn(*src.components_[i]));
      }
      for (Transform* ch : src.transform_.children_) clone(ch->gameObject(), &o->transform_);
      return o;
    };
    copy = clone(original, parent);
  });
  return copy;
}

// Null and repeated calls are ignored, which keeps an object from being queued twice. The object
// lives on until the end-of-frame flush.
void GameObject::destroy(GameObject* obj) {
  if (obj && !obj->pendingDestroy_) Engine::current().queueDestroy(obj);
}

void GameObject::destroy(Component* c) {
  if (c && !c->pendingDestroy_) Engine::current().queueDestroy(c);
}

// Moves the whole tree, even when given a child, because a hierarchy has to stay within one scene.
// A tree already there is left alone.
void GameObject::dontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  Engine& e = Engine::current();
  GameObject* root = &obj->transform_.root()->gameObject();
  if (root->scene_ == &e.persistentScene()) return;
  Scene* from = root->scene_;
  from->removeRoot(root);
  // Ownership passes object by object from one scene to the other; scene_ is updated only
  // afterwards, for all of them at once.
  for (GameObject* o : root->subtree()) e.persistentScene().adopt(from->release(o));
  root->setSceneRecursive(&e.persistentScene());
  e.persistentScene().addRoot(root);
}

void GameObject::setSceneRecursive(Scene* s) {
  scene_ = s;
  for (Transform* ch : transform_.children_) ch->gameObject().setSceneRecursive(s);
}

// Breadth first, so each object comes after its ancestors, which flushDestroys relies on when it
// frees in reverse.
std::vector<GameObject*> GameObject::subtree() {
  std::vector<GameObject*> out{this};
  // Indexed because out grows while it is being read.
  for (size_t i = 0; i < out.size(); ++i)
    for (Transform* ch : out[i]->transform_.children_) out.push_back(&ch->gameObject());
  return out;
}

std::vector<GameObject*> GameObject::allObjects() { return Engine::current().allObjects(); }

// A plain name matches an object at any depth; a path starts at a root, so "A/B/C" looks for root
// A and then "B/C" below it. The active scene is searched first, and inactive objects are not
// returned.
GameObject* GameObject::find(std::string_view nameOrPath) {
  Engine& e = Engine::current();
  const size_t slash = nameOrPath.find('/');
  for (Scene* s : {&e.activeScene(), &e.persistentScene()}) {
    if (slash != std::string_view::npos) {
      const std::string_view first = nameOrPath.substr(0, slash);
      for (GameObject* r : s->roots())
        if (r->name_ == first && r->activeInHierarchy())
          if (Transform* t = r->transform_.find(nameOrPath.substr(slash + 1)))
            if (t->gameObject().activeInHierarchy()) return &t->gameObject();
      continue;
    }
    for (auto& o : s->objects_)
      if (o->name_ == nameOrPath && !o->pendingDestroy_ && o->activeInHierarchy()) return o.get();
  }
  return nullptr;
}

// The default tag is not indexed, so asking for it finds nothing.
GameObject* GameObject::findWithTag(std::string_view tag) {
  if (const auto* v = Engine::current().tagged(tag))
    for (GameObject* o : *v)
      if (!o->pendingDestroy_ && o->activeInHierarchy()) return o;
  return nullptr;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  if (const auto* v = Engine::current().tagged(tag))
    for (GameObject* o : *v)
      if (!o->pendingDestroy_ && o->activeInHierarchy()) out.push_back(o);
  return out;
}

void GameObject::setTag(std::string tag) {
  if (tag == tag_) return;
  // The old value is kept because the index must be told which list to leave.
  std::string old = std::move(tag_);
  tag_ = std::move(tag);
  Engine::current().tagChanged(this, old, tag_);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent_)
    if (!t->owner_->activeSelf_) return false;
  return true;
}

namespace {
// Delivers the life-cycle calls for a change of active-in-hierarchy, parents first.
void cascade(GameObject& o, bool nowActive, Engine& e, bool isRoot = true) {
  if (!isRoot && !o.activeSelf()) return;  // its subtree was and stays inactive
  // The size is read again each turn, as a callback may attach another component to this object.
  for (size_t i = 0; i < o.components().size(); ++i) {
    Component* c = o.components()[i].get();
    // For an object that becomes active for the first time, this is also where onCreate happens.
    if (nowActive) e.componentAttached(c);
    else if (c->isActiveAndEnabled()) e.componentLeftLive(c);
  }
  // Children may be added or removed by callbacks; walk a snapshot.
  std::vector<Transform*> kids = o.transform().children();
  for (Transform* ch : kids) cascade(ch->gameObject(), nowActive, e, false);
}
}  // namespace

// The object's own flag always changes, but callbacks follow only if every ancestor is active;
// otherwise nothing changes in effect until the ancestor is switched on.
void GameObject::setActive(bool on) {
  if (activeSelf_ == on) return;
  const bool parentActive = !transform_.parent_ || transform_.parent_->owner_->activeInHierarchy();
  activeSelf_ = on;
  Engine& e = Engine::current();
  if (!parentActive || e.building()) return;
  cascade(*this, on, e);
}

// On an inactive object, or during a build, the component is only stored, and onCreate waits for
// activation or the wake pass.
void GameObject::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  Engine& e = Engine::current();
  if (!e.building() && activeInHierarchy()) e.componentAttached(raw);
}

// Expects transform_.parent_ to hold the new parent already. An object that loses its parent
// becomes a root of the scene it was in.
void GameObject::onParentChanged() {
  if (!transform_.parent_) {
    scene_->addRoot(this);
  } else {
    scene_->removeRoot(this);
    Scene* ps = transform_.parent_->owner_->scene_;
    if (ps != scene_) {
      // Moving across scenes (into or out of the persistent scene).
      for (GameObject* o : subtree()) ps->adopt(scene_->release(o));
      // Must follow the transfer above, which still needs scene_ to name the old owner.
      setSceneRecursive(ps);
    }
  }
}

// The caller passes the activity from before the move, which can no longer be worked out here.
// Moving from an active parent to an inactive one switches the live components off; between two
// active parents no callback is made.
void GameObject::afterReparent(bool wasActive) {
  Engine& e = Engine::current();
  if (e.building()) return;
  const bool nowActive = activeInHierarchy();
  if (nowActive != wasActive) {
    cascade(*this, nowActive, e);
  }
}

}  // namespace yw
