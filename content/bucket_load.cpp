#include "content/bucket_load.h"

#include <cmath>

#include "content/excavator_model.h"
#include "content/site_props.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/scene/game_object.h"
#include "game/machines/CollisionDetect.h"
#include "game/machines/PickUP.h"

using namespace yw;

namespace content {

namespace {

// A hidden child of the bucket at `local` (the bucket's frame), with a mesh
// built around its own origin.
GameObject* piece(Transform* bucket, const char* name, const Vec3& local, const std::shared_ptr<const Mesh>& mesh,
                  const Vec3& scale, std::shared_ptr<Material> m) {
  GameObject* o = GameObject::create(name, bucket);
  o->transform().setLocalPosition(local);
  o->transform().setLocalScale(scale);
  o->addComponent<MeshFilter>()->mesh = mesh;
  o->addComponent<MeshRenderer>()->material = std::move(m);
  o->setActive(false);
  return o;
}

// A falling stream: a plumb pivot at the lip, the mesh hanging 1.4 below it.
GameObject* stream(Transform* bucket, const char* name, const Vec3& lip, std::shared_ptr<Material> m) {
  GameObject* pivot = GameObject::create(name, bucket);
  pivot->transform().setLocalPosition(lip);
  pivot->addComponent<StreamPlumb>();
  GameObject* mesh = piece(&pivot->transform(), "Stream", {0, -0.7f, 0}, Mesh::cylinder(), {0.6f, 0.7f, 0.4f}, m);
  mesh->setActive(true);
  pivot->setActive(false);
  return pivot;
}

std::shared_ptr<Material> streaked(Color c, const std::string& name) {
  auto m = paint(c, name);
  m->mainTexture = streakTexture(c);
  m->setColor(Color::white());
  return m;
}

}  // namespace

std::shared_ptr<Texture> streakTexture(Color base) {
  auto t = std::make_shared<Texture>(16, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 16; ++x) {
      const float k = 0.75f + 0.25f * std::sin(float(y) * 0.4f + float(x * 7 % 5));
      t->setPixel(x, y, {base.r * k, base.g * k, base.b * k, 1});
    }
  return t;
}

PickUP* addBucketLoad(GameObject* excavator) {
  const RigLayout& L = excavatorLayout();
  Transform* bucket = excavator->transform().find(
      "Armature/TurnAxis/Bone.001/BoomAxis/Bone.003/ArmAxis/ArmAxis.002/ArmAxis.003/BucketAxis/Vert.002");
  // The bucket's frame is the machine's at rest, with its origin on the bucket pin.
  auto local = [&](Planar p) { return L.bucketPoint(p) - L.bucketPin(); };
  const Vec3 cavity = local({0.45f, 0.35f});
  const Vec3 teeth = local({1.22f, 0.08f});

  GameObject* loadZone = GameObject::create("BucketLoad", bucket);
  const Vec3 mid = (cavity + teeth) * 0.5f;
  loadZone->transform().setLocalPosition(mid);
  auto* zone = loadZone->addComponent<BoxCollider>();
  zone->setSize(glm::abs(teeth - cavity) + Vec3(1.1f, 0.7f, 0.7f));
  zone->setIsTrigger(true);
  auto* pu = loadZone->addComponent<PickUP>();

  GameObject* edgeObj = GameObject::create("BucketEdge", &loadZone->transform());
  edgeObj->transform().setLocalPosition(teeth - mid);
  auto* edge = edgeObj->addComponent<BoxCollider>();
  edge->setSize({1.0f, 0.3f, 0.3f});
  edge->setIsTrigger(true);
  edgeObj->addComponent<CollisionDetect>()->instance_PU = pu;

  auto sand = streaked(Color::rgb(196, 160, 100), "SandLoad");
  auto gravel = streaked(Color::rgb(126, 122, 116), "GravelLoad");
  pu->pickedSand = piece(bucket, "PickedSand", cavity, Mesh::sphere(), {1.0f, 0.55f, 0.75f}, sand);
  pu->pickedGravel = piece(bucket, "PickedGravel", cavity, Mesh::sphere(), {1.0f, 0.6f, 0.8f}, gravel);
  const Vec3 lip = local({1.0f, 0.35f});
  pu->sandDropping = stream(bucket, "SandDropping", lip, sand);
  pu->gravelDropping = stream(bucket, "GravelDropping", lip, gravel);
  return pu;
}

void StreamPlumb::onLateUpdate() { transform().setRotation({1, 0, 0, 0}); }

Pile buildPile(const Vec3& position, float radius) {
  Pile p{};
  p.root = GameObject::create("DigPile");
  p.root->setTag("Parcel");
  p.root->transform().setPosition(position);
  // Up to the tops of the heaps, so the teeth meet it where they meet soil.
  p.root->addComponent<BoxCollider>()->setSize(Vec3(2 * radius));
  // Nested heaps on one seed, each inside the one around it: a scoop leaves a
  // smaller heap, and the base stays when the three parts are gone.
  auto heap = [&](const char* name, float k) {
    SitePropParams s;
    s.size = Vec3(2.7f, 1.25f, 2.55f) * (radius * k);
    s.color = Color::rgb(150, 118, 78);
    s.style = "dirt";
    s.solid = false;
    s.seed = 17;
    std::string error;
    GameObject* o = buildSiteProp("pile", name, &p.root->transform(), s, &error);
    if (!o) log::error("dig pile: " + error);
    return o;
  };
  p.big = heap("bigObject", 1.0f);
  p.medium = heap("mediumObject", 0.8f);
  p.small = heap("smallObject", 0.62f);
  heap("Base", 0.42f);
  return p;
}

}  // namespace content
