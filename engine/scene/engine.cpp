/*
 * Drives the game loop: each call to frame() advances the clocks, applies a requested scene load,
 * then runs component callbacks, routines and delayed calls in a fixed order and ends by freeing
 * what was queued for destruction. Components enter the frame through componentAttached, which
 * creates them and puts them in per-phase lists, and leave through componentLeftLive, which also
 * drops their routines and delayed calls. Callbacks may add, stop or destroy things while a loop
 * runs, so removal is mostly two-step: mark or null the entry first, compact once the loop has
 * ended. Objects stay allocated until flushDestroys or a scene teardown.
 */
#include "engine/scene/engine.h"

#include <algorithm>
#include <chrono>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace yw {
namespace {
Engine* g_current = nullptr;
// Indices into lists_ and listSlot_. The bits table in componentBecameLive must name the hook
// masks in this same order, or components would get another phase's callback.
constexpr int kFixed = 0, kUpdate = 1, kLate = 2, kGui = 3;
using Clock = std::chrono::steady_clock;
float msSince(Clock::time_point t) { return std::chrono::duration<float, std::milli>(Clock::now() - t).count(); }
}  // namespace

// Both scenes exist from the start, so active_ and persistent_ can be dereferenced before any
// load. Objects in the second one survive applySceneLoad, which replaces only active_.
Engine::Engine() {
  if (g_current) log::error("a second Engine was created while one exists; the newest becomes current");
  g_current = this;
  active_ = std::make_unique<Scene>("Untitled", -1);
  persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
}

// Subsystems hear of each scene while its objects still exist, then the objects get their
// callbacks. Coroutine frames left over are destroyed by hand, because a handle does not free its
// frame when the vector is cleared.
Engine::~Engine() {
  inFrame_ = true;
  for (auto& s : subsystems_) s->sceneUnloading(*active_);
  destroySceneObjects(*active_);
  for (auto& s : subsystems_) s->sceneUnloading(*persistent_);
  destroySceneObjects(*persistent_);
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  subsystems_.clear();
  active_.reset();
  persistent_.reset();
  // An older engine that dies after a newer one took over must not clear the newer one's pointer.
  if (g_current == this) g_current = nullptr;
}

Engine& Engine::current() { return *g_current; }
bool Engine::exists() { return g_current != nullptr; }

// The returned pointer stays valid through later sorting, since only the unique_ptrs move. Do not
// call this from a subsystem hook: the frame iterates subsystems_ directly, and push_back can
// reallocate it.
Subsystem* Engine::addSubsystem(std::unique_ptr<Subsystem> s) {
  Subsystem* raw = s.get();
  subsystems_.push_back(std::move(s));
  sortSubsystems();
  return raw;
}

void Engine::sortSubsystems() {
  // Stable, so subsystems of equal order keep the order in which they were added.
  std::stable_sort(subsystems_.begin(), subsystems_.end(),
                   [](auto& a, auto& b) { return a->order() < b->order(); });
}

// ---- scenes ---------------------------------------------------------------

void Engine::setBuildScene(int index, std::string name, SceneBuilder builder) {
  if (index < 0) return;
  // Growing the list leaves empty names in the gaps, and loading by index treats an empty name as
  // not in the list. Registering index 3 first gives four entries, of which 0 to 2 are empty.
  if (size_t(index) >= buildNames_.size()) buildNames_.resize(size_t(index) + 1);
  buildNames_[size_t(index)] = name;
  scenes_[name] = {index, std::move(builder)};
}

// Index -1 and no entry in buildNames_, so such a scene can be loaded by name only, and sceneIndex
// gives the same -1 for it as for an unknown name.
void Engine::addSandboxScene(std::string name, SceneBuilder builder) { scenes_[name] = {-1, std::move(builder)}; }

bool Engine::hasScene(const std::string& name) const { return scenes_.count(name) > 0; }

int Engine::sceneIndex(const std::string& name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? -1 : it->second.first;
}

