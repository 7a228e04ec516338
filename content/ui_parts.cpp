/*
 * Helpers that put together objects used by several scenes. The world helpers make a ground, a
 * light and target markers; the ground's mesh is built once and shared, and its size comes from
 * the object's scale. On the UI side, caption, uiImage and uiLabel start from uiObject, which
 * supplies the RectTransform, and add their own component to it.
 */
#include "content/ui_parts.h"

#include "content/excavator_model.h"
#include "engine/physics/plane_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

using namespace yw;

namespace content {

namespace {

// The plane's 10 x 10 in 64 x 64 cells: low quality fogs at the vertices, and a
// ground seen from its middle needs vertices nearer than its far corners.
std::shared_ptr<const Mesh> groundGrid() {
  // Built on the first call and kept for the life of the program. It is const because all grounds
  // share it.
  static const std::shared_ptr<const Mesh> grid = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "GroundGrid";
    // 64 cells need 65 vertices a side, hence the <= in the loops. On a ground of size 200 a cell
    // is 3.125 units wide.
    constexpr int n = 64;
    constexpr float h = 5;
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i) {
        // Runs from -5 to 5, with i = 32 exactly at 0.
        const Vec3 p{-h + 2 * h * float(i) / n, 0, -h + 2 * h * float(j) / n};
        // The texture coordinates run from 0 to 1 over the whole grid, so a texture stretches with
        // the ground's size.
        m->vertices.push_back({p, {0, 1, 0}, {p.x / 10 + 0.5f, p.z / 10 + 0.5f}});
      }
    // Row by row, as the vertices were pushed: at(0, 1) is 65.
    auto at = [](int i, int j) { return unsigned(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)  // the plane's winding: (i, j), (i, j + 1), (i + 1, j + 1), (i + 1, j)
        for (unsigned v : {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)})
          m->indices.push_back(v);
    m->recalculateBounds();
    return m;
  }();
  return grid;
}

}  // namespace

GameObject* groundPlane(float size, Color color, const std::string& material) {
  GameObject* ground = GameObject::create("Ground");
  ground->transform().setLocalScale({size / 10, 1, size / 10});  // the grid is 10 x 10
  ground->addComponent<MeshFilter>()->mesh = groundGrid();
  ground->addComponent<MeshRenderer>()->material = paint(color, material);
  ground->addComponent<PlaneCollider>();
  return ground;
}

// Only the rotation is set, since a directional light has no use for a position.
GameObject* sun(Vec3 angles) {
  GameObject* s = GameObject::create("Sun");
  s->transform().setRotation(math::euler(angles));
  s->addComponent<Light>();
  return s;
}

// `positions` must hold at least `count` entries; a count of zero makes no markers. Numbering
// starts at 1, so positions[0] becomes Target1.
void targetMarkers(const Vec3* positions, int count) {
  auto marker = paint(Color::rgb(220, 40, 40), "Marker");
  for (int i = 0; i < count; ++i) {
    const std::string name = "Target" + std::to_string(i + 1);
    GameObject* t = GameObject::create(name);
    t->setTag(name);
    t->transform().setPosition(positions[i]);
    t->transform().setLocalScale(Vec3(0.25f));
    t->addComponent<MeshFilter>()->mesh = Mesh::sphere();
    t->addComponent<MeshRenderer>()->material = marker;
  }
}

// Callers that want the parent's whole area pass zeros and then call stretchToParent.
GameObject* uiObject(const std::string& name, Transform* parent, Vec2 pos, Vec2 size) {
  GameObject* o = GameObject::create(name, parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->sizeDelta = size;
  rt->setAnchoredPosition(pos);
  return o;
}

// The text goes on a child of its own, so each call adds another label. Nothing is returned; use
// uiLabel for text that changes later.
void caption(Transform* parent, const std::string& text, int size, Color color, TextAnchor align) {
  GameObject* o = uiObject("Label", parent, {0, 0}, {0, 0});
  o->getComponent<RectTransform>()->stretchToParent();
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = size;
  t->color = color;
  t->alignment = align;
}

GameObject* uiImage(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Color c) {
  GameObject* o = uiObject(name, parent, pos, size);
  o->addComponent<Image>()->color = c;
  return o;
}

Text* uiLabel(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, int fontSize, const std::string& text) {
  GameObject* o = uiObject(name, parent, pos, size);
  auto* t = o->addComponent<Text>();
  t->fontSize = fontSize;
  t->text = text;
  t->color = Color::white();
  t->alignment = TextAnchor::MiddleCenter;
  return t;
}

// A plain object without a RectTransform.
GameObject* hiddenObject(const std::string& name, Transform* parent) {
  GameObject* o = GameObject::create(name, parent);
  o->setActive(false);
  return o;
}

}  // namespace content
