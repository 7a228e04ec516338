/*
 * Fills the shared rig skeleton with bulldozer parts. bulldozerLayout supplies the joint
 * positions, buildRigSkeleton creates the named nodes from them, and buildBulldozerModel then
 * finds those nodes by path and attaches a mesh to each moving section. The find results are used
 * unchecked, so the paths must match the skeleton's names. Parts are laid out around an unmoved
 * root, which is placed in the world last.
 */
#include "content/bulldozer_model.h"

#include <cmath>

#include "content/excavator_model.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace content {

const RigLayout& bulldozerLayout() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const RigLayout layout = [] {
    RigLayout l;
    l.turntable = {0, 0.9f};
    l.boomFoot = {-0.3f, 0.75f};
    l.boomRestDeg = -10;
    l.boomLength = 2.6f;
    l.armRestInterior = 160;
    l.armLength = 0.5f;
    l.boomBarrel = {1.9f, 1.6f};
    l.boomRod = {1.6f, -0.1f};
    l.boomCylinderX = 0.75f;
    l.armBarrel = {1.0f, -0.25f};
    l.armRod = {-0.2f, -0.1f};
    l.bucketBarrel = {0.05f, 0.2f};
    l.armLinkPivot = {0.3f, 0.15f};
    l.bucketLinkPivot = {-0.05f, 0.25f};
    l.armLinkLength = 0.2f;
    l.bucketLinkLength = 0.25f;
    l.cabControls = {0, 1.3f, -0.8f};
    l.joystickLeft = {-0.3f, 1.75f, -0.8f};
    l.joystickRight = {0.3f, 1.75f, -0.8f};
    l.pedalLeft = {-0.15f, 1.3f, -0.35f};
    l.pedalRight = {0.15f, 1.3f, -0.35f};
    l.cabCamera = {0, 2.2f, -0.7f};
    l.rearCameraLeft = {-0.6f, 2.3f, -1.5f};
    l.rearCameraCenter = {0, 2.45f, -1.5f};
    l.rearCameraRight = {0.6f, 2.3f, -1.5f};
    l.trackX = 1.0f;
    // Equal to half the 0.7 belt height, which puts the underside of the tracks at y = 0.
    l.trackY = 0.35f;
    return l;
  }();
  return layout;
}