// Only records the request; frame() applies it in step 1. There is a single slot, so a second
// request made before then replaces the first.
bool Engine::requestLoad(const std::string& name, std::shared_ptr<AsyncLoad> async) {
  if (!hasScene(name)) {
    log::error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    return false;
  }
  pendingLoad_ = std::make_unique<PendingLoad>(PendingLoad{name, std::move(async), 0});
  // An asynchronous load counts down two frames: progress reads 0.5 after the first and 0.9 on the
  // second, where the scene is applied if allowActivation is set. A plain load keeps 0 and is
  // applied on the next frame.
  if (pendingLoad_->async) pendingLoad_->framesLeft = 2;
  return true;
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || size_t(buildIndex) >= buildNames_.size() || buildNames_[size_t(buildIndex)].empty()) {
    log::error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build list");
    return;
  }
  requestLoad(buildNames_[size_t(buildIndex)], nullptr);
}

void Engine::loadScene(const std::string& name) { requestLoad(name, nullptr); }

// Returns null instead of a handle when the index is out of range or empty, so callers must test
// the result.
std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(int buildIndex) {
  auto op = std::make_shared<AsyncLoad>();
  if (buildIndex < 0 || size_t(buildIndex) >= buildNames_.size() || buildNames_[size_t(buildIndex)].empty()) {
    log::error("Scene with build index " + std::to_string(buildIndex) +
               " couldn't be loaded because it is not in the build list");
    return nullptr;
  }
  return requestLoad(buildNames_[size_t(buildIndex)], op) ? op : nullptr;
}

std::shared_ptr<AsyncLoad> Engine::loadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncLoad>();
  return requestLoad(name, op) ? op : nullptr;
}

// Bypasses pendingLoad_: a request already waiting there stays and is still applied by a later
// frame.
void Engine::loadSceneNow(const std::string& name) {
  if (!hasScene(name)) {
    log::error("Scene '" + name + "' couldn't be loaded because it is not in the build list");
    return;
  }
  applySceneLoad(name);
}

void Engine::destroySceneObjects(Scene& s) {
  // Disable everything first, then destroy, so onDestroy sees a quiet scene.
  std::vector<GameObject*> roots = s.roots();
  for (GameObject* r : roots)
    if (r->activeSelf()) {
      // With the root's flag off, activeInHierarchy is false for the whole tree, so nothing that
      // onDisable touches can go live again through componentAttached. The flag is put back before
      // the destroy pass.
      r->activeSelf_ = false;
      std::function<void(GameObject&)> off = [&](GameObject& o) {
        for (auto& c : o.components_)
          if (c->live_) componentLeftLive(c.get());
        for (Transform* ch : o.transform_.children_)
          if (ch->gameObject().activeSelf_) off(ch->gameObject());
      };
      off(*r);
      r->activeSelf_ = true;
    }
  for (GameObject* r : roots) destroyObjectNow(r);
  // destroyObjectNow only notifies and unregisters; the memory goes here, after every root has
  // been handled, so an onDestroy can still reach objects of other trees.
  s.objects_.clear();
  s.roots_.clear();
}

// The old scene's objects are gone before the builder runs, so old and new objects of the active
// scene never coexist. By the time onSceneLoaded fires, an outermost build has run onCreate and
// onEnable; onStart waits for runStarts.
void Engine::applySceneLoad(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) return;
  for (auto& s : subsystems_) s->sceneUnloading(*active_);
  destroySceneObjects(*active_);
  active_ = std::make_unique<Scene>(name, it->second.first);
  SceneBuilder builder = it->second.second;  // a builder may register scenes
  build([&] {
    if (builder) builder(*active_);
  });
  if (onSceneLoaded) onSceneLoaded(*active_);
}

