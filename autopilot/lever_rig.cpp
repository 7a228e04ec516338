/*
 * Brings the excavator's joints to wanted angles by holding lever buttons and reading the angles
 * back from the rig. find must have returned true before the angles, push, moveTo or reach are
 * used, since they go through the rig pointer it sets. moveTo is called once per step; it picks
 * the direction and leaves the holding to push. The last angle and the still count are shared by
 * the four joints, so a new motion should start with resetLimit.
 */
#include "autopilot/lever_rig.h"

#include <algorithm>
#include <cmath>

#include "autopilot/pilot_kind.h"
#include "autopilot/player_hands.h"
#include "autopilot/scene_watch.h"
#include "engine/scene/game_object.h"
#include "game/machines/Excavator.h"
#include "game/machines/ExcavatorController.h"
#include "game/machines/PickUP.h"

namespace autopilot {

// The result lies in [-180, 180). fmod keeps the sign of its input, hence the added turn: -190
// gives -10, then 350, then 170.
float LeverRig::wrap180(float a) {
  a = std::fmod(a + 180.0f, 360.0f);
  if (a < 0) a += 360.0f;
  return a - 180.0f;
}

// Can be called again on later steps: slots already obtained are kept, while the rig and pick-up
// pointers are fetched anew on each success.
bool LeverRig::find(const PilotStep& s) {
  for (int j = 0; j < 4; ++j)
    for (int d = 0; d < 2; ++d)
      if (slots_[j][d] < 0) slots_[j][d] = s.watch.watch(kButtons[size_t(j)][size_t(d)]);
  yw::GameObject* m = object_.get();
  if (!m) {
    m = yw::GameObject::find(machine_);
    if (!m) return false;
    object_ = m->weak();
  }
  if (!m->activeInHierarchy()) return false;
  const auto* controller = m->getComponent<yw::ExcavatorController>();
  if (!controller || !controller->ready() || !controller->excavator) return false;
  rig_ = controller->excavator.get();
  pickUp_ = m->getComponentInChildren<yw::PickUP>();
  return true;
}

float LeverRig::angle(Joint j) const {
  switch (j) {
    case Swing: return rig_->swingAngle();
    case Boom: return rig_->boomAngle();
    case Arm: return rig_->armAngle();
    case Bucket: return rig_->bucketAngle();
  }
  return 0;
}

bool LeverRig::buttonShown(const PilotStep& s, Joint j, int direction) const {
  yw::GameObject* button = s.watch.shown(slots_[j][direction > 0 ? 1 : 0]);
  return button && SceneWatch::pressPoint(*button);
}

bool LeverRig::push(const PilotStep& s, Joint j, int direction) {
  yw::GameObject* button = s.watch.shown(slots_[j][direction > 0 ? 1 : 0]);
  const auto at = button ? SceneWatch::pressPoint(*button) : std::nullopt;
  if (!at) {
    s.hands.release();
    return true;  // not shown yet: wait (the caller's timeout tells)
  }
  const float now = angle(j);
  // One step that moves the joint by 0.001 degrees or more starts the count again, so only
  // kLimitSteps still steps in a row mean the limit.
  stillSteps_ = std::fabs(now - lastAngle_) < 1e-3f ? stillSteps_ + 1 : 0;
  lastAngle_ = now;
  s.hands.hold(*at);
  return stillSteps_ < kLimitSteps;
}

bool LeverRig::moveTo(const PilotStep& s, Joint j, float target) {
  float error = target - angle(j);
  // Swing goes round, so the short way is taken: from 170 to -170 the plain error is -340, which
  // wraps to +20.
  if (j == Swing) error = wrap180(error);
  if (std::fabs(error) <= kTolerance || !push(s, j, error > 0 ? 1 : -1)) {
    s.hands.release();
    return true;
  }
  return false;
}

LeverRig::Pose LeverRig::reach(const yw::Vec3& world) const {
  const yw::IkPosture ik = rig_->IK(world);
  Pose p;
  p.swing = wrap180(ik.D);
  p.boom = ik.boomTarget();
  p.arm = ik.armTarget(rig_->useHook());
  p.reachable = std::isfinite(p.boom) && std::isfinite(p.arm);
  if (!p.reachable) {
    // Out of reach: stretched toward it; the lowering finds the contact if there is one.
    p.boom = 0;
    p.arm = yw::Excavator::armMax * 0.75f;
  }
  // Applies to both cases. reachable stays true even when the clamp has changed a solved angle.
  p.boom = std::clamp(p.boom, 0.0f, yw::Excavator::boomMax);
  p.arm = std::clamp(p.arm, 0.0f, yw::Excavator::armMax);
  return p;
}

}  // namespace autopilot
