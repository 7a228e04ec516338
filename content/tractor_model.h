#pragma once
// The farm tractor with its trailer, built procedurally on the vehicle
// package: big driven rear wheels under the cab, small steered front wheels
// under the bonnet, and a single-axle trailer towed on a pin (TrailerHitch):
//
//   Tractor                     Rigidbody, BoxCollider (tagged "Player"), VehicleController, TrailerHitch
//     Body, Cab, Windows, Lights
//     WheelFL WheelFR WheelRL WheelRR
//     Trolly                    the trailer, hinged at the hitch; its bed collider is part of the tractor's body
//       TrollyBody              bed, boards, drawbar and lights
//       TrollyWheelL, TrollyWheelR   visual, spun by the hitch
//       Sacks                   a stack of sacks on the bed
//       Trolly_Sacks            two bulk bags on the bed, hidden; local y tractorLayout.bagsLocalY
//     CameraMount               the driver's view
//
// Hidden, the trailer takes its collider with it and the tractor drives alone.
// Built with the controller disabled and the body dynamic.
#include "engine/core/math.h"

namespace yw {
class GameObject;
}  // namespace yw

namespace content {

struct TractorLayout {
  static constexpr float rearWheelRadius = 0.8f;
  static constexpr float frontWheelRadius = 0.48f;
  static constexpr float rearAxleZ = -0.9f, frontAxleZ = 1.5f;
  static constexpr float length = 4.2f, width = 2.4f, height = 2.85f;  // the tractor alone
  static constexpr float hitchZ = -2.05f, hitchY = 0.6f;               // the trailer's pin
  static constexpr float trailerAxleBehind = 3.35f;                    // pin to trailer axle
  static constexpr float trailerBedTop = 1.125f;                       // above the ground
  static constexpr float trailerBedFront = -3.3f, trailerBedRear = -7.1f, trailerHalfWidth = 1.05f;
  static constexpr float bagsLocalY = 1.0f;                            // Trolly_Sacks above the pin
  static constexpr float mass = 4500;
};

// Root "Tractor", built at the origin (standing on y = 0), then placed.
yw::GameObject* buildTractorModel(const yw::Vec3& position = {0, 0, 0}, float heading = 0);

}  // namespace content
