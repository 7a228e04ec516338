#include "content/machine_parts.h"

#include "content/excavator_model.h"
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
  const Vec3 out = at.x < 0 ? -half : half;
  PartMesh hub;
  hub.cylinder(at + out, at + out * 1.08f, radius * 0.55f);
  hub.cylinder(at + out, at + out * 1.2f, radius * 0.15f);
  part(&w->transform(), "Hub", hub, rim);
  return w;
}

namespace {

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

GameObject* visualCopy(const GameObject& source, const std::string& name, Transform* parent,
                       const Vec3& localPosition, const Quat& localRotation) {
  GameObject* copy = GameObject::create(name, parent);
  copy->transform().setLocalPosition(localPosition);
  copy->transform().setLocalRotation(localRotation);
  copyInto(source, *copy);
  return copy;
}

}  // namespace content
