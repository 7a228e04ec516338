/*
 * Builds the tractor and its trailer from simple shapes, then adds collision, driving and towing
 * to the root. tractorBody and trailer gather shapes into one mesh per paint and hang them under
 * named nodes, and trailer also hands its wheels to the TrailerHitch that swings it. Positions are
 * written in the tractor's rest frame: y up from the ground, z forward, root at the origin. That
 * is why buildTractorModel moves the root to its final place last.
 */
#include "content/tractor_model.h"

#include "content/excavator_model.h"
#include "content/machine_parts.h"
#include "content/trailer_hitch.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

using namespace yw;

namespace content {

namespace {

using L = TractorLayout;

// One set is made per tractor and passed to both builders, so tractor and trailer share their
// tyre, rim, frame and tail lamp materials.
struct Paints {
  std::shared_ptr<Material> green = paint(Color::rgb(46, 140, 60), "TractorGreen");
  std::shared_ptr<Material> dark = paint(Color::rgb(40, 42, 46), "TractorFrame");
  std::shared_ptr<Material> tyre = paint(Color::rgb(25, 25, 27), "Rubber");
  std::shared_ptr<Material> rim = paint(Color::rgb(230, 200, 40), "TractorRim");
  std::shared_ptr<Material> glass = paint(Color::rgb(150, 190, 215, 110), "Glass");
  std::shared_ptr<Material> lamp = paint(Color::rgb(255, 245, 200), "HeadLamp");
  std::shared_ptr<Material> tail = paint(Color::rgb(200, 30, 25), "TailLamp");
  std::shared_ptr<Material> beacon = paint(Color::rgb(255, 150, 20), "Beacon");
  std::shared_ptr<Material> trailer = paint(Color::rgb(180, 40, 32), "TrailerRed");
  std::shared_ptr<Material> sack = paint(Color::rgb(170, 140, 95), "SackJute");
  std::shared_ptr<Material> bag = paint(Color::rgb(235, 235, 228), "BulkBag");
};

// Boxes are given as centre and full size. The roof, centred at y = 2.78 and 0.1 thick, therefore
// ends at 2.83, which is where the beacon starts.
void tractorBody(Transform* r, const Paints& p) {
  PartMesh body;
  body.box({0, 0.85f, 0.7f}, {0.8f, 0.55f, 2.6f});       // frame and engine block
  body.box({0, 1.4f, 1.1f}, {0.95f, 0.62f, 2.0f});       // bonnet
  body.box({0, 1.72f, 1.05f}, {0.85f, 0.06f, 1.9f});     // bonnet top
  body.box({0, 1.2f, -0.75f}, {1.3f, 0.35f, 1.5f});      // cab floor over the rear axle
  // The rear tyre reaches y = 1.6 and the flat fender piece starts at 1.645, so a larger
  // rearWheelRadius needs higher fenders.
  for (float x : {-0.95f, 0.95f}) {                      // rear fenders
    body.box({x, 1.68f, -0.9f}, {0.58f, 0.07f, 1.1f});
    body.box({x, 1.45f, -0.1f}, {0.58f, 0.07f, 0.6f}, math::euler(-40, 0, 0));
    body.box({x, 1.45f, -1.7f}, {0.58f, 0.07f, 0.6f}, math::euler(40, 0, 0));
  }
  for (float x : {-0.8f, 0.8f}) body.box({x, 0.92f, 1.5f}, {0.32f, 0.06f, 0.75f});  // front mudguards
  body.box({0, 2.78f, -0.6f}, {1.6f, 0.1f, 1.8f});       // roof
  // Four cab pillars. They run from just inside the cab floor (top at 1.375) to just inside the
  // roof (underside at 2.73), so no gap shows at either end.
  for (float x : {-0.72f, 0.72f})
    for (float z : {0.22f, -1.35f}) body.beam({x, 1.35f, z}, {x, 2.74f, z}, 0.08f, 0.08f);
  attach(node(r, "Body", {0, 0, 0}), body, p.green);

  // Holds what is painted in the dark frame colour, from grille to hitch jaw, and not just the
  // cab.
  GameObject* cab = node(r, "Cab", {0, 0, 0});
  PartMesh cabM;
  cabM.box({0, 0.62f, 0.55f}, {0.22f, 0.14f, 3.4f});     // drawbar rail to the hitch
  // Placed from the hitch constants: it spans z = -2.10 to -1.80, so the pin at -2.05 lies inside
  // it and stays there if the hitch is moved.
  cabM.box({0, L::hitchY, L::hitchZ + 0.1f}, {0.35f, 0.18f, 0.3f});  // hitch jaw
  cabM.box({0, 1.25f, 2.25f}, {0.85f, 0.7f, 0.08f});     // grille
  cabM.cylinder({0.3f, 1.7f, 1.8f}, {0.3f, 2.75f, 1.8f}, 0.06f);  // exhaust
  cabM.box({0, 1.55f, -0.75f}, {0.5f, 0.12f, 0.5f});     // seat
  cabM.box({0, 1.85f, -1.0f}, {0.5f, 0.55f, 0.1f});
  cabM.cylinder({0, 1.45f, 0.05f}, {0, 1.95f, -0.15f}, 0.04f);  // steering column
  cabM.cylinder({0, 1.95f, -0.13f}, {0, 1.99f, -0.18f}, 0.2f);
  cabM.box({0, 1.01f, 1.5f}, {1.4f, 0.12f, 0.16f});      // front axle beam
  attach(cab, cabM, p.dark);
  // The panes stand in the same planes as the pillars, x = ±0.72 and z = 0.22 and -1.35; change
  // both together.
  PartMesh win;
  win.box({0, 2.05f, 0.22f}, {1.38f, 1.3f, 0.03f});
  win.box({0, 2.1f, -1.35f}, {1.38f, 1.2f, 0.03f});
  for (float x : {-0.72f, 0.72f}) win.box({x, 2.1f, -0.56f}, {0.03f, 1.2f, 1.5f});
  part(r, "Windows", win, p.glass);

  PartMesh lamps;
  for (float x : {-0.32f, 0.32f}) lamps.box({x, 1.5f, 2.12f}, {0.18f, 0.12f, 0.05f});
  for (float x : {-0.55f, 0.55f}) lamps.box({x, 2.72f, 0.28f}, {0.2f, 0.12f, 0.08f});  // work lights
  part(r, "Lights", lamps, p.lamp);
  PartMesh tails;
  for (float x : {-0.72f, 0.72f}) tails.box({x, 1.6f, -1.45f}, {0.14f, 0.14f, 0.05f});
  // "Lights" must already exist, as it is found by name. Tail lamps and beacon hang under it, so
  // hiding that one node hides them too.
  part(r->find("Lights"), "TailLights", tails, p.tail);
  PartMesh top;
  top.cylinder({0.55f, 2.83f, -1.2f}, {0.55f, 2.98f, -1.2f}, 0.09f);
  part(r->find("Lights"), "Beacon", top, p.beacon);

  // Negative x is the left side. Each wheel's centre is as high as its radius, so the tyres touch
  // y = 0.
  for (float x : {-1.0f, 1.0f}) {
    const float s = x < 0 ? -1.0f : 1.0f;
    wheelPart(r, s < 0 ? "WheelRL" : "WheelRR", {s * 0.98f, L::rearWheelRadius, L::rearAxleZ}, L::rearWheelRadius,
              0.5f, p.tyre, p.rim);
    wheelPart(r, s < 0 ? "WheelFL" : "WheelFR", {s * 0.8f, L::frontWheelRadius, L::frontAxleZ},
              L::frontWheelRadius, 0.3f, p.tyre, p.rim);
  }
}

// The trailer, built in the tractor's rest frame with the pin at the hitch.
GameObject* trailer(Transform* r, const Paints& p, TrailerHitch* hitch) {
  // Children of the trailer are also given in the tractor's rest frame, not relative to the pin:
  // Trolly_Sacks asks for y = 0.6 + 1.0 to end up 1.0 above it.
  const Vec3 pin{0, L::hitchY, L::hitchZ};
  GameObject* t = node(r, "Trolly", pin);
  Transform* tt = &t->transform();
  const float top = L::trailerBedTop, front = L::trailerBedFront, rear = L::trailerBedRear, w = L::trailerHalfWidth;
  // Gives a middle of -5.2 and a length of 3.8.
  const float zc = (front + rear) / 2, len = front - rear;
  // The axle comes to z = -5.4. The wheels reach y = 0.9, under the bed's underside at 0.985.
  const float axleZ = L::hitchZ - L::trailerAxleBehind, wheelR = 0.45f;

  PartMesh bed;
  bed.box({0, top - 0.07f, zc}, {2 * w, 0.14f, len});
  for (float x : {-w, w}) bed.box({x, top + 0.25f, zc}, {0.06f, 0.5f, len});
  bed.box({0, top + 0.3f, front}, {2 * w, 0.6f, 0.06f});
  bed.box({0, top + 0.25f, rear}, {2 * w, 0.5f, 0.06f});
  for (float x : {-w + 0.1f, w - 0.1f}) bed.box({x, top + 0.25f, zc}, {0.04f, 0.04f, len});
  attach(node(tt, "TrollyBody", pin), bed, p.trailer);
  PartMesh frame;
  frame.box({0, top - 0.25f, zc}, {0.9f, 0.22f, len});
  frame.box({0, wheelR, axleZ}, {1.55f, 0.1f, 0.1f});               // axle
  for (float x : {-0.45f, 0.45f}) frame.beam({0, L::hitchY, L::hitchZ - 0.15f}, {x, top - 0.25f, front}, 0.1f, 0.1f);
  frame.cylinder({0, L::hitchY, L::hitchZ - 0.2f}, {0, L::hitchY, L::hitchZ + 0.05f}, 0.07f);  // eye on the pin
  part(&tt->find("TrollyBody")->gameObject().transform(), "TrollyFrame", frame, p.dark);
  PartMesh tails;
  for (float x : {-w + 0.15f, w - 0.15f}) tails.box({x, top - 0.1f, rear - 0.04f}, {0.16f, 0.1f, 0.04f});
  part(tt->find("TrollyBody"), "TrollyLights", tails, p.tail);

  for (float s : {-1.0f, 1.0f}) {
    GameObject* wheel = wheelPart(tt, s < 0 ? "TrollyWheelL" : "TrollyWheelR", {s * 0.82f, wheelR, axleZ}, wheelR,
                                  0.32f, p.tyre, p.rim);
    // The hitch sets the local rotation of these transforms to roll them.
    hitch->wheels.push_back(&wheel->transform());
  }
  // Must match the visible wheel, since the hitch turns distance into spin with it: one metre at
  // 0.45 is about 127 degrees.
  hitch->wheelRadius = wheelR;

  // Jute sacks in two layers, slightly out of line so the stack reads as sacks.
  GameObject* sacks = node(tt, "Sacks", {0, top, zc});
  PartMesh sm;
  for (int layer = 0; layer < 2; ++layer)
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 5; ++j) {
        // Three across and five along; the upper layer is shifted 0.05 along z.
        const float x = -0.62f + 0.62f * float(i), z = zc - 1.4f + 0.7f * float(j) + 0.05f * float(layer);
        const float y = top + 0.13f + 0.26f * float(layer);
        // Turns each sack by -4 to 4 degrees. The angle comes from the indices, not from chance,
        // so the stack is the same in each build: i = 1, j = 2, layer = 1 gives 18 % 9 - 4 = -4.
        sm.box({x, y, z}, {0.56f, 0.24f, 0.62f}, math::euler(0, float((i * 7 + j * 3 + layer * 5) % 9) - 4.0f, 0));
      }
  attach(sacks, sm, p.sack);