GameObject* buildBulldozerModel(const Vec3& position, float heading) {
  GameObject* root = GameObject::create("Model_Bulldozer_New");
  const RigLayout& L = bulldozerLayout();
  auto steel = paint(Color::rgb(60, 62, 68), "CylinderBarrel");
  buildRigSkeleton(root, L, steel, paint(Color::rgb(200, 205, 210), "Chrome"));
  auto yellow = paint(Color::rgb(236, 160, 20), "DozerYellow");
  auto dark = paint(Color::rgb(38, 38, 42), "Rubber");
  auto glass = paint(Color::rgb(120, 170, 200, 150), "Glass");
  Transform* r = &root->transform();
  const Vec3 X{1, 0, 0};

  for (const char* name : {"TrackLeft", "TrackRight"}) {
    Transform* t = r->find(name);
    const Vec3 c = t->position();
    PartMesh belt;
    belt.box(c, {0.55f, 0.7f, 2.6f});
    // The end rollers sit at the box's ends (1.3 is half of 2.6) with a radius of half its height,
    // so they round it off flush; the belt is 3.3 long overall.
    belt.cylinder(c + Vec3(-0.275f, 0, 1.3f), c + Vec3(0.275f, 0, 1.3f), 0.35f);
    belt.cylinder(c + Vec3(-0.275f, 0, -1.3f), c + Vec3(0.275f, 0, -1.3f), 0.35f);
    attach(&t->gameObject(), belt, dark);
  }

  Transform* table = r->find("Armature/TurnAxis");
  PartMesh bodyM;
  bodyM.box({0, 0.95f, 0}, {1.6f, 0.5f, 3.2f});           // frame between the tracks
  bodyM.box({0, 1.4f, 0.55f}, {1.3f, 0.75f, 1.9f});       // engine hood
  bodyM.box({0, 1.2f, -1.15f}, {1.9f, 0.4f, 1.0f});       // fenders under the cab
  attach(&table->find("Cube")->gameObject(), bodyM, yellow);
  PartMesh cabM;
  cabM.box({0, 2.35f, -0.95f}, {1.3f, 0.1f, 1.2f});       // roof
  // Posts reach from y = 1.35 to 2.35 and end inside the roof slab, which spans 2.30 to 2.40, so
  // no gap shows.
  for (float x : {-0.6f, 0.6f})
    for (float z : {-1.5f, -0.4f}) cabM.box({x, 1.85f, z}, {0.08f, 1.0f, 0.08f});
  attach(&table->find("Vert.009")->gameObject(), cabM, yellow);
  PartMesh win;
  win.box({0, 1.9f, -0.4f}, {1.1f, 0.8f, 0.03f});
  part(table, "CabWindow", win, glass);

  // Push arms on both sides, from the pivot to the blade.
  Transform* boomAxis = table->find("Bone.001/BoomAxis");
  const Vec3 foot = L.boomPoint({0, 0}), elbow = L.elbow();
  PartMesh arms;
  // At 1.42 with a width of 0.14 the arms' inner faces are at 1.35, clear of the belts, whose
  // outer faces are at 1.275 (trackX 1.0 plus half of 0.55).
  for (float x : {-1.42f, 1.42f}) {
    arms.beam(foot + X * x, elbow + X * x, 0.14f, 0.22f);
    arms.cylinder(foot + X * (x - 0.1f), foot + X * (x + 0.1f), 0.14f);
  }
  arms.beam(foot - X * 1.42f, foot + X * 1.42f, 0.12f, 0.12f, {0, 0, 1});
  attach(&boomAxis->find("Cube.010")->gameObject(), arms, yellow);
  Transform* armAxis = boomAxis->find("Bone.003/ArmAxis");
  PartMesh stub;
  // The cross tube hangs on the arm joint's node, not the boom's, so it turns together with the
  // stub that runs to the bucket pin.
  stub.beam(elbow - X * 1.42f, elbow + X * 1.42f, 0.16f, 0.16f, {0, 0, 1});
  stub.beam(elbow, L.bucketPin(), 0.3f, 0.2f);
  attach(&armAxis->find("Vert.001")->gameObject(), stub, yellow);

  // The blade: a curved moldboard with a cutting edge and end bits.
  Transform* bucketMesh = armAxis->find("ArmAxis.002/ArmAxis.003/BucketAxis/Vert.002");
  // A child at the bucket mesh's own pose, so the joint that tilts the bucket carries the blade
  // with it.
  GameObject* blade = node(bucketMesh, "Bulldozer:Bulldozer", bucketMesh->position(), bucketMesh->rotation());
  const Vec3 pin = L.bucketPin();
  PartMesh moldboard;
  const float halfWidth = 1.75f;
  // This is the curve below at a = 0, so the first segment starts on it without a step.
  Vec3 prev = pin + Vec3(0, -0.05f, 0.35f);
  for (int i = 1; i <= 6; ++i) {
    const float a = float(i) / 6.0f * 1.4f;  // radians around the curve
    // Relative to the pin, the curve rises from height -0.05 at z = 0.35, bulges to about 0.364,
    // then leans back to height 0.97 at z = 0.16 when a = 1.4.
    const Vec3 p = pin + Vec3(0, -0.05f + 1.15f * std::sin(a) * 0.9f, 0.35f - 0.35f * (1 - std::cos(a)) + 0.1f * std::sin(a));
    moldboard.beam(prev, p, 2 * halfWidth, 0.06f);
    prev = p;
  }
  moldboard.beam(pin + Vec3(-halfWidth, -0.05f, 0.4f), pin + Vec3(halfWidth, -0.05f, 0.4f), 0.1f, 0.12f, {0, 0, 1});
  for (float x : {-halfWidth, halfWidth}) moldboard.box(pin + Vec3(x, 0.45f, 0.25f), {0.06f, 1.0f, 0.5f});
  attach(blade, moldboard, yellow);
  (void)steel;

  // Placed last because the track and blade code reads node positions and mixes them with layout
  // coordinates; the two agree only while the root is unmoved.
  root->transform().setPositionAndRotation(position, math::euler(0, heading, 0));
  return root;
}

}  // namespace content