// Calls may nest, and only the outermost one wakes objects, so a builder that instantiates copies
// sees no callbacks until the full hierarchy stands. The wake pass walks everything in both
// scenes, which is harmless for older objects because created_ and live_ make componentAttached
// skip what is done.
void Engine::build(const std::function<void()>& fn) {
  ++buildDepth_;
  fn();
  --buildDepth_;
  if (buildDepth_ > 0) return;
  // Everything not yet created in the active and persistent scenes, parents first.
  for (Scene* s : {persistent_.get(), active_.get()}) {
    // A copy, because onCreate and onEnable may add or remove roots.
    std::vector<GameObject*> roots = s->roots();
    for (GameObject* r : roots) awakeHierarchy(r);
  }
}

void Engine::awakeHierarchy(GameObject* o) {
  // An inactive object keeps its entire subtree uncreated; onCreate comes later, when
  // setActive(true) cascades down.
  if (!o->activeSelf_ || o->pendingDestroy_) return;
  // Indexed with the size read again each turn, since onCreate may attach more components to this
  // object.
  for (size_t i = 0; i < o->components_.size(); ++i) componentAttached(o->components_[i].get());
  std::vector<Transform*> kids = o->transform_.children_;
  for (Transform* ch : kids) awakeHierarchy(&ch->gameObject());
}

// ---- components -----------------------------------------------------------

void Engine::componentAttached(Component* c) {
  if (c->pendingDestroy_) return;
  if (!c->created_) {
    c->created_ = true;
    c->onCreate();
  }
  // Tested after onCreate on purpose, as that call may have disabled the component, deactivated
  // its object or queued it for destruction.
  if (c->enabled_ && !c->live_ && c->owner_->activeInHierarchy() && !c->pendingDestroy_) {
    // Flag and list entries are set before onEnable, so a component that disables itself inside
    // onEnable can be taken out by componentLeftLive in the normal way.
    c->live_ = true;
    componentBecameLive(c);
    c->onEnable();
  }
}

// Adds the component to one list per hook it has. A slot of -1 means not listed, which prevents
// double entries.
void Engine::componentBecameLive(Component* c) {
  static constexpr unsigned bits[4] = {detail::kFixed, detail::kUpdate, detail::kLate, detail::kGui};
  for (int l = 0; l < 4; ++l)
    if ((c->hooks_ & bits[l]) && c->listSlot_[l] < 0) {
      c->listSlot_[l] = int(lists_[l].size());
      lists_[l].push_back(c);
    }
  // Re-enabling a component that has started does not queue a second onStart.
  if (!c->started_) pendingStart_.push_back(c);
}

// Undoes componentBecameLive and ends the component's scheduled work for good: routines and
// delayed calls do not come back when it is enabled again. The bookkeeping is finished before
// onDisable runs.
void Engine::componentLeftLive(Component* c) {
  c->live_ = false;
  for (int l = 0; l < 4; ++l)
    if (c->listSlot_[l] >= 0) {
      // Leaves a hole instead of erasing, because runList may be walking this list and the other
      // components' listSlot_ values must stay correct.
      lists_[l][size_t(c->listSlot_[l])] = nullptr;
      c->listSlot_[l] = -1;
    }
  std::erase(pendingStart_, c);
  stopRoutines(c);
  cancelInvoke(c, nullptr);
  c->onDisable();
}

// Also covers components that are not live, so no routine or pending call keeps a pointer to an
// owner about to be freed.
void Engine::componentDestroyed(Component* c) {
  if (c->live_) componentLeftLive(c);
  std::erase(pendingStart_, c);
  stopRoutines(c);
  cancelInvoke(c, nullptr);
  for (auto& d : delayed_)
    if (d.owner == c) d.cancelled = true;
}

void Engine::runStarts() {
  // onStart may enable more components; they start in the same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c || c->started_ || !c->live_) continue;
    // Set before the call, so a component that turns itself off and on inside onStart is not
    // queued to start again.
    c->started_ = true;
    c->onStart();
  }
  std::erase_if(pendingStart_, [](Component* c) { return c->started_; });
}

