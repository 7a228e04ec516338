#pragma once
// The camera rig that follows the player's vehicle. Put it on the camera's
// object; it moves that object's transform after the per-frame updates.
//
// Views, cycled by nextView(): Chase (third person: `distance` behind the
// vehicle, `height` above it, tilted down by `pitchAngle` degrees, following
// smoothly), VehicleMounted (rigid on the vehicle's camera mount, e.g. a cab or
// fork view), Top (straight down from `topHeight`, turning with the vehicle).
// A new target or view snaps into place; the chase view then eases after it.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/weak_ref.h"

namespace yw {

class VehicleController;

class ChaseCamera : public Component {
 public:
  enum class View { Chase, VehicleMounted, Top };

  // ---- editor fields
  float distance = 8;
  float height = 3;
  float pitchAngle = 8;      // degrees, positive looks down
  float followRate = 6;      // 1/s: how fast the position closes in
  float turnRate = 4;        // 1/s: how fast the heading swings behind
  float topHeight = 35;
  // Mounted view of a vehicle without a mount: this offset in the vehicle's frame.
  Vec3 mountedOffset{0, 2.5f, 0.5f};

  void setTarget(VehicleController* v);
  VehicleController* target() const { return target_.get(); }

  View view() const { return view_; }
  void setView(View v);
  void nextView();

  // The pose the current view wants now (what the chase view eases toward).
  void desiredPose(Vec3& position, Quat& rotation) const;
  // Jumps to the desired pose.
  void snap();

  void onLateUpdate() override;

 private:
  WeakRef<VehicleController> target_;
  View view_ = View::Chase;
  float yaw_ = 0;
  bool placed_ = false;
};

}  // namespace yw
