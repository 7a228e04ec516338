/*
 * Assembles a truck as a tree of scene nodes carrying meshes, colliders, a rigid body and a
 * driving component. buildFlatbedTruckModel creates the root and one set of paints, lets the
 * helpers add chassis, bed, ramp, hidden forklift and hidden cargo, adds the physics, and finally
 * moves the root to the requested pose. Parts are laid out in truck coordinates while the root
 * still stands at the origin, so that move has to stay last. setFlatbedLid works later on the
 * finished truck and reaches the ramp by its node name.
 */
#include "content/flatbed_truck_model.h"

#include <cmath>

#include "content/excavator_model.h"
#include "content/forklift_model.h"
#include "content/machine_parts.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

using namespace yw;

namespace content {

namespace {

using L = FlatbedLayout;

// Adds the cargo colours to the shared truck paints. A single instance is made per build and
// passed by reference, so parts painted from the same field are given the same material.
struct Paints : TruckPaints {
  Paints() : TruckPaints(Color::rgb(30, 90, 170), "FlatTruckBlue") {}
  std::shared_ptr<Material> pallet = paint(Color::rgb(190, 150, 95), "PalletWood");
  std::shared_ptr<Material> gravel = paint(Color::rgb(110, 110, 112), "GravelSack");
  std::shared_ptr<Material> sack = paint(Color::rgb(225, 225, 215), "CementSack");
};

// A box collider on its own child, posed in the rest frame.
GameObject* solid(Transform* parent, const std::string& name, const Vec3& centre, const Vec3& size,
                  const Quat& rotation = {1, 0, 0, 0}) {
  GameObject* o = node(parent, name, centre, rotation);
  o->addComponent<BoxCollider>()->setSize(size);
  return o;
}

void cabAndChassis(Transform* r, const Paints& p) {
  // With the bed from z = 1.9 back to -11.6 this gives a centre of -4.85 and a length of 13.5.
  const float zc = (L::bedFront + L::bedRear) / 2, len = L::bedFront - L::bedRear;
  PartMesh chassis;
  for (float x : {-0.5f, 0.5f}) chassis.box({x, 0.78f, -3.6f}, {0.2f, 0.3f, 15.6f});  // frame rails
  // Cross members every 1.5 from z = 3.5 back; the last one lands at -11.5, just inside the bed's
  // rear edge at -11.6.
  for (float z = 3.5f; z > L::bedRear; z -= 1.5f) chassis.box({0, 0.78f, z}, {1.2f, 0.16f, 0.12f});
  chassis.box({0, 0.62f, 4.55f}, {2.5f, 0.35f, 0.3f});                      // bumper
  chassis.box({-0.95f, 0.75f, 0.9f}, {0.5f, 0.5f, 1.1f});                   // fuel tank
  chassis.box({0.95f, 0.8f, 1.2f}, {0.5f, 0.45f, 0.6f});                    // battery box
  chassis.box({0, 0.75f, L::bedRear + 0.1f}, {2.4f, 0.25f, 0.15f});          // rear bumper
  attach(node(r, "Chassis", {0, 0, 0}), chassis, p.frame);

  Transform* lights = truckCab(r, p, L::cabFront, 0, {0.9f});
  PartMesh tails;
  // The lamps end flush with the bed's rear edge and stand 0.025 proud of the rear bumper, whose
  // back face is at bedRear + 0.025; deeper in they would vanish inside it.
  for (float x : {-1.0f, -0.7f, 0.7f, 1.0f}) tails.box({x, 0.78f, L::bedRear + 0.02f}, {0.2f, 0.12f, 0.04f});
  part(lights, "TailLights", tails, p.tail);

  // The node sits half the collider's 0.25 height below bedTop, so the collider's top face is
  // exactly at 1.12, level with the drawn floor. Change the offset and the height together, or
  // loads will float or sink.
  GameObject* deck = node(r, "Deck", {0, L::bedTop - 0.125f, zc});
  PartMesh d;
  d.box({0, L::bedTop - 0.1f, zc}, {2 * L::bedHalfWidth, 0.2f, len});
  for (float x : {-L::bedHalfWidth, L::bedHalfWidth}) d.box({x, L::bedTop - 0.15f, zc}, {0.08f, 0.3f, len});
  attach(deck, d, p.deck);
  deck->addComponent<BoxCollider>()->setSize({2 * L::bedHalfWidth, 0.25f, len});
  PartMesh edge;
  edge.box({0, L::bedTop - 0.15f, L::bedRear + 0.03f}, {2 * L::bedHalfWidth, 0.3f, 0.06f});
  part(&deck->transform(), "RearEdge", edge, p.stripe);

  const float wr = L::wheelRadius;
  wheelPart(r, "WheelFL", {-1.0f, wr, L::frontAxleZ}, wr, 0.4f, p.tyre, p.rim);
  wheelPart(r, "WheelFR", {1.0f, wr, L::frontAxleZ}, wr, 0.4f, p.tyre, p.rim);
  wheelPart(r, "WheelRL", {-0.95f, wr, L::rearAxleZ}, wr, 0.6f, p.tyre, p.rim);
  wheelPart(r, "WheelRR", {0.95f, wr, L::rearAxleZ}, wr, 0.6f, p.tyre, p.rim);
  wheelPart(r, "WheelRL2", {-0.95f, wr, L::rearAxle2Z}, wr, 0.6f, p.tyre, p.rim);
  wheelPart(r, "WheelRR2", {0.95f, wr, L::rearAxle2Z}, wr, 0.6f, p.tyre, p.rim);

  // Mudguards, up at the bed's underside so they never reach the ground.
  Transform* guards = &node(r, "WheelCols", {0, 0, 0})->transform();
  const float rearMid = (L::rearAxleZ + L::rearAxle2Z) / 2;
  PartMesh g;
  for (float x : {-1.0f, 1.0f}) {
    g.box({x, 1.3f, L::frontAxleZ}, {0.5f, 0.08f, 1.3f});
    solid(guards, x < 0 ? "FrontGuardL" : "FrontGuardR", {x, 1.3f, L::frontAxleZ}, {0.5f, 0.08f, 1.3f});
  }
  attach(&guards->gameObject(), g, p.frame);
  // One slab spans both rear axles: centred at z = -8.0 and 3.0 long, it covers -9.5 to -6.5. Its
  // top, at 0.87, meets the underside of the deck collider. It has a collider but no mesh, unlike
  // the front guards.
  solid(guards, "RearGuards", {0, L::bedTop - 0.3f, rearMid}, {2.4f, 0.1f, 3.0f});
}

// Ramp, built lowered (so the deck is laid out along the slope), then raised.
void ramp(Transform* r, const Paints& p) {
  const Vec3 hinge{0, L::bedTop, L::bedRear};
  // The lid must already be at rampLowered when the plate and hinge are attached, because their
  // shapes are given in truck coordinates for that pose. At a 10 degree slope the 5.9 long ramp
  // drops about 1.02 of the bed's 1.12 height and reaches about 5.8 behind the hinge.
  GameObject* lid = node(r, "BackLid", hinge, math::euler(L::rampLowered, 0, 0));
  rampPlate(&lid->transform(), "Ramp", hinge, 0, L::rampHalfWidth, L::rampSlope, L::rampLength, p.steel);
  PartMesh hingeM;
  hingeM.cylinder(hinge + Vec3(-L::rampHalfWidth, -0.05f, 0), hinge + Vec3(L::rampHalfWidth, -0.05f, 0), 0.06f);
  part(&lid->transform(), "Hinge", hingeM, p.frame);
  // Turning the lid carries the plate and hinge with it: 30 degrees up from 10 below the
  // horizontal leaves the ramp 20 above it.
  lid->transform().setLocalRotation(math::euler(L::rampRaised, 0, 0));
}

// A pallet with a load on it, standing on the bed at z.
GameObject* palletLoad(Transform* parent, const std::string& name, float x, float z, const Vec3& load,
                       const std::shared_ptr<Material>& loadPaint, const Paints& p) {
  // The node's origin is on the bed floor, not at the load's centre. The pick-up triggers in
  // forklift_missions.cpp rely on this: they are placed 0.2 above the origin.
  GameObject* o = node(parent, name, {x, L::bedTop, z});
  PartMesh pal;
  pal.box({x, L::bedTop + 0.07f, z}, {1.1f, 0.14f, 1.1f});
  attach(o, pal, p.pallet);
  PartMesh m;
  m.box({x, L::bedTop + 0.14f + load.y / 2, z}, load);
  // A sphere centred on the load's top face, so only its upper half shows as a mound. For a 0.95
  // by 0.95 load the radius is about 0.33.
  m.sphere({x, L::bedTop + 0.14f + load.y, z}, std::min(load.x, load.z) * 0.35f);
  part(&o->transform(), name + "Load", m, loadPaint);
  return o;
}

void cargo(Transform* r, const Paints& p) {
  GameObject* holder = node(r, "CargoHolder", {0, 0, 0});
  Transform* h = &holder->transform();
  // truckSackTriggers finds this group and its two sacks by these exact names and skips what it
  // can't find, so renaming one silently loses its triggers.
  GameObject* gravel = node(h, "gravelSacks", {0, L::bedTop, -2.6f});
  palletLoad(&gravel->transform(), "Gravel_Sack (1)", -0.6f, -2.0f, {0.95f, 0.9f, 0.95f}, p.gravel, p);
  palletLoad(&gravel->transform(), "Gravel_Sack (2)", 0.6f, -3.2f, {0.95f, 0.9f, 0.95f}, p.gravel, p);
  palletLoad(h, "gravelSacks16", 0, -5.4f, {1.0f, 0.95f, 1.0f}, p.gravel, p);
  palletLoad(h, "sackOne", -0.6f, 0.6f, {1.0f, 0.6f, 0.9f}, p.sack, p);
  palletLoad(h, "sackTwo", 0.6f, -0.8f, {1.0f, 0.6f, 0.9f}, p.sack, p);
  // Only the holder is switched off; the loads keep their own active state, so activating the
  // holder shows them all together.
  holder->setActive(false);
}

// The forklift as it stands on the bed: meshes only.
void forkliftCopy(Transform* r) {
  // A complete forklift is built just to be copied, then destroyed, so its body, collider and
  // controller don't end up on the truck.
  GameObject* source = buildForkliftModel();
  source->setActive(false);
  // At forkliftZ the counterweight ends at z = -11.27 and the tine tips at -7.57. That leaves only
  // 0.005 to the stopper's front face at -11.275, so moving either one needs the other checked.
  GameObject* copy = visualCopy(*source, "ForkLiftDuplicate", r, {0.01f, L::bedTop + 0.01f, L::forkliftZ});
  GameObject::destroy(source);
  copy->setActive(false);
}

}  // namespace

GameObject* buildFlatbedTruckModel(const Vec3& position, float heading) {
  GameObject* root = GameObject::create("FlatTruck");
  Transform* r = &root->transform();
  const Paints p;
  cabAndChassis(r, p);
  for (float x : {-1.0f, 1.0f})
    sideRailing(r, x < 0 ? "RailingLeft" : "RailingRight", x * (L::bedHalfWidth - 0.05f), L::bedTop, L::bedFront,
                L::bedRear, 0.7f, p.steel);
  ramp(r, p);
  node(r, "Bed", {0, L::bedTop, (L::bedFront + L::bedRear) / 2});
  forkliftCopy(r);
  GameObject* stopper = node(r, "StopperTrucklvl14", {0, L::bedTop, L::bedRear + 0.25f});
  PartMesh s;
  s.box({0, L::bedTop + 0.25f, L::bedRear + 0.25f}, {2 * L::bedHalfWidth - 0.2f, 0.5f, 0.15f});
  // Slanted stripes centred at x = -0.9, -0.3, 0.3 and 0.9. They stand 0.015 out of the barrier's
  // rear face so that they show as relief.
  for (float x : {-0.8f, -0.2f, 0.4f, 1.0f})
    s.box({x - 0.1f, L::bedTop + 0.25f, L::bedRear + 0.17f}, {0.25f, 0.5f, 0.02f}, math::euler(0, 0, 35));
  attach(stopper, s, p.stripe);
  auto* sc = stopper->addComponent<BoxCollider>();
  sc->setSize({2 * L::bedHalfWidth - 0.2f, 0.5f, 0.15f});
  // The stopper's origin is on the bed floor, so the 0.5 high box is lifted by half its height to
  // rest there.
  sc->setCenter({0, 0.25f, 0});
  stopper->setActive(false);
  cargo(r, p);
  node(r, "CameraMount", {-0.55f, 3.0f, 3.4f}, math::euler(8, 0, 0));

  root->addComponent<Rigidbody>()->setMass(L::mass);
  // Covers the cab only, from y = 1.0 to 3.4 and z = 2.3 to cabFront at 4.6; the bed has its own
  // collider on the Deck node.
  auto* cabBox = root->addComponent<BoxCollider>();
  cabBox->setSize({2.5f, 2.4f, 2.3f});
  cabBox->setCenter({0, 2.2f, 3.45f});
  auto* drive = root->addComponent<VehicleController>();
  // Found by name, so the CameraMount node has to be created before this.
  drive->cameraMount = r->find("CameraMount");
  drive->tuning.maxSpeed = 36;
  drive->tuning.maxReverseSpeed = 12;
  drive->tuning.acceleration = 2.6f;
  drive->tuning.maxSteerAngle = 34;
  drive->tuning.suspensionRestLength = 0.25f;
  drive->tuning.rollInfluence = 0.05f;
  drive->tuning.frontWheelDrive = true;  // the cab end carries most of the weight
  drive->setEnabled(false);

  r->setPositionAndRotation(position, math::euler(0, heading, 0));
  return root;
}

// Sets an absolute angle rather than adding to the current one, and doesn't clamp it: 70 lowers
// the ramp, 100 raises it. The truck needs a BackLid child, as buildFlatbedTruckModel makes.
void setFlatbedLid(GameObject* truck, float degrees) {
  truck->transform().find("BackLid")->setLocalRotation(math::euler(degrees, 0, 0));
}

}  // namespace content