void Engine::runList(int l) {
  auto& list = lists_[l];
  const size_t n = list.size();  // components added during the pass wait for the next
  // Counts nested passes; holes are compacted only when the outermost pass ends, since moving
  // entries earlier would upset an index loop still in progress.
  ++listIterating_;
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // A component that went live after this frame's runStarts is passed over, so onStart comes
    // before its first callback from these lists.
    if (!c || !c->started_) continue;
    switch (l) {
      case kFixed: c->onFixedStep(); break;
      case kUpdate: c->onUpdate(); break;
      case kLate: c->onLateUpdate(); break;
      default: c->onGui(); break;
    }
  }
  --listIterating_;
  if (listIterating_ == 0) {
    // Compact holes left by components that went away.
    size_t w = 0;
    // Slides the survivors down and updates their slots. For [A, null, B], B moves from slot 2 to
    // slot 1 and the list shrinks to two.
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i]) {
        list[i]->listSlot_[l] = int(w);
        list[w++] = list[i];
      }
    list.resize(w);
  }
}

// ---- destroy --------------------------------------------------------------

void Engine::queueDestroy(GameObject* o) {
  o->pendingDestroy_ = true;
  destroyObjects_.push_back(o);
}

void Engine::queueDestroy(Component* c) {
  c->pendingDestroy_ = true;
  destroyComponents_.push_back(c);
}

// Notifies and unregisters a subtree without freeing it; the caller releases the memory
// afterwards.
void Engine::destroyObjectNow(GameObject* o) {
  // Children first, as they were built last.
  std::vector<Transform*> kids = o->transform_.children_;
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) destroyObjectNow(&(*it)->gameObject());
  for (auto& c : o->components_) {
    if (c->live_) componentLeftLive(c.get());
    componentDestroyed(c.get());
    // A component whose object was never active has had no onCreate, so it gets no onDestroy
    // either.
    if (c->created_) c->onDestroy();
    c->life_->alive = false;
  }
  // An empty new tag means removal from the tag index, which would otherwise keep a dangling
  // pointer.
  tagChanged(o, o->tag_, "");
  o->life_->alive = false;
}

void Engine::flushDestroys() {
  // Destroying may queue more destroys (onDestroy handlers); loop until quiet.
  while (!destroyComponents_.empty() || !destroyObjects_.empty()) {
    std::vector<Component*> comps;
    // Swapped out so that handlers queue into a fresh vector, which the outer loop picks up on its
    // next turn.
    comps.swap(destroyComponents_);
    for (Component* c : comps) {
      GameObject* o = c->owner_;
      if (o->pendingDestroy_) continue;  // goes with its object
      if (c->live_) componentLeftLive(c);
      componentDestroyed(c);
      if (c->created_) c->onDestroy();
      auto& v = o->components_;
      for (size_t i = 0; i < v.size(); ++i)
        if (v[i].get() == c) {
          v.erase(v.begin() + long(i));
          // cloners_ runs parallel to components_; both must lose the same index, or instantiate
          // would copy a component with another one's function.
          o->cloners_.erase(o->cloners_.begin() + long(i));
          break;
        }
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyObjects_);
    // A descendant of an object destroyed here goes with its ancestor.
    std::vector<GameObject*> tops;
    for (GameObject* o : objs) {
      // If a parent and its child are both in this batch, only the parent reaches tops. Handling
      // the child too would notify and free it twice.
      bool covered = false;
      for (Transform* t = o->transform_.parent_; t; t = t->parent_)
        if (t->owner_->pendingDestroy_ && std::find(objs.begin(), objs.end(), t->owner_) != objs.end()) covered = true;
      if (!covered && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
    }
    for (GameObject* o : tops) {
      destroyObjectNow(o);
      Scene* s = o->scene_;
      // Gathered after the callbacks have run and listed ancestors first, so the reverse loop
      // frees descendants before the objects they hang from.
      std::vector<GameObject*> subtree = o->subtree();
      if (o->transform_.parent_) o->transform_.parent_->detachChild(&o->transform_);
      else s->removeRoot(o);
      for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) s->release(*it).reset();
    }
  }
}

// ---- tags -----------------------------------------------------------------

