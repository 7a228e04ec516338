/*
 * Builds a forklift from simple shapes and, as a separate step, binds a fork controller to its
 * moving parts. buildForkliftModel lays out body, cabin, wheels and mast in machine coordinates
 * with the root at the origin, adds body, collider and driving component, and places the root
 * last. addForkController then finds the mast parts by name and takes their current local
 * positions as the bottom of their travel, so it must run before anything raises them. The flatbed
 * truck uses the first step alone, as the source of its meshes-only copy.
 */
#include "content/forklift_model.h"

#include "content/excavator_model.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"
#include "game/machines/ForkController.h"
#include "packages/vehicles/vehicle_controller.h"

using namespace yw;

namespace content {

namespace {

constexpr float kFrontRadius = 0.33f, kRearRadius = 0.26f;
constexpr float kFrontZ = 0.55f, kRearZ = -1.05f;
constexpr float kMastZ = 0.86f;  // fixed rails, just ahead of the front wheels
constexpr float kMastFoot = 0.08f;

// Makes a tyre lying along x with its centre one radius above y = 0, so it just touches the
// ground. The hub is a child of the wheel node and follows any turn or movement given to it.
void wheel(Transform* root, const char* name, float x, float z, float radius, const std::shared_ptr<Material>& tyre,
           const std::shared_ptr<Material>& rim) {
  GameObject* w = node(root, name, {x, radius, z});
  const float half = radius * 0.6f;
  PartMesh t;
  t.cylinder({x - half, radius, z}, {x + half, radius, z}, radius);
  attach(w, t, tyre);
  PartMesh hub;
  // The hub goes on the outer face only. For x = -0.5 and radius 0.33 the tyre reaches x = -0.698
  // and the hub continues to -0.718.
  const float side = x < 0 ? -1.0f : 1.0f;
  hub.cylinder({x + side * half, radius, z}, {x + side * (half + 0.02f), radius, z}, radius * 0.55f);
  part(&w->transform(), "Hub", hub, rim);
}

}  // namespace

GameObject* buildForkliftModel(const Vec3& position, float heading) {
  GameObject* root = GameObject::create("Model_ForkLifter");
  Transform* r = &root->transform();
  auto orange = paint(Color::rgb(242, 140, 24), "ForkliftOrange");
  auto dark = paint(Color::rgb(45, 46, 50), "ForkliftFrame");
  auto steel = paint(Color::rgb(95, 98, 104), "ForkSteel");
  auto tyre = paint(Color::rgb(25, 25, 27), "Rubber");
  auto rim = paint(Color::rgb(200, 200, 205), "Rim");
  auto seatPaint = paint(Color::rgb(30, 30, 34), "Seat");

  // Chassis, counterweight and engine cover.
  PartMesh body;
  body.box({0, 0.55f, -0.25f}, {1.1f, 0.55f, 1.75f});       // frame between the wheels
  body.box({0, 0.72f, -1.3f}, {1.16f, 0.84f, 0.42f});       // counterweight
  body.box({0, 0.95f, -0.55f}, {1.0f, 0.3f, 1.1f});         // engine cover under the seat
  body.box({0, 0.9f, 0.35f}, {1.0f, 0.18f, 0.45f});         // floor plate and dash
  for (float x : {-0.5f, 0.5f}) body.box({x, 0.62f, kFrontZ}, {0.12f, 0.4f, 0.8f});  // front fenders
  attach(node(r, "Body", {0, 0, 0}), body, orange);

  // Overhead guard, seat and steering column.
  GameObject* cabin = node(r, "Cabin", {0, 0, 0});
  PartMesh guard;
  for (float x : {-0.5f, 0.5f}) {
    guard.beam({x, 1.0f, 0.45f}, {x, 2.15f, 0.3f}, 0.07f, 0.07f);    // front posts lean back
    guard.beam({x, 1.05f, -1.05f}, {x, 2.15f, -0.95f}, 0.07f, 0.07f);
    guard.beam({x, 2.15f, 0.3f}, {x, 2.15f, -0.95f}, 0.07f, 0.07f);
  }
  for (float z : {0.3f, -0.3f, -0.95f}) guard.beam({-0.5f, 2.17f, z}, {0.5f, 2.17f, z}, 0.05f, 0.05f, {0, 0, 1});
  attach(cabin, guard, dark);
  PartMesh seat;
  seat.box({0, 1.18f, -0.6f}, {0.5f, 0.12f, 0.45f});
  seat.box({0, 1.45f, -0.82f}, {0.5f, 0.5f, 0.1f});
  seat.beam({0, 1.0f, 0.3f}, {0, 1.55f, 0.1f}, 0.06f, 0.06f);
  seat.cylinder({0, 1.57f, 0.09f}, {0, 1.6f, 0.06f}, 0.17f);
  part(&cabin->transform(), "Seat", seat, seatPaint);

  wheel(r, "WheelFL", -0.5f, kFrontZ, kFrontRadius, tyre, rim);
  wheel(r, "WheelFR", 0.5f, kFrontZ, kFrontRadius, tyre, rim);
  wheel(r, "WheelRL", -0.45f, kRearZ, kRearRadius, tyre, rim);
  wheel(r, "WheelRR", 0.45f, kRearZ, kRearRadius, tyre, rim);

  // Mast: fixed outer rails with a cross head, the moving section inside them.
  GameObject* mast = node(r, "Mast", {0, kMastFoot, kMastZ});
  PartMesh outer;
  for (float x : {-0.38f, 0.38f}) outer.box({x, kMastFoot + 1.05f, kMastZ}, {0.08f, 2.1f, 0.14f});
  outer.box({0, kMastFoot + 2.08f, kMastZ}, {0.84f, 0.08f, 0.1f});
  outer.box({0, kMastFoot + 0.25f, kMastZ - 0.02f}, {0.84f, 0.1f, 0.08f});
  outer.cylinder({-0.2f, 0.75f, 0.5f}, {-0.2f, 1.3f, kMastZ - 0.05f}, 0.045f);  // tilt cylinders
  outer.cylinder({0.2f, 0.75f, 0.5f}, {0.2f, 1.3f, kMastZ - 0.05f}, 0.045f);
  attach(mast, outer, dark);
  // Drawn 0.08 ahead of the outer rails and set closer together, so it can slide up past them and
  // the cross head.
  GameObject* inner = node(&mast->transform(), "MastInner", {0, kMastFoot, kMastZ + 0.08f});
  PartMesh section;
  for (float x : {-0.29f, 0.29f}) section.box({x, kMastFoot + 1.1f, kMastZ + 0.08f}, {0.07f, 2.1f, 0.1f});
  section.box({0, kMastFoot + 2.12f, kMastZ + 0.08f}, {0.66f, 0.07f, 0.08f});
  section.cylinder({0, kMastFoot + 0.2f, kMastZ + 0.02f}, {0, kMastFoot + 1.9f, kMastZ + 0.02f}, 0.05f);  // lift ram
  attach(inner, section, steel);

  // Carriage with its load backrest; turned so that its local z is the machine's left.
  const float cz = kMastZ + 0.17f;
  // A child of the fixed mast, not of MastInner. Its 2.6 travel is therefore the whole lift; under
  // the moving section the 1.3 of that section would be added on top.
  GameObject* carriage = node(&mast->transform(), "ForkCarriage", {0, kMastFoot, cz}, math::euler(0, -90, 0));
  PartMesh plate;
  plate.box({0, kMastFoot + 0.3f, cz}, {0.95f, 0.1f, 0.05f});
  plate.box({0, kMastFoot + 0.62f, cz}, {0.95f, 0.1f, 0.05f});
  for (float x : {-0.45f, 0.0f, 0.45f}) plate.box({x, kMastFoot + 0.85f, cz}, {0.05f, 0.55f, 0.04f});
  plate.box({0, kMastFoot + 1.12f, cz}, {0.95f, 0.05f, 0.04f});
  attach(carriage, plate, dark);
  // One L-shaped fork: a shank up the carriage and a tine forward along the ground.
  for (auto [name, x] : {std::pair{"ForkLeft", -0.3f}, std::pair{"ForkRight", 0.3f}}) {
    GameObject* f = node(&carriage->transform(), name, {x, kMastFoot, cz + 0.04f}, carriage->transform().rotation());
    PartMesh fm;
    fm.box({x, kMastFoot + 0.36f, cz + 0.04f}, {0.11f, 0.72f, 0.05f});
    // The tine runs from z = 1.09 to 2.19 and from y = 0.08 to 0.13. The trigger box in
    // forklift_missions.cpp, kTinesCentre and kTinesSize, repeats this length and mid-height as
    // constants, so a change here has to be made there too.
    fm.box({x, kMastFoot + 0.025f, cz + 0.06f + 0.55f}, {0.11f, 0.05f, 1.1f});
    attach(f, fm, steel);
  }

  // wireForkliftMissions looks for a ForkCamera under this node by path, so the name matters
  // beyond the controller's cameraMount below.
  node(r, "CameraMount", {0, 2.0f, -0.55f}, math::euler(16, 0, 0));

  auto* chassis = root->addComponent<Rigidbody>();
  chassis->setMass(3200);
  auto* box = root->addComponent<BoxCollider>();
  // Spans y = 0.275 to 1.225 and z = -1.6 to 0.7. The underside matches the frame's and stays
  // clear of the ground, and the front stops short of the mast, so this box doesn't keep the forks
  // from entering a load.
  box->setSize({1.16f, 0.95f, 2.3f});
  box->setCenter({0, 0.75f, -0.45f});
  auto* drive = root->addComponent<VehicleController>();
  drive->cameraMount = r->find("CameraMount");
  drive->tuning.maxSpeed = 18;
  drive->tuning.maxReverseSpeed = 10;
  drive->tuning.acceleration = 2.5f;
  drive->tuning.maxSteerAngle = 38;
  drive->tuning.suspensionRestLength = 0.12f;
  drive->tuning.frontWheelDrive = true;
  // Switched off explicitly, so only the front pair, next to the mast, is driven.
  drive->tuning.rearWheelDrive = false;

  r->setPositionAndRotation(position, math::euler(0, heading, 0));
  return root;
}

// Expects a model from buildForkliftModel with its node names intact, since each lookup is used
// directly by the next. The root may already be placed and turned, because only local positions
// are read. Note that the controller's mast is the moving MastInner, not the fixed Mast node.
ForkController* addForkController(GameObject* forklift) {
  Transform* mast = forklift->transform().find("Mast");
  auto* c = forklift->addComponent<ForkController>();
  c->mast = mast->find("MastInner");
  c->fork = mast->find("ForkCarriage");
  c->forkLeft = c->fork->find("ForkLeft");
  c->forkRight = c->fork->find("ForkRight");
  c->speedTranslate = ForkliftTravel::speed;
  // The rest height is read from the model, not assumed. On a carriage already raised by 1.0 the
  // range would become 1.0 to 3.6 instead of 0 to 2.6.
  c->minY = c->fork->localPosition();
  c->maxY = c->minY + Vec3(0, ForkliftTravel::carriageTop, 0);
  c->minYmast = c->mast->localPosition();
  c->maxYmast = c->minYmast + Vec3(0, ForkliftTravel::mastTop, 0);
  // Distances from the middle along the carriage's local z, which points to the machine's left.
  // They are fixed limits, unlike the lift ranges above, and don't depend on where the forks
  // currently stand.
  c->minX = {0, 0, ForkliftTravel::forksSqueezed};
  c->maxX = {0, 0, ForkliftTravel::forksSpread};
  return c;
}

}  // namespace content
