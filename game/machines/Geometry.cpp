/*
 * Derives three posture angles from the joint positions at the moment of each call; nothing is
 * cached, so results follow the rig as it moves.
 */
#include "game/machines/Geometry.h"

#include "engine/scene/transform.h"

namespace yw {

Geometry::Geometry(Transform* swingAxis, Transform* bodyBoomJoint, Transform* boomArmJoint,
                   Transform* armBucketJoint, Transform* hookJoint)
    : swingAxis(swingAxis),
      bodyBoomJoint(bodyBoomJoint),
      boomArmJoint(boomArmJoint),
      armBucketJoint(armBucketJoint),
      hookJoint(hookJoint) {}

float Geometry::verticalAngle() const {
  return math::angle(swingAxis->up(), boomArmJoint->position() - bodyBoomJoint->position());
}

float Geometry::boomArmAngle() const {
  const Vec3 elbow = boomArmJoint->position();
  // The two vectors run on through the elbow, so their angle is the bend: 0 when straight gives
  // 180, a bend of 60 gives 120.
  return 180.0f - math::angle(elbow - bodyBoomJoint->position(), armBucketJoint->position() - elbow);
}

float Geometry::boomArmHookAngle() const {
  const Vec3 elbow = boomArmJoint->position();
  return 180.0f - math::angle(elbow - bodyBoomJoint->position(), hookJoint->position() - elbow);
}

}  // namespace yw
