/*
 * Binds a digging machine's model by child path, then poses its joints by rebuilding their
 * rotations from the recorded rest pose and re-aiming the cylinders of boom, arm and bucket. The
 * joint setters take absolute angles, so errors do not build up, while the cab controls turn
 * relative to their pose and have to be returned by the same amounts. The two routines drive the
 * joints through these setters over many frames and share one flag, so that one waits until the
 * other ends.
 */
#include "game/machines/Excavator.h"

#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/camera.h"
#include "engine/scene/engine.h"
#include "game/machines/MirrorFlipCamera.h"

namespace yw {

namespace {

std::string path(const char* base, const char* tail) { return std::string(base) + tail; }

// Holds the routines' shared flag; releases it however the routine ends,
// including when its owner stops it from outside.
class RoutineLock {
 public:
  // Sets the flag without testing it; waiting for it to clear is the caller's job.
  explicit RoutineLock(bool& flag) : flag_(flag) { flag_ = true; }
  ~RoutineLock() { flag_ = false; }
  // A copy would clear the flag a second time, perhaps while another routine holds it.
  RoutineLock(const RoutineLock&) = delete;
  RoutineLock& operator=(const RoutineLock&) = delete;

 private:
  // Refers to the rig's own flag, so the rig must outlive the routine.
  bool& flag_;
};

// Gives the fewest digits that still read back as the same float, so 0.1f becomes "0.1". to_chars
// writes no terminating zero, hence the string is built from the end pointer.
std::string shortest(float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

}  // namespace

// Looks the path up from the model root and records a miss instead of stopping, so construction
// runs on and the log can name every gap at once.
Transform* Excavator::bind(const std::string& p) {
  Transform* t = excavator->transform().find(p);
  if (!t) missing_.push_back(p);
  return t;
}

GameObject* Excavator::bindObject(const std::string& p) {
  Transform* t = bind(p);
  return t ? &t->gameObject() : nullptr;
}

// Does its own lookup instead of calling bind, because a child that exists but has no Camera
// counts as missing too and is listed with a note.
Camera* Excavator::bindCamera(const std::string& p) {
  Transform* t = excavator->transform().find(p);
  Camera* c = t ? t->gameObject().getComponent<Camera>() : nullptr;
  if (!c) missing_.push_back(t ? p + " (no Camera)" : p);
  return c;
}

// Must run while the model stands in its rest pose: rest rotations, pin distances and zero angles
// are all read from the pose found here.
Excavator::Excavator(GameObject* root) : excavator(root) {
  if (!excavator) {
    // This entry makes valid() false, which keeps the guarded methods away from the null pointers.
    missing_.push_back("(no model root)");
    log::error("Excavator: no model root given; the rig stays still");
    return;
  }
  // 2. Joints and their rest rotations.
  excavatorForwardAxis = bind(excavatorForwardPath);
  swingAxis = bind(swingAxisPath);
  boomAxis = bind(boomAxisPath);
  armAxis = bind(armAxisPath);
  bucketAxis = bind(bucketAxisPath);
  // Later writes start from these rotations, so a joint angle of 0 means the pose recorded here.
  if (swingAxis) swingAxisInitialQ = swingAxis->localRotation();
  if (boomAxis) boomAxisInitialQ = boomAxis->localRotation();
  if (armAxis) armAxisInitialQ = armAxis->localRotation();
  if (bucketAxis) bucketAxisInitialQ = bucketAxis->localRotation();

  // 3. Linkage, cylinders, hook.
  armLinkageAxis = bind(armLinkageAxisPath);
  bucketLinkageAxis = bind(bucketLinkageAxisPath);
  boomCylinderRightAxis1 = bind(path(swingAxisPath, "/Bone.001/Bone.011/BoomCylinderRightAxis1"));
  boomCylinderRight1Target = bind(path(boomAxisPath, "/BoomCylinderRight1Target"));
  boomCylinderRightAxis2 = bind(path(boomAxisPath, "/Bone.015/BoomCylinderRightAxis2"));
  boomCylinderRight2Target = bind(path(swingAxisPath, "/BoomCylinderRight2Target"));
  boomCylinderLeftAxis1 = bind(path(swingAxisPath, "/Bone.001/Bone.012/BoomCylinderLeftAxis1"));
  boomCylinderLeft1Target = bind(path(boomAxisPath, "/BoomCylinderLeft1Target"));
  boomCylinderLeftAxis2 = bind(path(boomAxisPath, "/Bone.016/BoomCylinderLeftAxis2"));
  boomCylinderLeft2Target = bind(path(swingAxisPath, "/BoomCylinderLeft2Target"));
  armCylinderAxis1 = bind(path(boomAxisPath, "/ArmCylinderAxis1"));
  armCylinder1Target = bind(path(armAxisPath, "/ArmCylinder1Target"));
  armCylinderAxis2 = bind(path(armAxisPath, "/Bone.010/ArmCylinderAxis2"));
  armCylinder2Target = bind(path(boomAxisPath, "/ArmCylinder2Target"));
  bucketCylinderAxis1 = bind(path(armAxisPath, "/BucketCylinderAxis1"));
  bucketCylinder1Target = bind(path(armLinkageAxisPath, "/BucketCylinder1Target"));
  bucketCylinderAxis2 = bind(path(armLinkageAxisPath, "/BucketCylinderAxis2"));
  bucketCylinder2Target = bind(path(armAxisPath, "/BucketCylinder2Target"));
  armLinkageTarget = bind(path(bucketLinkageAxisPath, "/ArmLinkageTarget"));
  hookMainAxis = bind(path(bucketLinkageAxisPath, "/HookMainAxis"));

  // 4. Cab controls.
  rightOperationLeverAxis = bind(path(swingAxisPath, "/TurnAxis.001/TurnAxis.003/JoystickRightAxis"));
  leftOperationLeverAxis = bind(path(swingAxisPath, "/TurnAxis.001/TurnAxis.002/JoystickLeftAxis"));
  rightPedalAxis = bind(path(swingAxisPath, "/TurnAxis.001/TurnAxis.004/PedalRightAxis"));
  leftPedalAxis = bind(path(swingAxisPath, "/TurnAxis.001/TurnAxis.005/PedalLeftAxis"));
  leftTravelLeverAxis = bind(path(swingAxisPath, "/TurnAxis.001/TurnAxis.005/PedalLeft/LeverLeftAxis"));
  rightTravelLeverAxis = bind(path(swingAxisPath, "/TurnAxis.001/TurnAxis.004/PedalRight/LeverRightAxis"));

  // 5. Pins and reference lengths.
  bodyBoomJoint = boomAxis;
  boomArmJoint = bind(path(boomAxisPath, "/Cylinder.023"));
  armBucketJoint = bind(path(armAxisPath, "/Cylinder.041"));
  // Lengths come from the pins' positions rather than from constants, so they fit the model that
  // was loaded. The squares are kept because IK needs them for the law of cosines.
  if (bodyBoomJoint && boomArmJoint && armBucketJoint && hookMainAxis) {
    boomLength = glm::distance(bodyBoomJoint->position(), boomArmJoint->position());
    armLength = glm::distance(boomArmJoint->position(), armBucketJoint->position());
    armLengthHook = glm::distance(boomArmJoint->position(), hookMainAxis->position());
    boomLength2 = boomLength * boomLength;
    armLength2 = armLength * armLength;
    armLengthHook2 = armLengthHook * armLengthHook;
  }

  // 6. Angle probe and its rest angles.
  geometry = Geometry(swingAxis, bodyBoomJoint, boomArmJoint, armBucketJoint, hookMainAxis);
  // The probe is read only when all five of its transforms were found; otherwise the zero angles
  // stay at 0.
  if (swingAxis && bodyBoomJoint && boomArmJoint && armBucketJoint && hookMainAxis) {
    verticalAngleZero = geometry.verticalAngle();
    boomArmAngleZero = geometry.boomArmAngle();
    boomArmHookAngleZero = geometry.boomArmHookAngle();
  }

  // 7. Meshes and cameras.
  bulldozer_ = excavator->transform().root()->gameObject().name() == bulldozerRootName;
  // The bulldozer's blade mesh hangs one level deeper. A topmost object with another name selects
  // the plain path, so renaming that object changes which mesh is bound as well as how the blade
  // is limited.
  bucket = bindObject(path(bucketAxisPath, bulldozer_ ? "/Vert.002/Bulldozer:Bulldozer" : "/Vert.002"));
  arm = bindObject(path(armAxisPath, "/Vert.001"));
  boom = bindObject(path(boomAxisPath, "/Cube.010"));
  body = bindObject(path(swingAxisPath, "/Cube"));
  cabin = bindObject(path(swingAxisPath, "/Vert.009"));
  leftTrack = bindObject("TrackLeft");
  rightTrack = bindObject("TrackRight");
  operatorViewCamera = bindCamera(path(swingAxisPath, "/Camera"));
  // A second pointer to the cab camera, not another camera.
  mainCamera = operatorViewCamera;
  rearRightCamera = bindCamera(path(swingAxisPath, "/RearCameraRight"));
  rearCenterCamera = bindCamera(path(swingAxisPath, "/RearCameraCenter"));
  rearLeftCamera = bindCamera(path(swingAxisPath, "/RearCameraLeft"));

  if (!missing_.empty()) {
    std::string line = "Excavator: model \"" + excavator->name() + "\" is missing " +
                       std::to_string(missing_.size()) + " child path(s): ";
    for (size_t i = 0; i < missing_.size(); ++i) line += (i ? ", " : "") + missing_[i];
    log::error(line + "; the rig stays still");
  }

  // 8. Mirrors.
  for (Camera* c : {rearRightCamera, rearCenterCamera, rearLeftCamera})
    if (c) c->gameObject().addComponent<MirrorFlipCamera>();

  // 9. Convex hulls of the moving parts and the upper structure.
  for (GameObject* o : {bucket, arm, boom, body, cabin}) {
    // Missing parts are skipped here, as this loop also runs for an incomplete model.
    if (!o) continue;
    auto* mc = o->addComponent<MeshCollider>();
    parts_.push_back(mc);
    // Kept apart so that EnableCuttingEdges can switch this one hull and leave the others on.
    if (o == bucket) bucketCollider_ = mc;
  }

  // 10. Track boxes, trimmed to the track belt.
  for (GameObject* o : {leftTrack, rightTrack}) {
    if (!o) continue;
    auto* box = o->addComponent<BoxCollider>();
    // The trim starts from the size the new box reports: 5 by 1.7 by 8 becomes 4 by 1.6 by 8, with
    // z kept.
    const Vec3 s = box->size();
    box->setSize({s.x * 4.0f / 5.0f, s.y * 16.0f / 17.0f, s.z});
    parts_.push_back(box);
  }
}

// Reaches just the colliders added at construction; any that the model brought along are not in
// parts_.
void Excavator::setPartsMaterial(const PhysicsMaterial& m) {
  for (Collider* c : parts_) c->setMaterial(m);
}

// ---- joint angles ----

float Excavator::swingAngle() const {
  if (!valid()) return 0;
  // Compares the right axes of undercarriage and table, signed about the table's up axis. The
  // result wraps, so a turn of 190 degrees reads as -170.
  return math::signedAngle(excavatorForwardAxis->right(), swingAxis->right(), swingAxis->up());
}

void Excavator::setSwingAngle(float v) {
  // Any value turns the table; a non-number would wreck its pose for good.
  if (!valid() || !std::isfinite(v)) return;
  // Built from the rest rotation, not the current one, so repeated writes do not add up.
  swingAxis->setLocalRotation(math::rotateLocal(swingAxisInitialQ, {0, v, 0}));
}

float Excavator::boomAngle() const {
  // The angle is unsigned, which is enough because the setter turns the boom to one side of rest
  // only.
  return valid() ? math::quatAngle(boomAxisInitialQ, boomAxis->localRotation()) : 0;
}

void Excavator::setBoomAngle(float v) {
  // The negated range test also refuses NaN, since every comparison with it is false. A refused
  // write is not cut to the limit: a boom at 55 asked for 2 more degrees stays at 55 instead of
  // going to 56.
  if (!valid() || !(v >= 0 && v <= boomMax)) return;
  boomAxis->setLocalRotation(math::rotateLocal(boomAxisInitialQ, {v, 0, 0}));
  // The cylinders' aim points move with the joint, so they are re-aimed after the new rotation is
  // in place.
  OrientBoomCylinder();
}

float Excavator::armAngle() const {
  return valid() ? math::quatAngle(armAxisInitialQ, armAxis->localRotation()) : 0;
}

void Excavator::setArmAngle(float v) {
  if (!valid() || !(v >= 0 && v <= armMax)) return;
  // The arm turns the opposite way about x, hence the minus; armAngle() still reads positive
  // because it measures an unsigned angle.
  armAxis->setLocalRotation(math::rotateLocal(armAxisInitialQ, {-v, 0, 0}));
  OrientArmCylinder();
}

float Excavator::bucketAngle() const {
  return valid() ? math::quatAngle(bucketAxisInitialQ, bucketAxis->localRotation()) : 0;
}

void Excavator::setBucketAngle(float v) {
  // NaN is refused up front because clamp would hand it straight through to the blade's rotation.
  if (!valid() || std::isnan(v)) return;
  // A blade asked for 70 goes to 50, whereas a bucket asked for 170 keeps its present angle.
  if (bulldozer_) {
    v = std::clamp(v, 0.0f, bladeMax);
  } else {
    if (!(v >= 0 && v <= bucketMax)) return;
    if (v >= 100 && v <= 130) log::debug("hahahaha");
  }
  bucketAxis->setLocalRotation(math::rotateLocal(bucketAxisInitialQ, {v, 0, 0}));
  OrientBucketCylinder();
}

// ---- hook, collider, cameras ----

void Excavator::OrientHook() {
  if (!valid() || !_useHook) return;
  // A miss keeps the last hit: the hook keeps facing the last ground it saw.
  RaycastHit h;
  if (physics::raycast(hookMainAxis->position(), {0, -1, 0}, 200, h)) hit = h;
  // The aim is set anew on each call, so the 210 degree correction that follows does not pile up.
  hookMainAxis->lookAt(hit.point, hookMainAxis->up());
  hookMainAxis->rotate({0, 210, 0});
}

void Excavator::EnableCuttingEdges(bool enable) {
  if (bucketCollider_) bucketCollider_->setEnabled(!enable);
}

void Excavator::EnableRearCameras(bool enable) {
  if (!valid()) return;
  rearLeftCamera->setEnabled(enable);
  rearCenterCamera->setEnabled(enable);
  rearRightCamera->setEnabled(enable);
  if (enable) {
    // Each rect holds x, y, width and height as fractions of the screen: the cab view spans 0.333
    // to 0.999 across, above three mirrors that together span 0 to 0.999.
    operatorViewCamera->rect = {0.333f, 0.5f, 0.666f, 0.5f};
    rearLeftCamera->rect = {0, 0, 0.333f, 0.5f};
    rearCenterCamera->rect = {0.333f, 0, 0.333f, 0.5f};
    rearRightCamera->rect = {0.666f, 0, 0.333f, 0.5f};
  } else {
    operatorViewCamera->rect = {0.5f, 0, 0.5f, 1};
  }
}

// ---- cylinders and linkage ----

void Excavator::OrientHydraulicCylinder(Transform* cylinder1, Transform* cylinder1Target,
                                        Transform* cylinder2, Transform* cylinder2Target,
                                        const Vec3& up) {
  // Aiming points the z axis at the target; the quarter turn about x then brings the y axis onto
  // that line, which is the way the cylinder parts have to lie. The turn has to come after the
  // aim, which would overwrite it.
  cylinder1->lookAt(cylinder1Target->position(), up);
  cylinder2->lookAt(cylinder2Target->position(), up);
  cylinder1->rotate({90, 0, 0});
  cylinder2->rotate({90, 0, 0});
}

void Excavator::OrientLinkage(Transform* linkage, Transform* linkageTarget, const Vec3& up) {
  linkage->lookAt(linkageTarget->position(), up);
  linkage->rotate({90, 0, 0});
}

void Excavator::OrientBoomCylinder() {
  const Vec3 hint = arm->transform().right();
  // The first half aims at a point on the boom and the second half at the first half's pivot,
  // which keeps the two in line as the boom moves.
  OrientHydraulicCylinder(boomCylinderRightAxis1, boomCylinderRight1Target, boomCylinderRightAxis2,
                          boomCylinderRightAxis1, hint);
  OrientHydraulicCylinder(boomCylinderLeftAxis1, boomCylinderLeft1Target, boomCylinderLeftAxis2,
                          boomCylinderLeftAxis1, hint);
}

void Excavator::OrientArmCylinder() {
  // Here the first half aims at the second half's pivot on the arm, and the second half at a point
  // on the boom.
  OrientHydraulicCylinder(armCylinderAxis1, armCylinderAxis2, armCylinderAxis2, armCylinder2Target,
                          arm->transform().right());
}

void Excavator::OrientBucketCylinder() {
  // The arm-side link carries the barrel's aim point, so it goes first.
  OrientLinkage(armLinkageAxis, armLinkageTarget, arm->transform().right());
  OrientLinkage(bucketLinkageAxis, bucketCylinder1Target, arm->transform().forward());
  // The second half is itself a child of the arm-side link, so aiming it before the link turns
  // would leave it pointing off its target.
  OrientHydraulicCylinder(bucketCylinderAxis1, bucketCylinder1Target, bucketCylinderAxis2,
                          bucketCylinder2Target, boom->transform().right());
}

// ---- cab controls ----

void Excavator::leftOperationLeverRotate(float leftRight, float upDown) {
  if (valid()) leftOperationLeverAxis->rotate({leftRight, 0, upDown});
}
void Excavator::rightOperationLeverRotate(float leftRight, float upDown) {
  if (valid()) rightOperationLeverAxis->rotate({leftRight, 0, upDown});
}
void Excavator::leftTravelLeverRotate(float upDown) {
  if (valid()) leftTravelLeverAxis->rotate({upDown, 0, 0});
}
void Excavator::rightTravelLeverRotate(float upDown) {
  if (valid()) rightTravelLeverAxis->rotate({upDown, 0, 0});
}
void Excavator::leftPedalRotate(float upDown) {
  if (valid()) leftPedalAxis->rotate({upDown, 0, 0});
}
void Excavator::rightPedalRotate(float upDown) {
  if (valid()) rightPedalAxis->rotate({upDown, 0, 0});
}

// Needs the very records that deflectCabControls applied, unchanged. The levers have no stored
// rest pose to fall back on, so a record altered in between would leave them off centre from then
// on.
void Excavator::returnCabControls(LeverAngles& rightOperation, LeverAngles& leftOperation,
                                  LeverAngles& rightTravel, LeverAngles& leftTravel) {
  if (!valid()) return;
  // One operated lever is enough to process both, as a zero record turns its lever by nothing.
  if (leftOperation.isOperated() || rightOperation.isOperated()) {
    // The exact inverse of Euler (leftRight, 0, upDown): z first, then x.
    for (auto [axis, rec] : {std::pair{leftOperationLeverAxis, &leftOperation},
                             std::pair{rightOperationLeverAxis, &rightOperation}}) {
      // Two separate turns are needed: a single turn by the negated pair would leave a residue
      // whenever both angles are nonzero.
      axis->rotate({0, 0, -rec->upDown});
      axis->rotate({-rec->leftRight, 0, 0});
    }
    // With the records cleared, a second return pass without a new deflection does nothing.
    leftOperation.clear();
    rightOperation.clear();
  }
  if (leftTravel.isOperated() || rightTravel.isOperated()) {
    leftTravelLeverRotate(-leftTravel.upDown);
    rightTravelLeverRotate(-rightTravel.upDown);
    // The pedals were turned by -2 times the lever angle, so a lever at 5 put its pedal at -10 and
    // +10 brings it back.
    rightPedalRotate(2 * rightTravel.upDown);
    leftPedalRotate(2 * leftTravel.upDown);
    leftTravel.clear();
    rightTravel.clear();
  }
}

// Leaves the records filled, because the next return pass reads them to undo these turns. Calling
// this twice without a return between would deflect the controls twice.
void Excavator::deflectCabControls(const LeverAngles& rightOperation, const LeverAngles& leftOperation,
                                   const LeverAngles& rightTravel, const LeverAngles& leftTravel) {
  if (!valid()) return;
  if (rightOperation.isOperated() || leftOperation.isOperated()) {
    rightOperationLeverRotate(rightOperation.leftRight, rightOperation.upDown);
    leftOperationLeverRotate(leftOperation.leftRight, leftOperation.upDown);
  }
  if (rightTravel.isOperated() || leftTravel.isOperated()) {
    rightTravelLeverRotate(rightTravel.upDown);
    leftTravelLeverRotate(leftTravel.upDown);
    rightPedalRotate(-2 * rightTravel.upDown);
    leftPedalRotate(-2 * leftTravel.upDown);
  }
}

// ---- travel ----

void Excavator::Move(float deltaRotation, float /*accel*/, const DriveParams& /*driveParams*/) {
  if (valid()) excavator->transform().rotate({0, deltaRotation, 0});
}

bool Excavator::Move(Transform& target, const DriveParams& driveParams) {
  // The accepted range, from 40 up to but not including 140, centres on 90, so this bone's up axis
  // is expected to lie level while the machine stands upright.
  const float tilt = math::angle(excavatorForwardAxis->up(), math::up());
  if (tilt < 40 || tilt >= 140) throw TipOverError("Excavator: the machine has tipped over");
  Transform& root = excavator->transform();
  const Vec3 offset = target.position() - root.position();
  // Height is dropped, so only ground distance counts: an offset of (0, 10, 6) is 6 away and
  // counts as arrived.
  const Vec3 d{offset.x, 0, offset.z};
  const float distance = glm::length(d);
  if (distance > 5 && distance <= 7) return false;
  const Vec3 f = excavatorForwardAxis->right();
  // Signed heading error about world up. With a step of 2, an error of 5 shrinks to 3, then to 1,
  // and is then left alone, so the heading settles within one step instead of swinging to and fro.
  const float s = math::signedAngle({f.x, 0, f.z}, d, math::up());
  // Float noise must not buy an extra step when the heading is exactly one
  // step off.
  if (std::abs(s) > driveParams.deltaDirection() + 1e-3f)
    root.rotate({0, s > 0 ? driveParams.deltaDirection() : -driveParams.deltaDirection(), 0});
  log::debug("Force: " + shortest(driveParams.mass() * accel));
  return true;
}

// ---- reach ----

IkPosture Excavator::IK(const Vec3& target) const {
  IkPosture p;
  // The rest angles are copied before the validity check, so even the early return carries them.
  p.verticalAngleZero = verticalAngleZero;
  p.boomArmAngleZero = boomArmAngleZero;
  p.boomArmHookAngleZero = boomArmHookAngleZero;
  if (!valid()) return p;
  const Vec3 p0 = swingAxis->position();
  const Vec3 r = excavatorForwardAxis->right();
  const Vec3 u = swingAxis->up();
  // The boom foot sits off the turntable's centre, so it moves with the
  // swing: solve from where it will stand once the table faces the target,
  // not from where it stands now (a target off to the side would be missed
  // by twice the offset).
  Vec3 q = boomAxis->position();
  const float b = boomLength, b2 = boomLength2;
  // With the hook in use, the triangle's arm side runs to the hook's pivot instead of the bucket
  // pin.
  const float l = _useHook ? armLengthHook : armLength;
  const float l2 = _useHook ? armLengthHook2 : armLength2;

  const float dx = target.x - p0.x, dz = target.z - p0.z;
  p.D = math::angle({dx, 0, dz}, {r.x, 0, r.z});
  // The angle above is unsigned; this cross product tells the side. With forward (1, 0, 0) and a
  // target at dx 0, dz 1 it is -1, so D becomes -90.
  if (dx * r.z - dz * r.x < 0) p.D = -p.D;
  // Turns the boom foot about the table's centre by the swing still to come: with D at 90 and the
  // table at 30, that is 60 degrees.
  q = p0 + math::angleAxis(p.D - swingAngle(), u) * (q - p0);
  p.S = glm::distance(target, q);
  // The angle at the boom foot between straight down, by the table's own up axis, and the line to
  // the target.
  p.E = math::angle(-u, target - q);
  const float s = p.S, s2 = s * s;
  // Law of cosines on the triangle of boom b, arm l and reach s: A lies at the boom foot, B at the
  // boom-arm pin, C at the target. For b 5, l 3 and s 4 they are about 36.9, 53.1 and 90 degrees.
  // A target farther than b + l, or nearer than their difference, makes acos return NaN, and the
  // joint setters ignore a NaN.
  p.A = std::acos((s2 + b2 - l2) / (s * 2 * b)) * math::kRad2Deg;
  p.B = std::acos((l2 + b2 - s2) / (2 * b * l)) * math::kRad2Deg;
  p.C = std::acos((s2 + l2 - b2) / (s * 2 * l)) * math::kRad2Deg;
  return p;
}

Routine Excavator::Reset(float targetSwingAngle, float targetBoomAngle, float targetArmAngle,
                         float targetBucketAngle) {
  if (!valid()) co_return;
  float t = 0;
  const float s0 = swingAngle(), m0 = boomAngle(), r0 = armAngle(), b0 = bucketAngle();
  while (coroutineIsRunning) co_await nextFrame();
  // Taken right after the wait with no suspension between, so no other routine can see the flag
  // clear and take it as well.
  RoutineLock lock(coroutineIsRunning);
  while (t < 1) {
    // Progress follows frame time, so the sweep lasts about 1 / 0.8 = 1.25 seconds at any frame
    // rate.
    t += 0.8f * time::deltaTime();
    setSwingAngle(math::lerp(s0, targetSwingAngle, t));
    setBoomAngle(math::lerp(m0, targetBoomAngle, t));
    setArmAngle(math::lerp(r0, targetArmAngle, t));
    setBucketAngle(math::lerp(b0, targetBucketAngle, t));
    co_await nextFrame();
  }
}

// DriveParams is taken by value: the copy lives in the routine's frame, while a reference could
// dangle after the first suspension.
Routine Excavator::MoveToTarget(GameObject* target, DriveParams driveParams, float startBucketAngle,
                                float finishBucketAngle) {
  log::debug("moving towards target");
  if (!valid()) co_return;
  // Held weakly because the target may be destroyed while the routine is suspended, and a raw
  // pointer could not tell.
  WeakRef<GameObject> goal = target ? target->weak() : WeakRef<GameObject>{};
  if (!goal) {
    log::error("Excavator: MoveToTarget has no target; the move is skipped");
    co_return;
  }
  while (coroutineIsRunning) co_await nextFrame();
  RoutineLock lock(coroutineIsRunning);
  float t = 0;
  bool emergency = false;
  // Read after the wait, so the sweep starts from where the previous routine left the bucket.
  const float b0 = bucketAngle();
  while (t < 1) {
    t += 0.7f * time::deltaTime();
    setBucketAngle(math::lerp(b0, startBucketAngle, t));
    co_await nextFrame();
  }

  accel = driveParams.initialAccel();
  GameObject* g = nullptr;
  for (;;) {
    // Looked up afresh on each pass, as the target may have gone during the last suspension.
    g = goal.get();
    if (!g || g->destroyed()) {
      // A destroyed target never comes back; holding the flag would stall
      // every later move until the scene ends.
      log::error("Excavator: the target of MoveToTarget is gone; the move ends");
      // Returning destroys the lock, which frees the flag for the next routine.
      co_return;
    }
    try {
      // One steering step per frame. Arrival leaves the loop without another suspension, so g is
      // still the pointer checked above when IK uses it; a co_await added in between would need a
      // new check.
      if (!Move(g->transform(), driveParams)) break;
    } catch (const TipOverError&) {
      emergency = true;
    }
    co_await nextFrame();
  }
  if (emergency) co_return;

  // Solved once, from where the target stands on arrival; if it moves during the sweep, the arm
  // does not follow.
  const IkPosture ik = IK(g->transform().position());
  const float boomTarget = ik.boomTarget();
  const float armTarget = ik.armTarget(_useHook);
  t = 0;
  const float s0 = swingAngle(), m0 = boomAngle(), r0 = armAngle();
  while (t < 1) {
    // The slowest of the sweeps, about 3.3 seconds, with swing, boom and arm moving together.
    t += 0.3f * time::deltaTime();
    setSwingAngle(math::lerp(s0, ik.D, t));
    setBoomAngle(math::lerp(m0, boomTarget, t));
    setArmAngle(math::lerp(r0, armTarget, t));
    co_await nextFrame();
  }

  // Starts from the angle actually reached, which for a bucket can differ from startBucketAngle
  // when that lies outside the limits.
  const float b1 = bucketAngle();
  t = 0;
  do {
    t += 0.7f * time::deltaTime();
    setBucketAngle(math::lerp(b1, finishBucketAngle, t));
    co_await nextFrame();
  } while (t < 1);
}

}  // namespace yw
