/*
 * Builds an articulated digger out of boxes, cylinders, spheres and plates and hangs them on a
 * hierarchy of pivots. Layout numbers in the (h, y) plane become world rest points, the skeleton
 * places pivots at those points, and the mesh pass looks the pivots up by path and fills them.
 * Geometry is gathered in world rest coordinates by PartMesh and converted to an object's local
 * space when attached, so a part has to stand in its rest pose at that moment. For the same reason
 * the root stays at the origin until skeleton and meshes are done, and is moved to its final place
 * last.
 */
#include "content/excavator_model.h"

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

using namespace yw;

namespace content {

namespace {

Planar add(Planar a, Planar b) { return {a.h + b.h, a.y + b.y}; }
Planar scale(Planar a, float k) { return {a.h * k, a.y * k}; }
// Unit direction at an angle above the horizontal: 0 gives forward (1, 0), 90 gives straight up
// (0, 1).
Planar dirDeg(float deg) { return {std::cos(deg * math::kDeg2Rad), std::sin(deg * math::kDeg2Rad)}; }
// Counter-clockwise in the (h, y) plane: from forward toward up.
Planar turn(Planar v, float deg) {
  const float c = std::cos(deg * math::kDeg2Rad), s = std::sin(deg * math::kDeg2Rad);
  return {v.h * c - v.y * s, v.h * s + v.y * c};
}
// Lifts a planar point into 3D: h becomes z, y stays y, and x is the sideways offset from the
// model plane.
Vec3 at(Planar p, float x = 0) { return {x, p.y, p.h}; }
Vec3 dir3(Planar p) { return {0, p.y, p.h}; }

// Rotation whose local x, y and z axes are r, u and f. The three must be unit length, mutually
// perpendicular and ordered so that r × u = f; a mirrored set is not a rotation and the quaternion
// would be meaningless.
Quat frame(const Vec3& r, const Vec3& u, const Vec3& f) { return glm::normalize(glm::quat_cast(glm::mat3(r, u, f))); }

// Rest pose of a part aimed at a point: +y along the line to it.
Quat aimed(const Vec3& from, const Vec3& to, const Vec3& hint) {
  // lookRotation puts local z on the line, and the quarter turn about local x then brings y there
  // instead. Local z ends up facing away from the hint, so the hint decides which local axis lies
  // sideways. It must not be parallel to the line.
  return math::rotateLocal(math::lookRotation(to - from, hint), {90, 0, 0});
}

}  // namespace

// ---- layout ----

Vec3 RigLayout::boomPoint(Planar st, float x) const {
  // Steps s along the boom direction and t along the perpendicular below it, starting from the
  // foot. A negative t therefore lies above the boom line.
  const Planar w = dirDeg(boomRestDeg), below = turn(w, -90);
  return at(add(boomFoot, add(scale(w, st.h), scale(below, st.y))), x);
}

// With the default numbers: 4.2 along a boom at -2 degrees from (1, 2.4) gives about h 5.20, y
// 2.25.
Vec3 RigLayout::elbow() const { return boomPoint({boomLength, 0}); }

Vec3 RigLayout::armPoint(Planar st, float x) const {
  // An interior angle of 180 would continue the boom in a straight line, so the arm is folded down
  // by what is missing from 180. At 35 that is a turn of -145 from -2, which points the arm at
  // -147 degrees, back and down; n then points at -57, away from the boom.
  const Planar u = turn(dirDeg(boomRestDeg), -(180 - armRestInterior)), n = turn(u, 90);
  const Vec3 e = elbow();
  // Back from 3D to the plane: z is h.
  const Planar l{e.z, e.y};
  return at(add(l, add(scale(u, st.h), scale(n, st.y))), x);
}

// With the default numbers this is about h 3.02, y 0.84, which is 2.6 from the elbow toward the
// machine.
Vec3 RigLayout::bucketPin() const { return armPoint({armLength, 0}); }

// At bucket angle 0 the bucket shares the arm's axes, so its points are arm points shifted by the
// arm's length.
Vec3 RigLayout::bucketPoint(Planar st, float x) const { return armPoint({armLength + st.h, st.y}, x); }

// Works in arm coordinates, so the result has to go through armPoint to become a world point. With
// the defaults the pivots are (2.13, 0.17) and (2.49, 0.48), d is about 0.475, along 0.013 and
// across 0.83, and the joint comes out near (1.60, 0.81).
Planar RigLayout::linkageJoint() const {
  // Circles about the arm-side pivot and the bucket-side pivot; the meeting
  // point away from the boom.
  const Planar a = armLinkPivot, b{armLength + bucketLinkPivot.h, bucketLinkPivot.y};
  // The pivots must not coincide, since d is divided by below.
  const float dh = b.h - a.h, dy = b.y - a.y, d = std::sqrt(dh * dh + dy * dy);
  const float ra = armLinkLength, rb = bucketLinkLength;
  // Distance from a, measured toward b, to the foot of the perpendicular through both circle
  // intersections.
  const float along = (ra * ra - rb * rb + d * d) / (2 * d);
  // If the links are too short or too unequal to meet, the radicand goes negative; clamping it to
  // 0 yields a point on the pivot line instead of NaN.
  const float across = std::sqrt(std::max(ra * ra - along * along, 0.0f));
  // Adding across along (-e.y, e.h), a left turn from e, picks one of the two intersections.
  // Flipping that sign would fold the linkage to the other side.
  const Planar e{dh / d, dy / d};
  return {a.h + e.h * along - e.y * across, a.y + e.y * along + e.h * across};
}

// One shared layout, created on the first call and kept for the life of the program, so the
// returned reference stays valid.
const RigLayout& excavatorLayout() {
  static const RigLayout layout;
  return layout;
}

// ---- meshes ----

void PartMesh::append(const Mesh& m, const Mat4& toWorld) {
  // Shapes are scaled unevenly, and normals need the inverse transpose to stay perpendicular to
  // their surfaces. No scale component may be zero, or the matrix has no inverse.
  const glm::mat3 normalM = glm::transpose(glm::inverse(glm::mat3(toWorld)));
  // Taken before the vertices are added, because the appended indices count from the start of the
  // incoming mesh and must be shifted past what is already stored.
  const unsigned base = unsigned(mesh_->vertices.size());
  for (const Vertex& v : m.vertices)
    mesh_->vertices.push_back({Vec3(toWorld * Vec4(v.position, 1)), glm::normalize(normalM * v.normal), v.uv});
  for (unsigned i : m.indices) mesh_->indices.push_back(base + i);
}

void PartMesh::box(const Vec3& center, const Vec3& size, const Quat& rotation) {
  append(*Mesh::cube(), math::trs(center, rotation, size));
}

void PartMesh::beam(const Vec3& a, const Vec3& b, float width, float thickness, const Vec3& side) {
  const Vec3 d = b - a;
  const float len = glm::length(d);
  // A segment with practically no length adds nothing; dividing by its length would spoil the
  // direction.
  if (len < 1e-6f) return;
  // Local z along the beam, x along `side`.
  const Vec3 f = d / len;
  // The up axis is perpendicular to both the beam and `side`, which leaves the width running along
  // `side`. A `side` parallel to the beam would make the cross product zero and the normalized
  // result invalid.
  const Vec3 u = glm::normalize(glm::cross(f, side));
  append(*Mesh::cube(), math::trs((a + b) * 0.5f, math::lookRotation(f, u), {width, thickness, len}));
}

// Like beam, a degenerate segment adds nothing. The up hint switches from y to x when the segment
// is nearly vertical, since a hint parallel to the direction leaves the rotation undefined.
void PartMesh::cylinder(const Vec3& a, const Vec3& b, float radius) {
  const Vec3 d = b - a;
  const float len = glm::length(d);
  if (len < 1e-6f) return;
  // The primitive runs along y; turn y onto the segment.
  const Quat r = math::rotateLocal(math::lookRotation(d / len, std::abs(d.y) < 0.99f * len ? Vec3(0, 1, 0) : Vec3(1, 0, 0)), {90, 0, 0});
  // The scale treats the primitive as 1 across and 2 tall: radius 0.11 and length 1.45 give (0.22,
  // 0.725, 0.22).
  append(*Mesh::cylinder(), math::trs((a + b) * 0.5f, r, {radius * 2, len * 0.5f, radius * 2}));
}

void PartMesh::sphere(const Vec3& center, float radius) {
  append(*Mesh::sphere(), math::trs(center, {1, 0, 0, 0}, Vec3(radius * 2)));
}

// Stores the outline twice with opposite x normals, then cuts each copy into a fan from the first
// point. The fan fits convex outlines; a dent could be covered over. Six points give 12 vertices
// and 4 triangles a side.
void PartMesh::plate(const std::vector<Vec3>& outline) {
  if (outline.size() < 3) return;
  const unsigned base = unsigned(mesh_->vertices.size());
  for (float side : {1.0f, -1.0f})
    for (const Vec3& p : outline) mesh_->vertices.push_back({p, {side, 0, 0}, {0, 0}});
  const unsigned n = unsigned(outline.size());
  for (unsigned i = 1; i + 1 < n; ++i) {
    for (unsigned k : {0u, i, i + 1}) mesh_->indices.push_back(base + k);
    // The second copy starts n vertices later and swaps two corners, so its triangles face the
    // other way.
    for (unsigned k : {0u, i + 1, i}) mesh_->indices.push_back(base + n + k);
  }
}

bool PartMesh::empty() const { return mesh_->vertices.empty(); }

// Converts the gathered world-space geometry into the space of `into` as it is posed now. The
// gathered mesh is left untouched, so it can be built again for another object.
std::shared_ptr<const Mesh> PartMesh::build(const std::string& name, const Transform& into) const {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  const Mat4 toLocal = into.worldToLocalMatrix();
  const glm::mat3 normalM = glm::transpose(glm::inverse(glm::mat3(toLocal)));
  m->vertices.reserve(mesh_->vertices.size());
  for (const Vertex& v : mesh_->vertices)
    m->vertices.push_back({Vec3(toLocal * Vec4(v.position, 1)), glm::normalize(normalM * v.normal), v.uv});
  m->indices = mesh_->indices;
  // Bounds depend on the converted positions, so they are computed after the vertices are in.
  m->recalculateBounds();
  return m;
}

std::shared_ptr<Material> paint(Color c, const std::string& name) {
  auto m = std::make_shared<Material>(c);
  m->name = name;
  return m;
}

// The object must already stand in its rest pose: its current transform is what the mesh is
// converted with, and later movement carries the mesh along.
void attach(GameObject* o, const PartMesh& m, std::shared_ptr<Material> material) {
  o->addComponent<MeshFilter>()->mesh = m.build(o->name(), o->transform());
  o->addComponent<MeshRenderer>()->material = std::move(material);
}

GameObject* node(Transform* parent, const std::string& name, const Vec3& position, const Quat& rotation) {
  GameObject* o = GameObject::create(name, parent);
  // Sets the world pose, not the local one. A child given the default rotation under a turned
  // parent is therefore aligned with the world at rest, not with its parent.
  o->transform().setPositionAndRotation(position, rotation);
  return o;
}

// The child takes over the parent's pose, so its mesh turns about the parent's pivot without any
// offset of its own.
GameObject* part(Transform* parent, const std::string& name, const PartMesh& m, std::shared_ptr<Material> material) {
  GameObject* o = node(parent, name, parent->position(), parent->rotation());
  attach(o, m, std::move(material));
  return o;
}

// ---- skeleton ----

namespace {

// One cylinder: barrel pivot (under barrelParent) aimed at the rod pivot, rod
// pivot (under rodParent) aimed back at the barrel pivot. Barrel and rod
// meshes run along their pivot's +y.
struct CylinderSpec {
  // Both parents must already be in their rest pose, and both pin positions are given in world
  // rest coordinates.
  Transform* barrelParent;
  std::string barrelName;
  Vec3 barrelAt;
  Transform* rodParent;
  std::string rodName;
  Vec3 rodAt;
  float radius;
  // Up hint for both aims; it must not run along the line between the pins.
  Vec3 hint;
  RigLayout::Halves halves;
};

// Barrel and rod each start at their own pin and reach toward the other, so they overlap and can
// slide as the pins move. The boom cylinder's pins are about 1.52 apart at rest while its halves
// add up to 2.85, an overlap of about 1.33. The pins must not coincide, as the direction between
// them is normalized.
void cylinderPair(const CylinderSpec& c, std::shared_ptr<Material> steel, std::shared_ptr<Material> chrome) {
  const float barrelLen = c.halves.barrel, rodLen = c.halves.rod;
  GameObject* barrel = node(c.barrelParent, c.barrelName, c.barrelAt, aimed(c.barrelAt, c.rodAt, c.hint));
  GameObject* rod = node(c.rodParent, c.rodName, c.rodAt, aimed(c.rodAt, c.barrelAt, c.hint));
  const Vec3 toRod = glm::normalize(c.rodAt - c.barrelAt);
  PartMesh b, r;
  b.cylinder(c.barrelAt, c.barrelAt + toRod * barrelLen, c.radius);
  // A short sideways pin, 0.16 wide, forms the eye at the barrel's pivot; the rod gets one too.
  b.cylinder(c.barrelAt - Vec3(0.08f, 0, 0), c.barrelAt + Vec3(0.08f, 0, 0), c.radius * 0.8f);
  r.cylinder(c.rodAt, c.rodAt - toRod * rodLen, c.radius * 0.5f);
  r.cylinder(c.rodAt - Vec3(0.08f, 0, 0), c.rodAt + Vec3(0.08f, 0, 0), c.radius * 0.7f);
  part(&barrel->transform(), c.barrelName + "Barrel", b, steel);
  part(&rod->transform(), c.rodName + "Rod", r, chrome);
}

}  // namespace

// Parents are created before their children, and each node is placed in world coordinates, so the
// root must stand at the origin. The names form the paths that excavatorMeshes searches, so
// renaming or reparenting a node here means changing it there too.
void buildRigSkeleton(GameObject* rootObj, const RigLayout& L, std::shared_ptr<Material> steel,
                      std::shared_ptr<Material> chrome) {
  Transform* root = &rootObj->transform();
  const Vec3 X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
  const Quat I{1, 0, 0, 0};
  const Vec3 tableAt = at(L.turntable);
  node(root, "TrackLeft", {-L.trackX, L.trackY, 0});
  node(root, "TrackRight", {L.trackX, L.trackY, 0});
  // The body frame: right is the machine's forward, up lies horizontal.
  Transform* armature = &node(root, "Armature", tableAt, frame(Z, X, Y))->transform();
  // The turntable turns about its up; at rest its right is the body's right.
  Transform* table = &node(armature, "TurnAxis", tableAt, frame(Z, Y, -X))->transform();
  // Empty holders aligned with the world; excavatorMeshes gives them the upper body and the cab.
  node(table, "Cube", tableAt);
  node(table, "Vert.009", tableAt);

  auto camera = [&](const char* name, const Vec3& p, const Quat& r, bool on) {
    auto* c = node(table, name, p, r)->addComponent<Camera>();
    // A near plane this close keeps cab parts right in front of the eye from being cut away.
    c->nearClipPlane = 0.05f;
    c->depth = 1;
    c->setEnabled(on);
  };
  // The cab view starts enabled and looks slightly down; the rear views below start disabled and
  // are turned 180 degrees.
  camera("Camera", L.cabCamera, math::euler(8, 0, 0), true);
  for (auto [name, p] : {std::pair{"RearCameraRight", L.rearCameraRight}, std::pair{"RearCameraCenter", L.rearCameraCenter},
                         std::pair{"RearCameraLeft", L.rearCameraLeft}})
    camera(name, p, math::euler(12, 180, 0), false);

  // Cab controls: joysticks tilt fore and aft about their local z, sideways
  // about local x; pedals and travel levers tilt about local x (lateral).
  Transform* cab = &node(table, "TurnAxis.001", L.cabControls)->transform();
  auto joystick = [&](const char* holder, const char* name, const Vec3& p) {
    Transform* h = &node(cab, holder, p)->transform();
    Transform* j = &node(h, name, p, frame(Z, Y, -X))->transform();
    PartMesh m;
    // The shaft begins at the pivot itself, so tilting the joystick swings the knob while the foot
    // stays put.
    m.cylinder(p, p + Vec3(0, 0.28f, 0), 0.018f);
    m.sphere(p + Vec3(0, 0.3f, 0), 0.035f);
    part(j, std::string(name) + "Stick", m, steel);
  };
  joystick("TurnAxis.002", "JoystickLeftAxis", L.joystickLeft);
  joystick("TurnAxis.003", "JoystickRightAxis", L.joystickRight);
  // Pedal plate and hand lever hang on separate branches under one holder, so either can tilt
  // without moving the other. The lever pivots 0.12 above and 0.05 behind the pedal's pivot.
  auto pedal = [&](const char* holder, const char* axis, const char* base, const char* lever, const Vec3& p) {
    Transform* h = &node(cab, holder, p)->transform();
    Transform* a = &node(h, axis, p)->transform();
    PartMesh plate;
    plate.box(p + Vec3(0, 0.02f, 0.1f), {0.16f, 0.03f, 0.26f}, math::euler(-25, 0, 0));
    part(a, std::string(axis) + "Plate", plate, steel);
    Transform* b = &node(h, base, p)->transform();
    const Vec3 lp = p + Vec3(0, 0.12f, -0.05f);
    Transform* l = &node(b, lever, lp)->transform();
    PartMesh stick;
    stick.cylinder(lp, lp + Vec3(0, 0.45f, 0.05f), 0.015f);
    stick.sphere(lp + Vec3(0, 0.47f, 0.05f), 0.03f);
    part(l, std::string(lever) + "Stick", stick, steel);
  };
  pedal("TurnAxis.004", "PedalRightAxis", "PedalRight", "LeverRightAxis", L.pedalRight);
  pedal("TurnAxis.005", "PedalLeftAxis", "PedalLeft", "LeverLeftAxis", L.pedalLeft);

  // Boom: turns about the machine's left, so a positive angle raises it.
  const Vec3 foot = at(L.boomFoot);
  // Boom axes: local z runs along the boom and local y toward its underside, which leaves local x
  // pointing left.
  const Planar w = dirDeg(L.boomRestDeg), under = turn(w, -90);
  Transform* bone1 = &node(table, "Bone.001", foot)->transform();
  Transform* boom = &node(bone1, "BoomAxis", foot, frame(-X, dir3(under), dir3(w)))->transform();
  node(boom, "Cube.010", foot);

  // Arm: turns about the machine's right, so a positive angle opens the elbow
  // (the rig writes -v); the bucket turns the same way, curling with +v.
  const Vec3 elbow = L.elbow();
  // The same directions as in armPoint; the two must agree or the arm's pivots would be turned
  // away from the points placed on it.
  const Planar u = turn(w, -(180 - L.armRestInterior)), n = turn(u, 90);
  // Used for the arm and the three bucket pivots below it, so those start with no rotation
  // relative to the arm.
  const Quat armFrame = frame(X, dir3(n), dir3(u));
  node(boom, "Cylinder.023", elbow);
  Transform* bone3 = &node(boom, "Bone.003", elbow)->transform();
  Transform* arm = &node(bone3, "ArmAxis", elbow, armFrame)->transform();
  node(arm, "Vert.001", elbow);
  const Vec3 pin = L.bucketPin();
  node(arm, "Cylinder.041", pin);
  Transform* arm2 = &node(arm, "ArmAxis.002", pin, armFrame)->transform();
  Transform* arm3 = &node(arm2, "ArmAxis.003", pin, armFrame)->transform();
  Transform* bucketAxis = &node(arm3, "BucketAxis", pin, armFrame)->transform();
  node(bucketAxis, "Vert.002", pin);

  // Boom cylinders: barrels on the turntable, rods on the boom's underside.
  for (float side : {1.0f, -1.0f}) {
    const bool right = side > 0;
    const Vec3 barrelAt = at(L.boomBarrel, side * L.boomCylinderX);
    const Vec3 rodAt = L.boomPoint(L.boomRod, side * L.boomCylinderX);
    // The bracket hangs on Bone.001, above BoomAxis, so it stays behind when the boom turns, while
    // the rod bone under BoomAxis goes along.
    Transform* bracket = &node(bone1, right ? "Bone.011" : "Bone.012", barrelAt)->transform();
    Transform* rodBone = &node(boom, right ? "Bone.015" : "Bone.016", rodAt)->transform();
    // Each target sits at the opposite pin and belongs to the part carrying that pin, so it marks
    // where the other half must point as the boom moves.
    node(boom, right ? "BoomCylinderRight1Target" : "BoomCylinderLeft1Target", rodAt);
    node(table, right ? "BoomCylinderRight2Target" : "BoomCylinderLeft2Target", barrelAt);
    cylinderPair({bracket, right ? "BoomCylinderRightAxis1" : "BoomCylinderLeftAxis1", barrelAt, rodBone,
                  right ? "BoomCylinderRightAxis2" : "BoomCylinderLeftAxis2", rodAt, 0.11f, X, L.boomHalves},
                 steel, chrome);
  }

  // Arm cylinder: barrel on top of the boom, rod on the arm's heel.
  const Vec3 armBarrelAt = L.boomPoint(L.armBarrel), heel = L.armPoint(L.armRod);
  node(boom, "ArmCylinder2Target", armBarrelAt);
  node(arm, "ArmCylinder1Target", heel);
  Transform* bone10 = &node(arm, "Bone.010", heel)->transform();
  cylinderPair({boom, "ArmCylinderAxis1", armBarrelAt, bone10, "ArmCylinderAxis2", heel, 0.12f, X, L.armHalves}, steel, chrome);

  // Bucket linkage: the arm-side link and the bucket-side link meet at the
  // joint that also carries the bucket cylinder's rod.
  const Vec3 joint = L.armPoint(L.linkageJoint());
  const Vec3 armLinkAt = L.armPoint(L.armLinkPivot), bucketLinkAt = L.bucketPoint(L.bucketLinkPivot);
  const Vec3 barrelAt = L.armPoint(L.bucketBarrel);
  // Parented to ArmAxis.002 and not to the bucket, so curling the bucket does not drag this link
  // with it. With X as the hint its local z lies sideways.
  Transform* armLink = &node(arm2, "ArmLinkageAxis", armLinkAt, aimed(armLinkAt, joint, X))->transform();
  node(armLink, "BucketCylinder1Target", joint);
  node(arm, "BucketCylinder2Target", barrelAt);
  // The rod pivot is a child of the arm link, so the link's swing carries the rod end along at the
  // joint.
  cylinderPair({arm, "BucketCylinderAxis1", barrelAt, armLink, "BucketCylinderAxis2", joint, 0.1f, X, L.bucketHalves}, steel, chrome);
  Transform* arm5 = &node(bucketAxis, "ArmAxis.005", bucketLinkAt)->transform();
  // Here the hint is Z, which puts local x sideways instead. At rest the link rises only about 13
  // degrees from Z, so the hint is still usable.
  Transform* bucketLink = &node(arm5, "BucketLinkageAxis", bucketLinkAt, aimed(bucketLinkAt, joint, Z))->transform();
  node(bucketLink, "ArmLinkageTarget", joint);
  PartMesh al, bl;
  // The arm link's bars cover x 0.23 to 0.29 and the bucket link's 0.13 to 0.19 on each side, so
  // they pass with a gap of 0.04. The cross pin reaches 0.3 and spans both pairs.
  for (float x : {-0.26f, 0.26f}) al.beam(armLinkAt + Vec3(x, 0, 0), joint + Vec3(x, 0, 0), 0.06f, 0.16f);
  for (float x : {-0.16f, 0.16f}) bl.beam(bucketLinkAt + Vec3(x, 0, 0), joint + Vec3(x, 0, 0), 0.06f, 0.18f);
  al.cylinder(joint - Vec3(0.3f, 0, 0), joint + Vec3(0.3f, 0, 0), 0.06f);
  part(armLink, "ArmLink", al, steel);
  part(bucketLink, "BucketLink", bl, steel);

  // Hook: authored as the aim leaves it when it faces the ground below.
  const Quat hookRest = math::rotateLocal(math::lookRotation({0, -1, 0}, Z), {0, 210, 0});
  Transform* hook = &node(bucketLink, "HookMainAxis", bucketLinkAt, hookRest)->transform();
  PartMesh h;
  // Drawn hanging straight down in world space; part removes the pivot's own rotation, so the
  // shape can ignore hookRest.
  h.cylinder(bucketLinkAt, bucketLinkAt - Vec3(0, 0.25f, 0), 0.03f);
  h.beam(bucketLinkAt - Vec3(0, 0.25f, 0), bucketLinkAt - Vec3(0, 0.42f, 0.08f), 0.05f, 0.05f);
  h.beam(bucketLinkAt - Vec3(0, 0.42f, 0.08f), bucketLinkAt - Vec3(0, 0.34f, 0.16f), 0.05f, 0.05f);
  part(hook, "Hook", h, steel);
  (void)I;
}

// ---- the excavator ----

namespace {

// Runs after buildRigSkeleton and before the root is moved: it finds pivots by path and draws
// around them in world rest coordinates. Many sizes are plain numbers fitted to the default
// layout, so a changed layout needs them adjusted as well.
void excavatorMeshes(GameObject* rootObj, const RigLayout& L) {
  Transform* root = &rootObj->transform();
  auto yellow = paint(Color::rgb(242, 176, 22), "ExcavatorYellow");
  auto dark = paint(Color::rgb(40, 40, 44), "Rubber");
  auto steel = paint(Color::rgb(70, 72, 78), "Steel");
  auto glass = paint(Color::rgb(150, 190, 215, 70), "Glass");  // light tint: the cab view looks through it
  const Vec3 X{1, 0, 0};

  // Tracks: belt with rounded ends, rollers and a sprocket.
  for (const char* name : {"TrackLeft", "TrackRight"}) {
    GameObject* t = root->find(name) ? &root->find(name)->gameObject() : nullptr;
    const Vec3 c = t->transform().position();
    PartMesh belt;
    // The track centre is at height 0.4, so a belt 0.8 high touches the ground at y 0. The end
    // cylinders sit at half the box length and extend the track to 4.2 overall.
    belt.box(c, {0.6f, 0.8f, 3.4f});
    belt.cylinder(c + Vec3(-0.3f, 0, 1.7f), c + Vec3(0.3f, 0, 1.7f), 0.4f);
    belt.cylinder(c + Vec3(-0.3f, 0, -1.7f), c + Vec3(0.3f, 0, -1.7f), 0.4f);
    attach(t, belt, dark);
    PartMesh frameM;
    // Slightly wider than the belt, so 0.02 of steel shows on each side.
    frameM.box(c + Vec3(0, 0.05f, 0), {0.64f, 0.4f, 3.0f});
    for (float z : {-1.1f, -0.37f, 0.37f, 1.1f})
      frameM.cylinder(c + Vec3(-0.33f, -0.22f, z), c + Vec3(0.33f, -0.22f, z), 0.12f);
    part(&t->transform(), std::string(name) + "Frame", frameM, steel);
  }
  PartMesh carbody;
  carbody.box({0, 0.6f, 0}, {1.7f, 0.45f, 1.6f});
  carbody.cylinder({0, 0.8f, 0}, {0, 1.0f, 0}, 0.9f);
  // Child of the root, not of the turntable, so it stays with the tracks when the upper structure
  // turns. Its cylinder ends at y 1.0, where the deck begins.
  part(root, "CarBody", carbody, steel);

  Transform* table = root->find("Armature/TurnAxis");
  // Upper structure: deck, engine hood and a rounded counterweight.
  PartMesh bodyM;
  bodyM.box({0, 1.45f, -0.4f}, {2.8f, 0.9f, 3.4f});
  bodyM.box({0.35f, 2.15f, -1.35f}, {2.1f, 0.5f, 1.5f});
  bodyM.cylinder({-1.4f, 1.55f, -1.9f}, {1.4f, 1.55f, -1.9f}, 0.55f);
  attach(&table->find("Cube")->gameObject(), bodyM, yellow);
  PartMesh boomBase;
  boomBase.box({0, 1.7f, 1.05f}, {0.9f, 1.1f, 0.6f});
  // These lugs stand at the boom cylinders' sideways offset of 0.45, close to the barrel pins.
  boomBase.box({0.45f, 1.35f, 1.45f}, {0.12f, 0.35f, 0.3f});
  boomBase.box({-0.45f, 1.35f, 1.45f}, {0.12f, 0.35f, 0.3f});
  part(table, "BoomBase", boomBase, steel);

  // Cab on the left front, with its windows.
  PartMesh cabM;
  cabM.box({-1.05f, 2.75f, 0.35f}, {0.8f, 1.7f, 1.6f});
  attach(&table->find("Vert.009")->gameObject(), cabM, yellow);
  PartMesh win;
  // The panes straddle the cab's faces: the front wall ends at z 1.15 and this pane covers 1.14 to
  // 1.18, so it stays visible outside the wall.
  win.box({-1.05f, 2.95f, 1.16f}, {0.66f, 0.95f, 0.04f});
  win.box({-1.46f, 2.95f, 0.4f}, {0.04f, 0.9f, 1.2f});
  win.box({-0.64f, 2.95f, 0.4f}, {0.04f, 0.9f, 1.2f});
  part(table, "CabWindow", win, glass);
  PartMesh seat;
  seat.box({-1.05f, 2.15f, 0.0f}, {0.45f, 0.15f, 0.45f});
  seat.box({-1.05f, 2.45f, -0.22f}, {0.45f, 0.6f, 0.1f});
  part(table, "Seat", seat, dark);

  // Boom: a bent box beam from the foot over a knee to the elbow.
  Transform* boomAxis = table->find("Bone.001/BoomAxis");
  const Vec3 foot = at(L.boomFoot), elbow = L.elbow();
  // Just past the middle of the boom and 0.55 above the straight line from foot to elbow; the
  // sphere hides the seam between the two beams.
  const Vec3 knee = L.boomPoint({L.boomLength * 0.52f, -0.55f});
  PartMesh boomM;
  boomM.beam(foot, knee, 0.5f, 0.55f);
  boomM.beam(knee, elbow, 0.5f, 0.45f);
  boomM.sphere(knee, 0.3f);
  boomM.cylinder(foot - X * 0.3f, foot + X * 0.3f, 0.22f);
  attach(&boomAxis->find("Cube.010")->gameObject(), boomM, yellow);
  PartMesh pin23;
  pin23.cylinder(elbow - X * 0.32f, elbow + X * 0.32f, 0.14f);
  attach(&boomAxis->find("Cylinder.023")->gameObject(), pin23, steel);

  // Arm: a tapered beam with the heel behind the elbow.
  Transform* armAxis = boomAxis->find("Bone.003/ArmAxis");
  const Vec3 pin = L.bucketPin();
  PartMesh armM;
  // Starts 0.85 behind the elbow to take in the cylinder's pin and narrows at 1.2; the second beam
  // runs to 2.75, just past the bucket pin at 2.6.
  armM.beam(L.armPoint({-0.85f, -0.05f}), L.armPoint({1.2f, 0.05f}), 0.42f, 0.5f);
  armM.beam(L.armPoint({1.2f, 0.05f}), L.armPoint({2.75f, 0.05f}), 0.36f, 0.34f);
  armM.beam(L.armPoint({0.0f, 0.1f}), L.armPoint({0.25f, 0.5f}), 0.3f, 0.2f);  // bucket cylinder lug
  attach(&armAxis->find("Vert.001")->gameObject(), armM, yellow);
  PartMesh pin41;
  pin41.cylinder(pin - X * 0.55f, pin + X * 0.55f, 0.09f);
  attach(&armAxis->find("Cylinder.041")->gameObject(), pin41, steel);

  // Bucket: two side plates, a curved back and teeth along the lip.
  Transform* bucketAxis = armAxis->find("ArmAxis.002/ArmAxis.003/BucketAxis");
  const float bw = 0.55f;
  // Side profile in bucket coordinates, ordered from the pin around the back to the lip. The order
  // matters twice: the plates fan out from the first point, and the back is made of beams between
  // neighbours. No beam joins the last point to the first, which leaves the mouth open.
  const std::vector<Planar> outline{{-0.05f, -0.05f}, {-0.15f, 0.45f}, {0.2f, 0.7f}, {0.7f, 0.62f}, {1.05f, 0.3f}, {1.12f, 0.12f}};
  PartMesh bucketM;
  for (float x : {-bw, bw}) {
    std::vector<Vec3> pts;
    for (Planar p : outline) pts.push_back(L.bucketPoint(p, x));
    bucketM.plate(pts);
  }
  for (size_t i = 1; i < outline.size(); ++i)
    bucketM.beam(L.bucketPoint(outline[i - 1]), L.bucketPoint(outline[i]), 2 * bw, 0.05f);
  bucketM.cylinder(pin - X * 0.5f, pin + X * 0.5f, 0.12f);
  attach(&bucketAxis->find("Vert.002")->gameObject(), bucketM, yellow);
  PartMesh teeth;
  for (int i = 0; i < 5; ++i) {
    // Five teeth from x -0.44 to 0.44, keeping the outer ones within the bucket's half width of
    // 0.55.
    const float x = -0.44f + 0.22f * float(i);
    teeth.beam(L.bucketPoint({1.1f, 0.14f}, x), L.bucketPoint({1.32f, 0.02f}, x), 0.08f, 0.06f);
  }
  // A child object, because the bucket's own renderer already carries the yellow paint.
  part(bucketAxis->find("Vert.002"), "Teeth", teeth, steel);
}

}  // namespace

GameObject* buildExcavatorModel(const std::string& name, const Vec3& position, float heading) {
  GameObject* root = GameObject::create(name);
  const RigLayout& L = excavatorLayout();
  buildRigSkeleton(root, L, paint(Color::rgb(60, 62, 68), "CylinderBarrel"), paint(Color::rgb(200, 205, 210), "Chrome"));
  excavatorMeshes(root, L);
  // Done last: everything above was placed in world coordinates around the origin, and moving the
  // root now carries the finished hierarchy along.
  root->transform().setPositionAndRotation(position, math::euler(0, heading, 0));
  return root;
}

}  // namespace content
