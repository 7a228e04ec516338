/*
 * Builds vehicle pieces from boxes and cylinders: a function makes a node, gathers shapes in a
 * PartMesh and attaches them with a material. Mesh shapes are given in the model's rest frame, the
 * same coordinates as the node's position, whereas collider sizes and centres are relative to the
 * node, so moving a piece means changing both its node and its shapes. The copying functions at
 * the end take meshes and materials from a finished hierarchy instead.
 */
#include "content/machine_parts.h"

#include <cmath>

#include "content/excavator_model.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace content {

GameObject* wheelPart(Transform* parent, const std::string& name, const Vec3& at, float radius, float width,
                      const std::shared_ptr<Material>& tyre, const std::shared_ptr<Material>& rim) {
  GameObject* w = node(parent, name, at);
  const Vec3 half{width / 2, 0, 0};
  PartMesh t;
  t.cylinder(at - half, at + half, radius);
  attach(w, t, tyre);
  // The hub goes on the side away from the vehicle's centre line; x = 0 counts as the positive
  // side. On a tyre 0.4 wide the disc stands 0.016 proud of the tyre and the cap 0.04.
  const Vec3 out = at.x < 0 ? -half : half;
  PartMesh hub;
  hub.cylinder(at + out, at + out * 1.08f, radius * 0.55f);
  hub.cylinder(at + out, at + out * 1.2f, radius * 0.15f);
  part(&w->transform(), "Hub", hub, rim);
  return w;
}

GameObject* rampPlate(Transform* parent, const std::string& name, const Vec3& hinge, float x, float halfWidth,
                      float slopeDeg, float length, const std::shared_ptr<Material>& material) {
  const float a = slopeDeg * math::kDeg2Rad, t = 0.06f;
  // Unit vectors along the slope and out of the plate. At 12 degrees and length 4.4 the far edge
  // ends about 0.91 below the hinge and 4.30 behind it.
  const Vec3 down{0, -std::sin(a), -std::cos(a)}, normal{0, std::cos(a), -std::sin(a)};
  const Quat along = math::euler(-slopeDeg, 0, 0);
  const Vec3 top = hinge + Vec3(x, 0, 0);
  // Shifted by half the thickness along the normal so that the top face, not the plate's middle,
  // passes through the hinge line.
  const Vec3 mid = top + down * (length / 2) - normal * (t / 2);
  GameObject* plate = node(parent, name, mid, along);
  PartMesh m;
  m.box(mid, {2 * halfWidth, t, length}, along);
  for (float side : {-halfWidth, halfWidth}) m.box(mid + Vec3(side, 0, 0) + normal * 0.08f, {0.08f, 0.16f, length}, along);
  // Length 4.4 gives 7 steps and so 6 cleats about 0.63 apart, none at the ends; a plate shorter
  // than 1.2 gets none.
  const int cleats = int(length / 0.6f);
  for (int i = 1; i < cleats; ++i)
    m.box(top + down * (length * float(i) / float(cleats)) + normal * 0.01f, {2 * halfWidth - 0.2f, 0.02f, 0.05f},
          along);
  attach(plate, m, material);
  // Covers the flat plate only: the lips and cleats are mesh and add nothing to this collider.
  plate->addComponent<BoxCollider>()->setSize({2 * halfWidth, t, length});
  return plate;
}

GameObject* sideRailing(Transform* parent, const std::string& name, float x, float bedTop, float front, float rear,
                        float height, const std::shared_ptr<Material>& material) {
  const float zc = (front + rear) / 2, len = front - rear - 0.3f;
  GameObject* rail = node(parent, name, {x, bedTop, zc});
  PartMesh m;
  // For a bed from 0.5 to -10 the posts stand at 0.3, -1.3 and so on to -9.3, seven in all; the
  // gap left at the rear varies with the length.
  for (float z = front - 0.2f; z > rear; z -= 1.6f) m.box({x, bedTop + height / 2, z}, {0.08f, height, 0.08f});
  m.box({x, bedTop + height, zc}, {0.08f, 0.08f, len});
  m.box({x, bedTop + height * 0.5f, zc}, {0.06f, 0.06f, len});
  attach(rail, m, material);
  auto* c = rail->addComponent<BoxCollider>();
  c->setSize({0.1f, height, len});
  c->setCenter({0, height / 2, 0});
  return rail;
}

