/*
 * Finds scene objects by name and answers questions about them without changing them. Names are
 * registered with watch(), and refresh() then fills their slots by walking the scenes; shown() and
 * visible() only read those slots, so they see nothing new until refresh() has run. Objects and
 * the remembered timer are held by weak reference, so the watch does not own them and must check
 * each one before use. Scene walks are rationed by frame number, separately for names and for the
 * timer.
 */
#include "autopilot/scene_watch.h"

#include "engine/render/screen.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/menus/LevelTimer.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

namespace autopilot {

namespace {

template <class Fn>
void walk(yw::GameObject& o, const Fn& fn) {
  fn(o);
  for (yw::Transform* c : o.transform().children()) walk(c->gameObject(), fn);
}

template <class Fn>
void walkScene(const Fn& fn) {
  yw::Engine& e = yw::Engine::current();
  // The active scene goes first, so its objects come ahead of persistent ones found in the same
  // walk.
  for (yw::Scene* s : {&e.activeScene(), &e.persistentScene()})
    for (yw::GameObject* root : s->roots()) walk(*root, fn);
}

SceneWatch::Timer readTimer(const yw::LevelTimer& t) {
  SceneWatch::Timer r;
  r.found = true;
  r.limit = float(t.limit());
  r.count = t.count();
  return r;
}

}  // namespace

int SceneWatch::watch(std::string name) {
  slots_.push_back({std::move(name), {}});
  lastSearch_ = -kRetryFrames;  // find it at the next refresh
  return int(slots_.size()) - 1;
}

void SceneWatch::refresh(long long frame) {
  bool missing = false, lost = false;
  for (Slot& s : slots_) {
    // The erase stands left of the ||, so it still runs for the remaining slots once one has lost
    // something.
    lost = std::erase_if(s.objects, [](const yw::WeakRef<yw::GameObject>& o) { return !o || o->destroyed(); }) ||
           lost;
    missing = missing || s.objects.empty();
  }
  // A loss skips the wait only if some slot is now empty. Without a loss, an empty slot waits 300
  // frames from the last walk.
  if (!missing || (!lost && frame - lastSearch_ < kRetryFrames)) return;
  lastSearch_ = frame;
  walkScene([&](yw::GameObject& o) {
    for (Slot& s : slots_) {
      if (o.name() != s.name || o.destroyed()) continue;
      bool known = false;
      // The walk also meets objects of slots that were not empty, so known ones must be kept from
      // entering twice.
      for (const auto& w : s.objects) known = known || w.get() == &o;
      if (!known) s.objects.push_back(o.weak());
    }
  });
}

yw::GameObject* SceneWatch::shown(int slot) const {
  if (slot < 0 || size_t(slot) >= slots_.size()) return nullptr;
  for (const auto& w : slots_[size_t(slot)].objects)
    if (yw::GameObject* o = w.get(); o && !o->destroyed() && o->activeInHierarchy()) return o;
  return nullptr;
}

bool SceneWatch::visible(int slot) const { return shown(slot) != nullptr; }

std::optional<yw::Vec2> SceneWatch::pressPoint(const yw::GameObject& object) {
  auto& o = const_cast<yw::GameObject&>(object);  // the lookups below only read
  if (!o.activeInHierarchy()) return std::nullopt;
  const auto* button = o.getComponent<yw::Button>();
  if (!button || !button->pressable()) return std::nullopt;
  yw::Graphic* graphic = nullptr;
  for (yw::Graphic* g : o.getComponentsInChildren<yw::Graphic>())
    if (g->isActiveAndEnabled() && g->raycastTarget) {
      graphic = g;
      break;
    }
  if (!graphic) return std::nullopt;
  const auto* rect = graphic->gameObject().getComponent<yw::RectTransform>();
  const auto* canvas = graphic->gameObject().getComponentInParent<yw::Canvas>();
  if (!rect || !canvas || !canvas->isActiveAndEnabled()) return std::nullopt;
  const yw::Vec4 r = rect->canvasRect();
  if (r.z <= 0 || r.w <= 0) return std::nullopt;
  // The rectangle holds x, y, width and height: x 100 and width 40 press at x 120 on the canvas,
  // before the change to window pixels.
  return canvas->toWindow({r.x + r.z * 0.5f, r.y + r.w * 0.5f}, yw::screen::width(), yw::screen::height());
}

yw::VehicleController* SceneWatch::playerVehicle() {
  const yw::VehicleSceneManager* m = yw::VehicleSceneManager::instance();
  return m ? m->activePlayerVehicle() : nullptr;
}

namespace {
yw::LevelTimer* findTimer() {
  yw::LevelTimer* timer = nullptr;
  walkScene([&](yw::GameObject& o) {
    // The walk has no early exit; testing `timer` keeps the first match.
    if (!timer && o.activeInHierarchy())
      if (auto* t = o.getComponent<yw::LevelTimer>(); t && t->isActiveAndEnabled()) timer = t;
  });
  return timer;
}
}  // namespace

SceneWatch::Timer SceneWatch::levelTimer() {
  const yw::LevelTimer* timer = findTimer();
  return timer ? readTimer(*timer) : Timer{};
}

SceneWatch::Timer SceneWatch::watchedTimer(long long frame) {
  // The downcast holds because timer_ is only ever set from findTimer().
  auto* t = static_cast<yw::LevelTimer*>(timer_.get());
  if ((!t || !t->isActiveAndEnabled()) && frame - lastTimerSearch_ >= kRetryFrames) {
    lastTimerSearch_ = frame;
    t = findTimer();
    timer_ = t ? t->weak() : yw::WeakRef<yw::Component>();
  }
  // A remembered timer that is switched off reads as not found, even between searches.
  return t && t->isActiveAndEnabled() ? readTimer(*t) : Timer{};
}

}  // namespace autopilot