  // Two bulk bags, the other load.
  GameObject* bags = node(tt, "Trolly_Sacks", {0, L::hitchY + L::bagsLocalY, zc});
  PartMesh bm;
  for (float z : {zc - 0.95f, zc + 0.95f}) {
    bm.box({0, top + 0.48f, z}, {1.0f, 0.95f, 1.0f});
    for (float x : {-0.4f, 0.4f}) bm.box({x, top + 1.0f, z}, {0.06f, 0.12f, 0.5f});  // lifting loops
  }
  attach(bags, bm, p.bag);
  // The bags fill the same space as the jute sacks, so code that shows one load should hide the
  // other.
  bags->setActive(false);

  auto* bedCol = t->addComponent<BoxCollider>();
  bedCol->setSize({2 * w, 0.3f, len});
  // Unlike the mesh coordinates, a collider's centre is local to its object, so the pin is
  // subtracted: y = 0.375, z = -3.15. The box covers the bed only, without boards or load.
  bedCol->setCenter({0, top - 0.15f - L::hitchY, zc - L::hitchZ});
  return t;
}

}  // namespace

GameObject* buildTractorModel(const Vec3& position, float heading) {
  GameObject* root = GameObject::create("Tractor");
  root->setTag("Player");
  Transform* r = &root->transform();
  const Paints p;
  tractorBody(r, p);
  // Created before the trailer, which adds its wheels to it while being built.
  auto* hitch = root->addComponent<TrailerHitch>();
  hitch->trailer = &trailer(r, p, hitch)->transform();
  // The same constant placed the axle, so the point the hitch tracks is the axle that is seen.
  hitch->axleBehind = L::trailerAxleBehind;
  node(r, "CameraMount", {0, 2.35f, -0.7f}, math::euler(8, 0, 0));

  root->addComponent<Rigidbody>()->setMass(L::mass);
  auto* box = root->addComponent<BoxCollider>();
  box->setSize({1.5f, 1.9f, 3.9f});
  // The box spans y = 0.55 to 2.45, which keeps its underside clear of the ground.
  box->setCenter({0, 1.5f, 0.35f});
  auto* drive = root->addComponent<VehicleController>();
  // Found by name, so the mount has to be made before this.
  drive->cameraMount = r->find("CameraMount");
  drive->tuning.maxSpeed = 34;
  drive->tuning.maxReverseSpeed = 10;
  drive->tuning.acceleration = 3.0f;
  drive->tuning.maxSteerAngle = 35;
  drive->tuning.suspensionRestLength = 0.2f;
  drive->tuning.rollInfluence = 0.05f;
  drive->setEnabled(false);

  // Placed last, with trailer and colliders moving along as part of the root.
  r->setPositionAndRotation(position, math::euler(0, heading, 0));
  return root;
}

}  // namespace content