namespace {
constexpr std::string_view kUntagged = "Untagged";
}  // namespace

// An empty string stands for no tag: create passes it as the old tag, destroyObjectNow as the new
// one.
void Engine::tagChanged(GameObject* o, const std::string& oldTag, const std::string& newTag) {
  // The default tag is not indexed: nearly every object has it, nobody looks
  // it up, and listing them made building and tearing down a scene quadratic.
  if (oldTag == kUntagged && newTag == kUntagged) return;
  if (!oldTag.empty() && oldTag != kUntagged) {
    auto it = tags_.find(oldTag);
    if (it != tags_.end()) {
      // An object is listed once. Scenes are torn down newest first, so the
      // search from the back finds it at once.
      auto& v = it->second;
      auto pos = std::find(v.rbegin(), v.rend(), o);
      // base() of a reverse iterator points one past its element, so the step forward is needed to
      // name the element itself. Erasing keeps the order of the rest.
      if (pos != v.rend()) v.erase(std::next(pos).base());
    }
  }
  if (!newTag.empty() && newTag != kUntagged) tags_[newTag].push_back(o);
}

// Takes a string_view without building a string, thanks to the transparent hash. The result points
// into the live index, may be empty, and can still hold objects waiting for destruction.
const std::vector<GameObject*>* Engine::tagged(std::string_view tag) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? nullptr : &it->second;
}

// Parents come before children and inactive objects are included. An object pending destruction
// hides its whole subtree.
std::vector<GameObject*> Engine::allObjects() const {
  std::vector<GameObject*> out;
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    if (o->pendingDestroy_) return;
    out.push_back(o);
    for (Transform* ch : o->transform_.children_) walk(&ch->gameObject());
  };
  for (GameObject* r : active_->roots()) walk(r);
  for (GameObject* r : persistent_->roots()) walk(r);
  return out;
}

// ---- routines -------------------------------------------------------------

RoutineId Engine::startRoutine(Component* owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return {};
  if (!owner->canSchedule()) {
    // Like a routine started on an inactive object: it never runs.
    log::warning("routine not started: " + owner->gameObject().name() + " is inactive");
    h.destroy();
    return {};
  }
  RoutineId id{nextRoutineId_++};
  routines_.push_back({h, owner, id});
  resumeOne(routines_.back());
  return id;
}

void Engine::resumeOne(RoutineSlot& slotRef) {
  // Resuming may start routines (reallocating routines_); work from a copy.
  const RoutineId id = slotRef.id;
  Routine::Handle h = slotRef.handle;
  auto* prev = runningRoutine_;
  // The previous value is restored afterwards, because a routine can start another one and the two
  // resumes then nest.
  runningRoutine_ = &h.promise();
  // Cleared so an old wait cannot make the routine ready again; resumeRoutines never resumes one
  // whose wait is None.
  h.promise().wait = RoutineWait::None;
  h.resume();
  runningRoutine_ = prev;
  // Found again by id because the slot may have moved. A routine that stopped itself while running
  // was only marked dead, and its frame is destroyed here now that it has suspended.
  for (auto& s : routines_)
    if (s.id == id) {
      if (h.done() || s.dead) {
        h.destroy();
        s.handle = {};
        s.dead = true;
      }
      break;
    }
}

// Acts only if the id belongs to this owner. The slot stays, marked dead, until resumeRoutines
// sweeps it.
void Engine::stopRoutine(Component* owner, RoutineId id) {
  for (auto& s : routines_)
    if (s.id == id && s.owner == owner && !s.dead) {
      s.dead = true;
      if (runningRoutine_ != &s.handle.promise()) {
        s.handle.destroy();
        s.handle = {};
      }
    }
}

void Engine::stopRoutines(Component* owner) {
  for (auto& s : routines_)
    if (s.owner == owner && !s.dead) {
      s.dead = true;
      // A routine that stops itself is destroyed once it suspends.
      if (s.handle && runningRoutine_ != &s.handle.promise()) {
        s.handle.destroy();
        s.handle = {};
      }
    }
}

