/*
 * Copies live engine state into plain rows, fields and line segments, and lets single fields be
 * written back. A snapshot holds the values of the moment it was built and goes stale until the
 * matching refresh or view call runs again. Setters and rows reach live objects through weak
 * references, so a view may outlast what it describes. Model keeps the tree, the selection and the
 * time scale saved by a pause, and passes writes on only while time stands still.
 */
#include "engine/debug/explorer_model.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace yw::explorer {
namespace {

// Collects one owner's fields; each setter first checks that the owner lives.
template <class Owner>
class Collector : public FieldSink {
 public:
  Collector(WeakRef<Owner> owner, std::vector<Field>& out) : owner_(std::move(owner)), out_(&out) {}
  void add(std::string_view name, FieldValue value, std::function<void(const FieldValue&)> set) override {
    Field f{std::string(name), std::move(value), {}};
    // The lambda holds its own copy of the weak reference and nothing of the collector, because
    // the Field outlives the collector, a local of whichever function fills the view.
    if (set)
      f.set = [owner = owner_, set = std::move(set)](const FieldValue& v) {
        if (!owner.get()) return false;
        set(v);
        return true;
      };
    out_->push_back(std::move(f));
  }

 private:
  WeakRef<Owner> owner_;
  std::vector<Field>* out_;
};

void addRows(GameObject& o, int depth, std::vector<TreeRow>& rows) {
  // A destroyed object is left out together with its whole subtree, since the recursion stops
  // here.
  if (o.destroyed()) return;
  const auto& children = o.transform().children();
  rows.push_back({o.name(), depth, !children.empty(), o.weak()});
  for (Transform* ch : children) addRows(ch->gameObject(), depth + 1, rows);
}

void objectFields(GameObject& o, std::vector<Field>& out) {
  Collector<GameObject> f(o.weak(), out);
  GameObject* obj = &o;  // the collector's setters run only while it lives
  f.property("active", o.activeSelf(), [obj](bool on) { obj->setActive(on); });
  f.property("tag", o.tag(), [obj](const std::string& t) { obj->setTag(t); });
  Transform& t = o.transform();
  f.property("position", t.localPosition(), [obj](const Vec3& p) { obj->transform().setLocalPosition(p); });
  f.property("rotation", t.localEulerAngles(), [obj](const Vec3& e) { obj->transform().setLocalEulerAngles(e); });
  f.property("scale", t.localScale(), [obj](const Vec3& s) { obj->transform().setLocalScale(s); });
}

// The shape's outline in its object's local space (before the object's matrix).
void localOutline(const ColliderShape& s, std::vector<Segment>& out) {
  constexpr int kSides = 16;
  constexpr float kTau = 6.2831853f;
  // An arc about `c` in the plane of unit axes u, v, from angle a0 to a1.
  auto arc = [&](Vec3 c, Vec3 u, Vec3 v, float r, float a0, float a1) {
    // The segment count follows the angle covered: a full circle gets 16, a half circle 8, and no
    // arc fewer than 2.
    const int n = std::max(2, int(std::ceil(kSides * (a1 - a0) / kTau)));
    Vec3 prev = c + r * (std::cos(a0) * u + std::sin(a0) * v);
    for (int i = 1; i <= n; ++i) {
      const float a = a0 + (a1 - a0) * float(i) / float(n);
      const Vec3 p = c + r * (std::cos(a) * u + std::sin(a) * v);
      out.push_back({prev, p});
      prev = p;
    }
  };
  auto box = [&](Vec3 lo, Vec3 hi) {
    // Bits 0, 1 and 2 of a corner number pick the high side in x, y and z. Joining a corner only
    // to those with one more bit set draws each of the 12 edges once: corner 0 starts three,
    // corner 7 none.
    for (int i = 0; i < 8; ++i) {
      const Vec3 p{i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z};
      for (int bit = 1; bit < 8; bit <<= 1)
        if (!(i & bit)) {
          const int j = i | bit;
          out.push_back({p, {j & 1 ? hi.x : lo.x, j & 2 ? hi.y : lo.y, j & 4 ? hi.z : lo.z}});
        }
    }
  };
  const Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  switch (s.kind) {
    case ColliderShape::Kind::Box:
      box(s.center - s.halfExtents, s.center + s.halfExtents);
      break;
    case ColliderShape::Kind::Sphere:
      arc(s.center, x, y, s.radius, 0, kTau);
      arc(s.center, y, z, s.radius, 0, kTau);
      arc(s.center, z, x, s.radius, 0, kTau);
      break;
    case ColliderShape::Kind::Capsule: {
      const Vec3 axes[3] = {x, y, z};
      const Vec3 a = axes[s.axis % 3], u = axes[(s.axis + 1) % 3], v = axes[(s.axis + 2) % 3];
      // The height includes both caps, so height 2 with radius 0.5 puts the ring centres 0.5 from
      // the middle. A height below twice the radius clamps to 0, which leaves a sphere's outline.
      const float half = std::max(0.0f, s.height * 0.5f - s.radius);
      for (float side : {-1.0f, 1.0f}) {
        const Vec3 c = s.center + side * half * a;
        arc(c, u, v, s.radius, 0, kTau);
        // The cap: half circles from one side of the ring over the end to the other.
        arc(c, u, side * a, s.radius, 0, kTau / 2);
        arc(c, v, side * a, s.radius, 0, kTau / 2);
      }
      for (Vec3 d : {u, -u, v, -v}) out.push_back({s.center - half * a + s.radius * d, s.center + half * a + s.radius * d});
      break;
    }
    case ColliderShape::Kind::Convex:
      if (s.points && !s.points->empty()) {
        // Only the box around the points is drawn, not the hull itself. The points are relative to
        // the centre, which is added afterwards.
        Vec3 lo = s.points->front(), hi = lo;
        for (const Vec3& p : *s.points) {
          lo = glm::min(lo, p);
          hi = glm::max(hi, p);
        }
        box(lo + s.center, hi + s.center);
      }
      break;
    case ColliderShape::Kind::Plane:
      break;  // endless; nothing useful to outline
  }
}

}  // namespace

