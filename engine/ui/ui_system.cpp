/*
 * Walks the canvas trees to place every active object, and lists the raycast targets in drawing
 * order in drawn_, which is searched backwards to find what a pointer is over. preUpdate lays out
 * without drawing and turns pointer states into button events; renderOverlay lays out again and
 * draws. A button's holders_ counts the pointers holding it and must change together with the
 * entries in holds_.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/small_sort.h"
#include "engine/input/input_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "engine/scene/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace yw {
namespace {
UISystem* g_current = nullptr;

// The right and bottom edges are outside, so touching rectangles do not both claim a point on
// their border.
bool inside(const Vec4& r, Vec2 p) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w; }
}  // namespace

UISystem& UISystem::install(Engine& engine) {
  if (auto* ui = engine.subsystem<UISystem>()) return *ui;
  auto* ui = static_cast<UISystem*>(engine.addSubsystem(std::unique_ptr<UISystem>(new UISystem())));
  g_current = ui;
  ui->serveTargets();
  return *ui;
}

UISystem* UISystem::current() { return g_current; }

UISystem::~UISystem() {
  if (g_current == this) g_current = nullptr;
  // The resolver captures this object, so it must not outlive it. The comparison avoids calling
  // into an input system that is no longer the current one.
  if (resolverSetOn_ && InputSystem::current() == resolverSetOn_) resolverSetOn_->setTargetResolver(nullptr);
}

// Rebuilds drawn_ from scratch, so Hit pointers from hitAt do not survive a call.
void UISystem::layout(RenderSystem* drawInto) {
  drawn_.clear();
  canvases_.assign(Canvas::all().begin(), Canvas::all().end());
  stableSortSmall(canvases_.begin(), canvases_.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  const int w = screen::width(), h = screen::height();
  for (Canvas* c : canvases_) {
    const float s = c->scaleFactor(w, h);
    // The window in canvas units around its centre: 1920 x 1080 at factor 1 gives {-960, -540,
    // 1920, 1080}. Only the canvas object's children are walked, not the object itself.
    const Vec4 root{-float(w) * 0.5f / s, -float(h) * 0.5f / s, float(w) / s, float(h) / s};
    for (Transform* ch : c->transform().children())
      walk(ch->gameObject(), root, {0, 0}, {1, 1}, *c, s, w, h, drawInto);
  }
}

// origin and scale take the parent's space to canvas units: point = origin + scale * local.
// Returning early for an inactive object leaves out its whole subtree.
void UISystem::walk(GameObject& o, const Vec4& parentLocal, Vec2 origin, Vec2 scale, const Canvas& canvas,
                    float unitScale, int w, int h, RenderSystem* drawInto) {
  if (!o.activeSelf() || o.destroyed()) return;
  RectTransform* rt = nullptr;
  Button* button = nullptr;
  for (auto& c : o.components()) {
    if (!rt) rt = dynamic_cast<RectTransform*>(c.get());
    if (!button) button = dynamic_cast<Button*>(c.get());
  }
  Vec4 local;
  Vec2 pivot;
  const Vec3 lp = o.transform().localPosition();
  if (rt) {
    rt->layoutIn(parentLocal, local, pivot);
  } else {
    // Without a RectTransform the object passes on its parent's rectangle, shifted back by its own
    // position: with parent x -50 and position 10, local x is -60, and adding the pivot gives -50
    // again.
    pivot = {lp.x, lp.y};
    local = {parentLocal.x - lp.x, parentLocal.y - lp.y, parentLocal.z, parentLocal.w};
  }
  const Vec3 ls = o.transform().localScale();
  const Vec2 childOrigin = origin + scale * pivot;
  const Vec2 childScale = scale * Vec2(ls.x, ls.y);
  Vec2 lo = childOrigin + childScale * Vec2(local.x, local.y);
  Vec2 size = childScale * Vec2(local.z, local.w);
  // A negative scale mirrors the rectangle; this makes the size positive again, as inside() needs:
  // start 10, size -30 becomes start -20, size 30.
  if (size.x < 0) lo.x += size.x, size.x = -size.x;
  if (size.y < 0) lo.y += size.y, size.y = -size.y;
  if (rt) rt->setCanvasRect({lo.x, lo.y, size.x, size.y});
  // Canvas y goes up and window y down, so the upper edge gives the window corner.
  const Vec2 topLeft = canvas.toWindow({lo.x, lo.y + size.y}, w, h);
  const Vec4 win{topLeft.x, topLeft.y, size.x * unitScale, size.y * unitScale};

  Button* nearest = button;
  // A graphic below a button presses that button, but the tint comes only from a button on the
  // graphic's own object.
  if (!nearest) nearest = o.getComponentInParent<Button>();
  const Color tint = button && button->isActiveAndEnabled() ? button->tint() : Color::white();
  const size_t n = o.components().size();
  for (size_t i = 0; i < n; ++i) {
    auto* g = dynamic_cast<Graphic*>(o.components()[i].get());
    if (!g || !g->isActiveAndEnabled()) continue;
    if (drawInto) g->drawIn(*drawInto, win, unitScale * std::abs(childScale.y), tint);
    // Listed whether or not anything is drawn, so hit tests also work without a render system.
    if (g->raycastTarget) drawn_.push_back({g, nearest, win});
  }
  for (Transform* ch : o.transform().children())
    walk(ch->gameObject(), local, childOrigin, childScale, canvas, unitScale, w, h, drawInto);
}

const UISystem::Hit* UISystem::hitAt(Vec2 p) const {
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it)
    if (inside(it->rect, p)) return &*it;
  return nullptr;
}

// Ends one pointer's hold. With two fingers on a button, onRelease waits for the last to lift,
// while each one lifted over the button fires onClick.
void UISystem::release(Button* b, bool click) {
  if (!b || !b->pressable() || b->holders_ <= 0) return;
  if (--b->holders_ == 0) b->onRelease.invoke();
  if (click) b->onClick.invoke();
}

void UISystem::serveTargets() {
  InputSystem* in = InputSystem::current();
  // Called again on every preUpdate, so an input system that appears or changes later also gets
  // the resolver.
  if (in && in != resolverSetOn_) {
    in->setTargetResolver([this](std::string_view name, Vec2& pos) { return findTarget(name, pos); });
    resolverSetOn_ = in;
  }
}

void UISystem::preUpdate() {
  serveTargets();
  InputSystem* in = InputSystem::current();
  layout(nullptr);
  consumed_.clear();
  const std::vector<Pointer>& pointers = source_ ? source_() : input::pointers();

  // Holds whose button went away or stopped being pressable end quietly.
  std::erase_if(holds_, [](Hold& h) {
    auto* b = static_cast<Button*>(h.button.get());
    if (b && b->pressable()) return false;
    // release() ignores a button that is not pressable, so the count is lowered here; left above
    // zero, it would keep the next press from firing onPress.
    if (b && b->holders_ > 0) --b->holders_;
    return true;
  });

  for (const Pointer& p : pointers) {
    const Hit* over = hitAt(p.position);
    // A pointer that merely hovers is not consumed, while one acting on a graphic without a button
    // is.
    if (over && (p.down || p.pressed || p.released)) {
      consumed_.push_back(p.id);
      if (in) in->consumePointer(p.id);
    }
    if (p.pressed && over && over->button && over->button->pressable()) {
      Button* b = over->button;
      holds_.push_back({p.id, b->weak()});
      if (b->holders_++ == 0) b->onPress.invoke();
    }
    if (p.released) {
      for (size_t i = 0; i < holds_.size(); ++i) {
        if (holds_[i].pointer != p.id) continue;
        auto* b = static_cast<Button*>(holds_[i].button.get());
        holds_.erase(holds_.begin() + long(i));
        const Hit* now = hitAt(p.position);  // handlers may have moved things
        // Sliding off the button before letting go still fires onRelease, but no onClick.
        release(b, now && now->button == b);
        break;
      }
    }
  }
  // A hold whose pointer vanished without a release (lost focus, device gone) ends.
  std::erase_if(holds_, [&](Hold& h) {
    for (const Pointer& p : pointers)
      if (p.id == h.pointer && (p.down || p.released)) return false;
    // The pointer never let go over the button, so this is not a click.
    release(static_cast<Button*>(h.button.get()), false);
    return true;
  });

  // onHeld fires once per button and frame, however many pointers hold it: for holds A, A, B the
  // second A finds the first and is skipped. The frame of the press counts too.
  for (size_t i = 0; i < holds_.size(); ++i) {
    auto* b = static_cast<Button*>(holds_[i].button.get());
    bool first = true;
    for (size_t k = 0; k < i; ++k) first = first && holds_[k].button.get() != b;
    if (b && first && b->pressable()) b->onHeld.invoke();
  }
}

void UISystem::renderOverlay() {
  RenderSystem* rs = RenderSystem::current();
  // Without a context the pass still refreshes the rectangles and the target list.
  layout(rs && rs->hasContext() ? rs : nullptr);
}

bool UISystem::pointerConsumed(int id) const {
  return std::find(consumed_.begin(), consumed_.end(), id) != consumed_.end();
}

// Lays out first so objects moved since the last pass are found where they are now. Only raycast
// targets are searched, and pos is left untouched when none matches.
bool UISystem::findTarget(std::string_view name, Vec2& pos) {
  layout(nullptr);
  for (auto it = drawn_.rbegin(); it != drawn_.rend(); ++it) {
    const bool named = it->graphic->gameObject().name() == name ||
                       (it->button && it->button->gameObject().name() == name);
    if (!named) continue;
    pos = {it->rect.x + it->rect.z * 0.5f, it->rect.y + it->rect.w * 0.5f};
    return true;
  }
  return false;
}

}  // namespace yw