// An id whose slot has been swept gives false, the same as one that never existed.
bool Engine::routineRunning(RoutineId id) const {
  for (auto& s : routines_)
    if (s.id == id) return !s.dead;
  return false;
}

void Engine::resumeRoutines(bool endOfFrameOnly) {
  // Routines started during this pass lie beyond n and wait for a later one.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    if (routines_[i].dead || !routines_[i].handle) continue;
    auto& p = routines_[i].handle.promise();
    bool ready = false;
    if (endOfFrameOnly) {
      ready = p.wait == RoutineWait::EndOfFrame;
    } else {
      switch (p.wait) {
        // frameCount_ rises only at the end of frame(), so a routine that suspended in frame 10 is
        // first ready in frame 11.
        case RoutineWait::NextFrame: ready = p.suspendedFrame < frameCount_; break;
        // A microsecond of slack: float frame deltas summed to a wait's end
        // fall a hair short of it and would cost a whole extra frame.
        case RoutineWait::ScaledSeconds: ready = time_ >= p.resumeAt - 1e-6; break;
        case RoutineWait::RealSeconds: ready = unscaledTime_ >= p.resumeAt - 1e-6; break;
        case RoutineWait::Condition: ready = !p.condition || p.condition(); break;
        default: break;
      }
    }
    if (ready) resumeOne(routines_[i]);
  }
  std::erase_if(routines_, [this](const RoutineSlot& s) {
    if (!s.dead) return false;
    if (s.handle && runningRoutine_ != &s.handle.promise()) s.handle.destroy();
    return true;
  });
}

// ---- delayed calls --------------------------------------------------------

void Engine::invoke(Component* owner, const std::string& name, float delay, float interval, std::function<void()> fn) {
  // A negative delay counts as zero. The sequence number both breaks ties and identifies the
  // entry, as its position in the vector can change.
  delayed_.push_back({owner, name, time_ + std::max(0.0f, delay), interval, std::move(fn), delayedSeq_++});
}

void Engine::cancelInvoke(Component* owner, const std::string* name) {
  // Marks rather than erases, because this may be called from inside runDelayed; that function
  // drops cancelled entries at its end.
  for (auto& d : delayed_)
    if (d.owner == owner && (!name || d.name == *name)) d.cancelled = true;
}

bool Engine::isInvoking(const Component* owner, const std::string* name) const {
  for (auto& d : delayed_)
    if (!d.cancelled && d.owner == owner && (!name || d.name == *name)) return true;
  return false;
}

void Engine::runDelayed() {
  if (delayed_.empty()) return;
  // Due calls run in order of due time, then of request. The scratch list is
  // kept between frames so a frame with pending calls allocates nothing.
  dueScratch_.clear();
  for (const Delayed& d : delayed_)
    if (!d.cancelled && time_ >= d.due - 1e-6) dueScratch_.emplace_back(d.due, d.seq);
  // Pairs compare by due time, then seq: (0.5, 9) runs before (1.0, 7), and (1.0, 7) before (1.0,
  // 8).
  std::sort(dueScratch_.begin(), dueScratch_.end());
  for (const auto& [due, seq] : dueScratch_) {
    // Looked up afresh for each call, since an earlier one may have cancelled this entry or
    // reallocated delayed_.
    auto it = std::find_if(delayed_.begin(), delayed_.end(), [s = seq](auto& d) { return d.seq == s; });
    if (it == delayed_.end() || it->cancelled) continue;
    // A copy, because the function may itself call invoke and move the entry it was stored in.
    std::function<void()> fn = it->fn;
    if (it->interval >= 0) {
      // Rescheduled before the call, so cancelling from inside the function sticks. The minimum
      // step makes an interval of 0 still advance, and a repeating call runs at most once per pass
      // because dueScratch_ is already fixed.
      it->due += std::max(it->interval, 1e-4f);
    } else {
      it->cancelled = true;
    }
    fn();
  }
  std::erase_if(delayed_, [](const Delayed& d) { return d.cancelled; });
}

