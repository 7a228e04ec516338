#pragma once
// The low-loader, built procedurally on the vehicle package: a heavy cab with
// a raised neck over the steered front axle, a long low bed behind it on a
// small-wheeled rear bogie, and two track ramps at the rear that the
// excavator climbs:
//
//   LowLoader                   Rigidbody, BoxCollider (cab), VehicleController
//     Chassis, Cab, Windows, Lights
//     Deck                      neck and bed floor, with their colliders
//     WheelFL WheelFR WheelRL WheelRR WheelRL2 WheelRR2
//     bigTruckRailing1, bigTruckRailing2   side rails (left, right) with colliders
//     bigTruckBackRail          the ramps, hinged at the bed's rear edge; turns about its local x
//       RampLeft, RampRight     track plates with colliders
//     ExcavatorOnTruck          trigger where the excavator stands when loaded
//     excavatorDuplicate        meshes-only excavator on the bed, hidden
//     saftyCol                  solid barrier across the rear of the bed, hidden
//     CameraMount               the driver's view
//
// Ramp angles as on the flatbed: rampLowered (local Euler x) lays the ramps
// down to the ground at rampSlope, rampRaised swings them 30 degrees up for
// travel. Built with the ramps raised, the rails on, the controller disabled
// and the body dynamic.
#include "engine/core/math.h"

namespace yw {
class GameObject;
}  // namespace yw

namespace content {

struct LowLoaderLayout {
  static constexpr float bedTop = 1.0f;            // top of the low bed, above the ground
  static constexpr float bedFront = 0.5f;          // low bed spans z from bedRear to bedFront
  static constexpr float bedRear = -10.0f;
  static constexpr float bedHalfWidth = 1.6f;
  static constexpr float neckTop = 1.55f;          // the raised deck over the front axle
  static constexpr float frontWheelRadius = 0.55f, rearWheelRadius = 0.4f;
  static constexpr float frontAxleZ = 4.9f, rearAxleZ = -7.6f, rearAxle2Z = -8.8f;
  static constexpr float rampLowered = 70, rampRaised = 100;  // ramp local Euler x
  static constexpr float rampSlope = 12;           // degrees below the horizontal when lowered
  static constexpr float rampLength = 4.4f;
  static constexpr float rampTrackX = 1.15f, rampHalfWidth = 0.45f;  // each track ramp
  static constexpr float excavatorZ = -5.5f;       // where the loaded excavator stands (its root)
  static constexpr float mass = 16000;
};

// Root "LowLoader", built at the origin (standing on y = 0), then placed.
yw::GameObject* buildLowLoaderModel(const yw::Vec3& position = {0, 0, 0}, float heading = 0);

}  // namespace content
