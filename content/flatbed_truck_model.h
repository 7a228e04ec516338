#pragma once
// The flatbed truck, built procedurally on the vehicle package: a long rigid
// truck with the cab over the steered front axle, a driven tandem at the
// rear, a flat bed and a tail ramp the forklift can climb:
//
//   FlatTruck                   Rigidbody, BoxCollider (cab), VehicleController
//     Chassis, Cab, Windows, Lights
//     Deck                      the bed floor, with its collider
//     WheelFL WheelFR WheelRL WheelRR WheelRL2 WheelRR2
//     WheelCols                 mudguard colliders over the wheels
//     RailingLeft, RailingRight side rails with colliders
//     BackLid                   the ramp, hinged at the bed's rear edge; turns about its local x
//       Ramp                    deck plate and collider
//     Bed                       empty, at the bed floor centre: loads go here
//     ForkLiftDuplicate         meshes-only forklift standing on the bed, hidden
//     StopperTrucklvl14         barrier across the rear of the bed, hidden
//     CargoHolder               inactive; its loads stand on the bed at their places:
//       gravelSacks             Gravel_Sack (1), Gravel_Sack (2)
//       gravelSacks16, sackOne, sackTwo
//     CameraMount               the driver's view
//
// The ramp: lid angle rampLowered (local Euler x) lays it down to the ground
// behind the truck at rampSlope; rampRaised swings it up 30 degrees further,
// pointing up and back for travel. Built with the lid raised, the rails on,
// the controller disabled and the body dynamic.
#include "engine/core/math.h"

namespace yw {
class GameObject;
}  // namespace yw

namespace content {

struct FlatbedLayout {
  static constexpr float bedTop = 1.12f;           // top of the bed floor, above the ground
  static constexpr float bedFront = 1.9f;          // bed spans z from bedRear to bedFront
  static constexpr float bedRear = -11.6f;
  static constexpr float bedHalfWidth = 1.25f;
  static constexpr float wheelRadius = 0.55f;
  static constexpr float frontAxleZ = 3.2f, rearAxleZ = -7.3f, rearAxle2Z = -8.7f;
  static constexpr float cabFront = 4.6f, cabTop = 3.45f;
  static constexpr float rampLowered = 70, rampRaised = 100;  // lid local Euler x
  static constexpr float rampSlope = 10;           // degrees below the horizontal when lowered
  static constexpr float rampLength = 5.9f;        // hinge to tip, along the deck
  static constexpr float rampHalfWidth = 1.15f;
  static constexpr float mass = 12000;
  // Where the forklift copy stands (truck-local, its root on the bed).
  static constexpr float forkliftZ = -9.76f;
};

// Root "FlatTruck", built at the origin (standing on y = 0), then placed.
yw::GameObject* buildFlatbedTruckModel(const yw::Vec3& position = {0, 0, 0}, float heading = 0);

// The lid's local rotation for a local Euler x angle (what the missions write).
void setFlatbedLid(yw::GameObject* truck, float degrees);

}  // namespace content