TruckPaints::TruckPaints(Color cabColour, const std::string& cabName)
    : cab(paint(cabColour, cabName)),
      frame(paint(Color::rgb(45, 46, 50), "TruckFrame")),
      deck(paint(Color::rgb(110, 90, 66), "TruckDeck")),
      steel(paint(Color::rgb(150, 152, 158), "TruckSteel")),
      tyre(paint(Color::rgb(25, 25, 27), "Rubber")),
      rim(paint(Color::rgb(200, 200, 205), "Rim")),
      glass(paint(Color::rgb(120, 170, 200, 200), "TruckGlass")),
      lamp(paint(Color::rgb(255, 245, 200), "HeadLamp")),
      tail(paint(Color::rgb(200, 30, 25), "TailLamp")),
      amber(paint(Color::rgb(255, 150, 20), "Beacon")),
      stripe(paint(Color::rgb(230, 200, 30), "WarningYellow")) {}

Transform* truckCab(Transform* r, const TruckPaints& p, float front, float lift, std::initializer_list<float> stacks) {
  const float y = lift;
  GameObject* cab = node(r, "Cab", {0, 0, 0});
  PartMesh c;
  // Centred 1.15 behind `front` with a depth of 2.3, so its face lands exactly on `front`; with no
  // lift it spans heights 1.0 to 3.4.
  c.box({0, 2.2f + y, front - 1.15f}, {2.5f, 2.4f, 2.3f});
  c.box({0, 1.25f + y, front - 0.15f}, {2.5f, 0.5f, 0.3f});  // step and grille panel
  c.box({0, 3.5f + y, front - 1.4f}, {2.3f, 0.12f, 1.6f});   // roof fairing
  attach(cab, c, p.cab);
  PartMesh trim;
  for (int i = 0; i < 4; ++i) trim.box({0, 1.45f + y + 0.15f * float(i), front + 0.01f}, {1.6f, 0.06f, 0.03f});
  for (float x : stacks) trim.cylinder({x, 1.6f + y, front - 2.4f}, {x, 3.9f + y, front - 2.4f}, 0.08f);
  trim.box({0, 3.0f + y, front - 2.35f}, {2.4f, 1.6f, 0.1f});  // back wall
  for (float x : {-1.35f, 1.35f}) trim.box({x, 2.75f + y, front - 0.2f}, {0.06f, 0.35f, 0.25f});  // mirrors
  part(&cab->transform(), "Grille", trim, p.frame);
  PartMesh win;
  win.box({0, 2.75f + y, front + 0.01f}, {2.2f, 0.95f, 0.04f});
  for (float x : {-1.26f, 1.26f}) win.box({x, 2.7f + y, front - 0.85f}, {0.04f, 0.8f, 1.2f});
  part(r, "Windows", win, p.glass);
  GameObject* lights = node(r, "Lights", {0, 0, 0});
  PartMesh head;
  for (float x : {-0.95f, 0.95f}) head.box({x, 1.1f + y, front + 0.02f}, {0.4f, 0.18f, 0.04f});
  attach(lights, head, p.lamp);
  PartMesh beacons;
  for (float x : {-0.8f, 0.8f}) beacons.cylinder({x, 3.56f + y, front - 1.3f}, {x, 3.72f + y, front - 1.3f}, 0.1f);
  part(&lights->transform(), "Beacons", beacons, p.amber);
  return &lights->transform();
}

namespace {

// Walks depth first. A renderer is copied only along with a mesh filter, and a child is switched
// off after its own subtree is complete.
void copyInto(const GameObject& from, GameObject& to) {
  if (const auto* mf = from.getComponent<MeshFilter>()) {
    to.addComponent<MeshFilter>()->mesh = mf->mesh;
    if (const auto* mr = from.getComponent<MeshRenderer>()) to.addComponent<MeshRenderer>()->material = mr->material;
  }
  for (const Transform* c : from.transform().children()) {
    GameObject* o = GameObject::create(c->gameObject().name(), &to.transform());
    o->transform().setLocalPosition(c->localPosition());
    o->transform().setLocalRotation(c->localRotation());
    o->transform().setLocalScale(c->localScale());
    copyInto(c->gameObject(), *o);
    if (!c->gameObject().activeSelf()) o->setActive(false);
  }
}

}  // namespace

// The root takes the pose given here; the source root's scale and active flag are not read.
// `parent` must not lie inside `source`: the copy is hooked in before the walk, which would then
// reach it and never end.
GameObject* visualCopy(const GameObject& source, const std::string& name, Transform* parent,
                       const Vec3& localPosition, const Quat& localRotation) {
  GameObject* copy = GameObject::create(name, parent);
  copy->transform().setLocalPosition(localPosition);
  copy->transform().setLocalRotation(localRotation);
  copyInto(source, *copy);
  return copy;
}

}  // namespace content
