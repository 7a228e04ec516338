#pragma once
// The forklift, built procedurally on the vehicle package: a counterbalance
// truck with a chassis body and box collider, four named wheels (big driven
// ones at the front under the mast, small ones at the rear), an overhead
// guard, and a two-stage mast:
//
//   Model_ForkLifter              Rigidbody, BoxCollider, VehicleController
//     Body, Cabin                 chassis and counterweight; guard and seat
//     WheelFL WheelFR WheelRL WheelRR
//     Mast                        fixed outer rails, at the front axle
//       MastInner                 moving section: local y 0 .. 1.3
//       ForkCarriage              carriage: local y 0 (tines on the ground) .. 2.6;
//         ForkLeft, ForkRight     turned so that its local +z points to the machine's left
//     CameraMount                 the fork view: from the seat over the forks
//
// The forks move along the carriage's local z: left to +z, right to -z,
// squeezed at 0.2 and spread at 0.45 from the middle.
#include "engine/core/math.h"

namespace yw {
class ForkController;
class GameObject;
}  // namespace yw

namespace content {

struct ForkliftTravel {
  static constexpr float carriageTop = 2.6f;
  static constexpr float mastTop = 1.3f;
  static constexpr float forksSpread = 0.45f;
  static constexpr float forksSqueezed = 0.2f;
  static constexpr float speed = 0.6f;  // local units per second
};

// Root "Model_ForkLifter", built at the origin (standing on y = 0), then placed.
yw::GameObject* buildForkliftModel(const yw::Vec3& position = {0, 0, 0}, float heading = 0);

// Adds a ForkController to the model, bound to its mast and forks with the
// travel above. The panel indicators and the sound source are the scene's.
yw::ForkController* addForkController(yw::GameObject* forklift);

}  // namespace content