// ---- frame ----------------------------------------------------------------

void Engine::atEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

void Engine::frame(float realDelta) {
  const bool timed = measureTimings_;
  const Clock::time_point frameStart = timed ? Clock::now() : Clock::time_point();
  float physicsMs = 0;
  inFrame_ = true;
  unscaledDelta_ = realDelta;
  unscaledTime_ += realDelta;
  delta_ = realDelta * timeScale_;
  time_ += delta_;

  for (auto& s : subsystems_) s->beginFrame();

  // 1. scene load
  if (pendingLoad_) {
    if (pendingLoad_->framesLeft > 0) {
      pendingLoad_->framesLeft--;
      if (pendingLoad_->async) pendingLoad_->async->progress = pendingLoad_->framesLeft > 0 ? 0.5f : 0.9f;
    }
    // With allowActivation off, the load rests here at progress 0.9 and is tested again each
    // frame.
    if (pendingLoad_->framesLeft == 0 && (!pendingLoad_->async || pendingLoad_->async->allowActivation)) {
      // Moved out first, so a load requested by the builder or onSceneLoaded lands in an empty
      // slot and waits for the next frame instead of being overwritten.
      auto load = std::move(pendingLoad_);
      applySceneLoad(load->name);
      if (load->async) {
        load->async->progress = 1;
        load->async->isDone = true;
      }
    }
  }

  // 2. starts
  runStarts();

  // 3. fixed steps
  fixedStepsThisFrame_ = 0;
  if (timeScale_ > 0) {
    // Leftover time carries over: with a 0.02 step, a 0.05 frame runs two steps and keeps about
    // 0.01. With the cap at 8, a 0.5 frame runs eight steps and drops the remaining 0.34.
    accumulator_ += double(realDelta) * timeScale_;
    const double step = double(fixedDelta_);
    // The small tolerance keeps rounding in the repeated subtraction from losing a step that is
    // due.
    while (accumulator_ >= step - 1e-9) {
      if (fixedStepsThisFrame_ >= maxFixedSteps_) {
        accumulator_ = 0;  // falling behind: drop the backlog rather than spiral
        break;
      }
      accumulator_ -= step;
      // While this is set, deltaTime() returns the fixed delta, so the same code works in both
      // kinds of callback.
      inFixedStep_ = true;
      runList(kFixed);
      const Clock::time_point physicsStart = timed ? Clock::now() : Clock::time_point();
      for (auto& s : subsystems_) s->fixedStep(fixedDelta_);
      if (timed) physicsMs += msSince(physicsStart);
      inFixedStep_ = false;
      ++fixedStepsThisFrame_;
    }
  }

  // 4. per-frame
  for (auto& s : subsystems_) s->preUpdate();
  runList(kUpdate);
  resumeRoutines(false);
  runDelayed();

  // 5. late
  runList(kLate);

  // 6. render and GUI
  const Clock::time_point drawStart = timed ? Clock::now() : Clock::time_point();
  for (auto& s : subsystems_) s->render();
  runList(kGui);
  for (auto& s : subsystems_) s->renderOverlay();
  const float drawMs = timed ? msSince(drawStart) : 0;

  // 7. end of frame
  resumeRoutines(true);
  std::vector<std::function<void()>> eof;
  // Functions queued by these callbacks go into the emptied member and run at the end of the next
  // frame.
  eof.swap(endOfFrame_);
  for (auto& fn : eof) fn();
  for (auto& s : subsystems_) s->endOfFrame();
  // Last among the steps, so objects destroyed during the frame stay readable for render, GUI and
  // end-of-frame code.
  flushDestroys();

  ++frameCount_;
  inFrame_ = false;
  if (timed) timings_ = {msSince(frameStart), physicsMs, drawMs};
}

void Engine::run(int frames, float dt) {
  for (int i = 0; i < frames; ++i) frame(dt);
}

}  // namespace yw
