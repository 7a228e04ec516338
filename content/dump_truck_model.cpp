/*
 * Builds a dump truck from simple shapes, with the root at the origin and measurements taken from
 * the ground up, and moves the root into place as the last step. Whatever has to tip with the bed
 * hangs under one pivot: the bed itself, the drop trigger and both loads. setBedTilt later finds
 * that pivot by name and turns it, so the hierarchy's names are part of the contract between the
 * two functions.
 */
#include "content/dump_truck_model.h"

#include <algorithm>

#include "content/excavator_model.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

using namespace yw;

namespace content {

namespace {

// Also used as the height of the wheel centres, so the tyres just touch y = 0.
constexpr float kWheelRadius = 0.55f;
constexpr float kFrontZ = 2.3f, kRearZ = -2.1f, kTrack = 1.05f;

void wheel(Transform* root, const char* name, float x, float z, const std::shared_ptr<Material>& tyre,
           const std::shared_ptr<Material>& rim) {
  GameObject* w = node(root, name, {x, kWheelRadius, z});
  const float half = 0.25f;
  PartMesh t;
  t.cylinder({x - half, kWheelRadius, z}, {x + half, kWheelRadius, z}, kWheelRadius);
  attach(w, t, tyre);
  PartMesh hub;
  // Puts the rim on the outer face. For x = -1.05 the tyre spans -1.30 to -0.80, and the hub is a
  // thin disc from -1.30 to -1.32.
  const float side = x < 0 ? -1.0f : 1.0f;
  hub.cylinder({x + side * half, kWheelRadius, z}, {x + side * (half + 0.02f), kWheelRadius, z}, 0.3f);
  part(&w->transform(), "Hub", hub, rim);
}

// A load heaped in the bed: a low mound of boxes, hidden until the bed is full.
GameObject* load(Transform* bed, const char* name, const std::shared_ptr<Material>& m, float lumpiness) {
  using L = DumpTruckLayout;
  PartMesh heap;
  const float zc = (L::bedFront + L::bedRear) / 2, len = L::bedFront - L::bedRear;
  // The heap is 0.2 narrower and shorter than the bed, which leaves 0.1 free along each edge.
  heap.box({0, L::bedFloor + 0.3f, zc}, {2 * L::bedHalfWidth - 0.2f, 0.6f, len - 0.2f});
  heap.sphere({0, L::bedFloor + 0.55f, zc}, 1.3f);
  for (int i = 0; i < 6; ++i) {
    // The lumps step across the bed from x = -0.8 to 0.8, while z cycles through four rows from
    // -2.5 to -1.0. Position and tilt depend on i alone, so each build gives the same heap.
    const float x = -0.8f + 0.32f * float(i), z = zc - 1.2f + 0.5f * float(i % 4);
    heap.box({x, L::bedFloor + 0.65f, z}, Vec3(lumpiness), math::euler(20.0f * float(i), 35.0f * float(i), 0));
  }
  GameObject* o = part(bed, name, heap, m);
  o->setActive(false);
  return o;
}

}  // namespace

GameObject* buildDumpTruckModel(const Vec3& position, float heading) {
  using L = DumpTruckLayout;
  GameObject* root = GameObject::create("Model_DumpTruck");
  Transform* r = &root->transform();
  auto paintBody = paint(Color::rgb(214, 168, 30), "TruckYellow");
  auto frame = paint(Color::rgb(48, 48, 52), "TruckFrame");
  auto glass = paint(Color::rgb(120, 170, 200, 200), "TruckGlass");
  auto tyre = paint(Color::rgb(25, 25, 27), "Rubber");
  auto rim = paint(Color::rgb(200, 200, 205), "Rim");

  PartMesh chassis;
  chassis.box({0, 0.85f, -0.2f}, {1.4f, 0.35f, 6.4f});                  // ladder frame
  for (float x : {-1.05f, 1.05f}) chassis.box({x, 1.2f, kFrontZ}, {0.4f, 0.1f, 1.3f});  // front wings
  attach(node(r, "Chassis", {0, 0, 0}), chassis, frame);

  GameObject* cab = node(r, "Cab", {0, 0, 0});
  PartMesh cabM;
  cabM.box({0, 1.75f, 2.15f}, {2.3f, 1.5f, 1.6f});
  cabM.box({0, 1.15f, 3.0f}, {2.3f, 0.6f, 0.3f});  // bumper and grille
  attach(cab, cabM, paintBody);
  PartMesh windows;
  windows.box({0, 2.05f, 2.96f}, {2.0f, 0.7f, 0.04f});
  for (float x : {-1.16f, 1.16f}) windows.box({x, 2.05f, 2.25f}, {0.04f, 0.65f, 1.0f});
  part(&cab->transform(), "Windows", windows, glass);

  wheel(r, "WheelFL", -kTrack, kFrontZ, tyre, rim);
  wheel(r, "WheelFR", kTrack, kFrontZ, tyre, rim);
  wheel(r, "WheelRL", -kTrack, kRearZ, tyre, rim);
  wheel(r, "WheelRR", kTrack, kRearZ, tyre, rim);

  // The bed turns about the hinge at its rear lower edge.
  GameObject* pivot = node(r, "BedPivot", {0, L::bedFloor - 0.2f, L::bedRear});
  GameObject* bed = node(&pivot->transform(), "Bed", {0, 0, 0});
  PartMesh bedM;
  const float zc = (L::bedFront + L::bedRear) / 2, len = L::bedFront - L::bedRear, w = L::bedHalfWidth;
  bedM.box({0, L::bedFloor - 0.1f, zc}, {2 * w, 0.2f, len});
  // The sides stand on the floor's top: 1.0 high and centred 0.5 above it.
  for (float x : {-w, w}) bedM.box({x, L::bedFloor + 0.5f, zc}, {0.1f, 1.0f, len});
  bedM.box({0, L::bedFloor + 0.65f, L::bedFront}, {2 * w, 1.3f, 0.12f});  // head board
  bedM.box({0, L::bedFloor + 0.4f, L::bedRear}, {2 * w, 0.8f, 0.1f});     // tail gate
  bedM.box({0, L::bedFloor + 1.35f, L::bedFront + 0.5f}, {2 * w, 0.08f, 1.0f});  // cab guard
  attach(bed, bedM, paintBody);

  GameObject* drop = node(&pivot->transform(), "DropBox", {0, L::bedFloor + 0.8f, zc});
  drop->setTag("DropBox");
  auto* trigger = drop->addComponent<BoxCollider>();
  // Kept inside the bed walls. At 1.4 high and centred 0.8 above the floor, the trigger begins 0.1
  // over it and reaches 1.5.
  trigger->setSize({2 * w - 0.2f, 1.4f, len - 0.3f});
  trigger->setIsTrigger(true);

  // The loads hang under the pivot so that they tip with the bed. Stones get larger lumps than
  // sand.
  load(&pivot->transform(), "TruckSand", paint(Color::rgb(196, 160, 100), "TruckSand"), 0.25f);
  load(&pivot->transform(), "TruckStones", paint(Color::rgb(120, 118, 112), "TruckStones"), 0.45f);

  node(r, "CameraMount", {0, 3.0f, 1.8f}, math::euler(10, 0, 0));

  auto* body = root->addComponent<Rigidbody>();
  body->setMass(9000);
  body->setIsKinematic(true);
  auto* box = root->addComponent<BoxCollider>();
  box->setSize({2.3f, 1.2f, 6.4f});
  // The box spans 0.6 to 1.8 above the ground, leaving the space below it to the wheels.
  box->setCenter({0, 1.2f, -0.2f});
  auto* drive = root->addComponent<VehicleController>();
  // Found by name, so the mount has to be created before this line.
  drive->cameraMount = r->find("CameraMount");
  drive->tuning.maxSpeed = 40;
  drive->tuning.acceleration = 3;
  drive->tuning.maxSteerAngle = 32;
  drive->tuning.suspensionRestLength = 0.2f;
  drive->setEnabled(false);

  // Must stay last: the coordinates above are measured with the root unmoved and unturned.
  r->setPositionAndRotation(position, math::euler(0, heading, 0));
  return root;
}

void setBedTilt(GameObject* truck, float degrees) {
  Transform* pivot = truck->transform().find("BedPivot");
  // The angle is absolute, so repeated calls do not add up. Tipping back is a negative turn about
  // x: 70 is clamped to 55 and gives -55, while -10 leaves the bed down.
  pivot->setLocalRotation(math::euler(-std::clamp(degrees, 0.0f, DumpTruckLayout::bedTipMax), 0, 0));
}

}  // namespace content
