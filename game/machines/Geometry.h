#pragma once
// Angle probe over the boom pins, read from the current world positions:
// foot F, elbow L, bucket pin K, hook H and the turntable's up U. Degrees.
namespace yw {

class Transform;

class Geometry {
 public:
  Geometry(Transform* swingAxis, Transform* bodyBoomJoint, Transform* boomArmJoint,
           Transform* armBucketJoint, Transform* hookJoint);

  // Inclination of the boom (L - F) from the turntable's vertical.
  float verticalAngle() const;
  // Interior angle at the elbow between boom and arm (180 when straight).
  float boomArmAngle() const;
  // The same with the hook as the arm's end point.
  float boomArmHookAngle() const;

  Transform* swingAxis;
  Transform* bodyBoomJoint;
  Transform* boomArmJoint;
  Transform* armBucketJoint;
  Transform* hookJoint;
};

}  // namespace yw
