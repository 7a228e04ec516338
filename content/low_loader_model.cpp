/*
 * Assembles the low loader in truck coordinates, with y up and the cab towards +z, and moves the
 * finished root to its place as the last step. Besides the visible truck it prepares parts that
 * start switched off, an excavator on the bed and a barrier at the rear, and a trigger box over
 * the bed. The driving controller is also added disabled, so the caller gets a parked truck.
 */
#include "content/low_loader_model.h"

#include "content/excavator_model.h"
#include "content/machine_parts.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

using namespace yw;

namespace content {

namespace {

using L = LowLoaderLayout;

struct Paints : TruckPaints {
  Paints() : TruckPaints(Color::rgb(200, 60, 30), "LowLoaderRed") {}
};

void body(Transform* r, const Paints& p) {
  const float bedMid = (L::bedFront + L::bedRear) / 2, bedLen = L::bedFront - L::bedRear, w = L::bedHalfWidth;
  PartMesh chassis;
  for (float x : {-0.5f, 0.5f}) chassis.box({x, 1.05f, 4.6f}, {0.2f, 0.3f, 4.2f});  // cab frame rails
  chassis.box({0, 0.62f, 6.75f}, {2.5f, 0.4f, 0.3f});                                 // bumper
  chassis.box({-1.0f, 0.85f, 3.1f}, {0.5f, 0.55f, 1.2f});                            // fuel tank
  // These stand just outside the neck: its sides end at x = 1.25 and the plates run from 1.25 to
  // 1.35.
  for (float x : {-1.3f, 1.3f}) chassis.box({x, 1.3f, 1.05f}, {0.1f, 0.5f, 1.1f});    // neck drop plates
  chassis.box({0, 0.72f, L::bedRear + 0.1f}, {2 * w, 0.3f, 0.15f});                  // rear bumper
  attach(node(r, "Chassis", {0, 0, 0}), chassis, p.frame);

  Transform* lights = truckCab(r, p, 6.7f, 0.2f, {-0.95f, 0.95f});
  PartMesh tails;
  // The lamps reach back to bedRear, while the bumper's rear face is at bedRear + 0.025, so they
  // stand out from it.
  for (float x : {-1.3f, -1.0f, 1.0f, 1.3f}) tails.box({x, 0.72f, L::bedRear + 0.02f}, {0.2f, 0.12f, 0.04f});
  part(lights, "TailLights", tails, p.tail);

  // Neck over the front axle, then the low bed, both with colliders.
  GameObject* deck = node(r, "Deck", {0, 0, 0});
  PartMesh d;
  d.box({0, L::neckTop - 0.15f, 2.65f}, {2.5f, 0.3f, 2.7f});
  d.box({0, L::bedTop - 0.1f, bedMid}, {2 * w, 0.2f, bedLen});
  for (float x : {-w, w}) d.box({x, L::bedTop - 0.15f, bedMid}, {0.1f, 0.3f, bedLen});
  attach(deck, d, p.deck);
  // Both colliders repeat the sizes and centres of the neck and bed boxes above. They can share
  // the numbers because the deck object sits at the truck's origin; change mesh and collider
  // together.
  auto* neck = deck->addComponent<BoxCollider>();
  neck->setSize({2.5f, 0.3f, 2.7f});
  neck->setCenter({0, L::neckTop - 0.15f, 2.65f});
  auto* bed = deck->addComponent<BoxCollider>();
  bed->setSize({2 * w, 0.2f, bedLen});
  bed->setCenter({0, L::bedTop - 0.1f, bedMid});
  PartMesh edge;
  edge.box({0, L::bedTop - 0.15f, L::bedRear + 0.03f}, {2 * w, 0.3f, 0.06f});
  edge.box({0, L::neckTop - 0.15f, 1.28f}, {2.5f, 0.3f, 0.06f});
  part(&deck->transform(), "Edges", edge, p.stripe);

  // Each wheel's centre is set at the height of its radius, so the tyres just touch y = 0.
  const float fr = L::frontWheelRadius, rr = L::rearWheelRadius;
  wheelPart(r, "WheelFL", {-1.05f, fr, L::frontAxleZ}, fr, 0.4f, p.tyre, p.rim);
  wheelPart(r, "WheelFR", {1.05f, fr, L::frontAxleZ}, fr, 0.4f, p.tyre, p.rim);
  for (auto [z, suffix] : {std::pair{L::rearAxleZ, ""}, std::pair{L::rearAxle2Z, "2"}}) {
    wheelPart(r, std::string("WheelRL") + suffix, {-1.15f, rr, z}, rr, 0.6f, p.tyre, p.rim);
    wheelPart(r, std::string("WheelRR") + suffix, {1.15f, rr, z}, rr, 0.6f, p.tyre, p.rim);
  }
}

// Two track ramps, built lowered, then raised.
void ramps(Transform* r, const Paints& p) {
  const Vec3 hinge{0, L::bedTop, L::bedRear};
  GameObject* rail = node(r, "bigTruckBackRail", hinge, math::euler(L::rampLowered, 0, 0));
  for (float x : {-L::rampTrackX, L::rampTrackX})
    rampPlate(&rail->transform(), x < 0 ? "RampLeft" : "RampRight", hinge, x, L::rampHalfWidth, L::rampSlope,
              L::rampLength, p.steel);
  PartMesh hingeM;
  hingeM.cylinder(hinge + Vec3(-L::bedHalfWidth, -0.05f, 0), hinge + Vec3(L::bedHalfWidth, -0.05f, 0), 0.07f);
  part(&rail->transform(), "Hinge", hingeM, p.frame);
  // The plates and the hinge pin were laid out for the lowered pose. Turning the rail only now
  // swings them up together about the hinge; turning it before they are attached would leave them
  // out of line with it.
  rail->transform().setLocalRotation(math::euler(L::rampRaised, 0, 0));
}

// Builds a whole excavator just to take its looks: the source is switched off, copied under the
// truck and then destroyed. The copy stays hidden until something activates it.
void excavatorCopy(Transform* r) {
  GameObject* source = buildExcavatorModel("Model_Excavator");
  source->setActive(false);
  GameObject* copy = visualCopy(*source, "excavatorDuplicate", r, {0, L::bedTop + 0.01f, L::excavatorZ});
  GameObject::destroy(source);
  copy->setActive(false);
}

}  // namespace

GameObject* buildLowLoaderModel(const Vec3& position, float heading) {
  GameObject* root = GameObject::create("LowLoader");
  Transform* r = &root->transform();
  const Paints p;
  body(r, p);
  for (float x : {-1.0f, 1.0f})
    sideRailing(r, x < 0 ? "bigTruckRailing1" : "bigTruckRailing2", x * (L::bedHalfWidth - 0.05f), L::bedTop,
                L::bedFront, L::bedRear, 0.6f, p.steel);
  ramps(r, p);

  GameObject* onTruck = node(r, "ExcavatorOnTruck", {0, L::bedTop + 0.7f, L::excavatorZ});
  auto* trigger = onTruck->addComponent<BoxCollider>();
  // Spans bedTop + 0.1 to bedTop + 1.3, so it starts clear of the bed surface, and ends 0.2 short
  // of the bed's edge on each side. As a trigger it detects overlap without blocking.
  trigger->setSize({2 * L::bedHalfWidth - 0.4f, 1.2f, 2.0f});
  trigger->setIsTrigger(true);
  excavatorCopy(r);

  GameObject* safety = node(r, "saftyCol", {0, L::bedTop, L::bedRear + 0.3f});
  PartMesh s;
  s.box({0, L::bedTop + 0.4f, L::bedRear + 0.3f}, {2 * L::bedHalfWidth - 0.2f, 0.8f, 0.2f});
  attach(safety, s, p.stripe);
  auto* sc = safety->addComponent<BoxCollider>();
  sc->setSize({2 * L::bedHalfWidth - 0.2f, 0.8f, 0.2f});
  // Relative to the barrier object, unlike the mesh box above, which is in truck coordinates:
  // bedTop + 0.4 less the object's own bedTop gives 0.4.
  sc->setCenter({0, 0.4f, 0});
  safety->setActive(false);
  node(r, "CameraMount", {-0.55f, 3.2f, 5.5f}, math::euler(8, 0, 0));

  root->addComponent<Rigidbody>()->setMass(L::mass);
  auto* cabBox = root->addComponent<BoxCollider>();
  cabBox->setSize({2.5f, 2.4f, 2.3f});
  // Covers y 1.2 to 3.6 and z 4.4 to 6.7; the front face matches the 6.7 passed to truckCab.
  cabBox->setCenter({0, 2.4f, 5.55f});
  auto* drive = root->addComponent<VehicleController>();
  // Looked up by name, so the mount has to be created before this line.
  drive->cameraMount = r->find("CameraMount");
  drive->tuning.maxSpeed = 34;
  drive->tuning.maxReverseSpeed = 10;
  drive->tuning.acceleration = 2.4f;
  drive->tuning.maxSteerAngle = 36;
  drive->tuning.suspensionRestLength = 0.2f;
  drive->tuning.rollInfluence = 0.05f;
  drive->tuning.frontWheelDrive = true;  // the cab end carries most of the weight
  drive->setEnabled(false);

  // Kept for the end because the pieces above are laid out with the root still at the origin.
  r->setPositionAndRotation(position, math::euler(0, heading, 0));
  return root;
}

}  // namespace content
