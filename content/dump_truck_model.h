#pragma once
// The dump truck, built procedurally on the vehicle package: a chassis body
// with a box collider, a cab at the front, four named wheels and a tipping
// bed hinged at the rear of the frame:
//
//   Model_DumpTruck               Rigidbody, BoxCollider, VehicleController
//     Chassis, Cab
//     WheelFL WheelFR WheelRL WheelRR
//     BedPivot                    hinge at the rear; turns about its local x (0 .. -55 tips)
//       Bed                       floor, sides and head board
//       DropBox                   trigger over the bed floor, tagged "DropBox"
//       TruckSand, TruckStones    full loads, hidden
//     CameraMount                 the vehicle-mounted view
//
// Built parked: controller disabled and body kinematic.
#include "engine/core/math.h"

namespace yw {
class GameObject;
}  // namespace yw

namespace content {

struct DumpTruckLayout {
  static constexpr float bedFloor = 1.45f;   // top of the bed floor, above the ground
  static constexpr float bedFront = 0.7f;    // bed spans z from bedRear to bedFront
  static constexpr float bedRear = -3.3f;
  static constexpr float bedHalfWidth = 1.2f;
  static constexpr float bedTipMax = 55;     // degrees the bed tips back
};

// Root "Model_DumpTruck", built at the origin (standing on y = 0), then placed.
yw::GameObject* buildDumpTruckModel(const yw::Vec3& position = {0, 0, 0}, float heading = 0);

// Tips the bed back by `degrees` (0 down .. bedTipMax), clamped.
void setBedTilt(yw::GameObject* truck, float degrees);

}  // namespace content