void triggerWires(Engine& engine, std::vector<Segment>& segments, std::vector<Label>& labels) {
  segments.clear();
  labels.clear();
  PhysicsWorld* world = PhysicsWorld::find(engine);
  if (!world) return;
  std::vector<Collider*> triggers;
  world->collectTriggers(triggers);
  // Sorting by creation id makes the output independent of the order in which the world lists its
  // triggers.
  std::sort(triggers.begin(), triggers.end(),
            [](const Collider* a, const Collider* b) { return a->creationId() < b->creationId(); });
  for (Collider* c : triggers) {
    const ColliderShape shape = c->shape();
    const Mat4 m = c->transform().localToWorldMatrix();
    // Outlines are appended in local space, so this index marks where the segments still needing
    // this collider's matrix begin; earlier ones are already in world space.
    const size_t first = segments.size();
    localOutline(shape, segments);
    for (size_t i = first; i < segments.size(); ++i) {
      segments[i].a = Vec3(m * Vec4(segments[i].a, 1));
      segments[i].b = Vec3(m * Vec4(segments[i].b, 1));
    }
    const GameObject& o = c->gameObject();
    labels.push_back({Vec3(m * Vec4(shape.center, 1)), o.tag() == "Untagged" ? o.name() : o.tag()});
  }
}

ComponentView viewOf(Component& c) {
  ComponentView view{kindName(c), c.weak(), {}};
  Collector<Component> f(c.weak(), view.fields);
  Component* comp = &c;
  f.property("enabled", c.enabled(), [comp](bool on) { comp->setEnabled(on); });
  if (auto* own = dynamic_cast<Explorable*>(&c)) own->explore(f);
  return view;
}

void Model::refreshTree() {
  tree_.clear();
  for (Scene* s : {&engine_->activeScene(), &engine_->persistentScene()}) {
    SceneTree t{s->name(), {}};
    t.rows.reserve(s->objectCount());
    for (GameObject* root : s->roots()) addRows(*root, 0, t.rows);
    tree_.push_back(std::move(t));
  }
}

void Model::select(GameObject* object) {
  selected_ = object ? object->weak() : WeakRef<GameObject>();
  refreshSelection();
}

void Model::refreshSelection() {
  // Clearing first means a missing or destroyed object leaves an empty view, not the previous
  // object's fields.
  selection_ = {};
  GameObject* o = selected_.get();
  if (!o || o->destroyed()) return;
  selection_.object = o->weak();
  selection_.name = o->name();
  objectFields(*o, selection_.fields);
  for (const auto& c : o->components())
    if (!c->destroyed()) selection_.components.push_back(viewOf(*c));
}

bool Model::paused() const { return engine_->timeScale() == 0; }

void Model::setPaused(bool on) {
  // Returning when nothing changes keeps a second pause from saving 0 over the scale to restore.
  // At a scale of 0.5, pausing stores 0.5 and sets 0; resuming sets 0.5 again.
  if (on == paused()) return;
  if (on) {
    scaleBeforePause_ = engine_->timeScale();
    engine_->setTimeScale(0);
  } else {
    engine_->setTimeScale(scaleBeforePause_ > 0 ? scaleBeforePause_ : 1);
  }
}

bool Model::write(const Field& field, const FieldValue& value) const {
  // Comparing the indexes ensures that a setter receives the same alternative the field was read
  // as. The field's own value is not updated here; the new one shows once the view is rebuilt.
  if (!paused() || !field.editable() || value.index() != field.value.index()) return false;
  return field.set(value);
}

ComponentView Model::mission() const {
  // The source is tested before the call because calling an empty std::function throws.
  Component* c = missionSource ? missionSource() : nullptr;
  return c && !c->destroyed() ? viewOf(*c) : ComponentView{};
}

}  // namespace yw::explorer
