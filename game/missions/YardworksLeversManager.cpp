#include "game/missions/YardworksLeversManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace yw {

// One lever with its two buttons' flags and its rest angles, in panel order.
struct YardworksLeversManager::LeverSlot {
  const char* field;
  GameObject* YardworksLeversManager::*lever;
  bool YardworksLeversManager::*first;
  bool YardworksLeversManager::*second;
  Vec3 YardworksLeversManager::*rest;
};

using M = YardworksLeversManager;
const M::LeverSlot M::kLevers[5] = {
    {"leverForks", &M::leverForks, &M::spreadForks, &M::squeezForks, &M::initialXPosFork},
    {"leverLift", &M::leverLift, &M::liftUp, &M::liftDown, &M::initialXPosLift},
    {"leverBoom", &M::leverBoom, &M::boomUp, &M::boomDown, &M::initialXPosBoom},
    {"leverArm", &M::leverArm, &M::armUp, &M::armDown, &M::initialXPosArm},
    {"leverBucket", &M::leverBucket, &M::bucketUp, &M::bucketDown, &M::initialXPosBucket},
};

Vec3 YardworksLeversManager::restAngles(int lever) const {
  return lever >= 0 && lever < 5 ? this->*kLevers[lever].rest : Vec3{0, 0, 0};
}

void YardworksLeversManager::onStart() {
  for (const LeverSlot& l : kLevers) {
    GameObject* lever = this->*l.lever;
    if (!lever) {
      // Said once here; the lever is skipped every frame after.
      log::error("YardworksLeversManager on " + gameObject().name() + ": " + l.field +
                 " is not set; that lever does not move");
      continue;
    }
    this->*l.rest = lever->transform().localEulerAngles();
  }
}

void YardworksLeversManager::onUpdate() {
  const float s = speedTranslate * time::deltaTime();
  for (const LeverSlot& l : kLevers)
    if (GameObject* lever = this->*l.lever)
      moveLever(lever->transform(), this->*l.first, this->*l.second, this->*l.rest, s);
}

void YardworksLeversManager::moveLever(Transform& lever, bool first, bool second, const Vec3& rest, float s) const {
  // Each step re-reads the angles, so a released lever takes two steps home
  // per frame and one held with both buttons ends the frame pulled.
  auto stepTowards = [&](const Vec3& target) {
    lever.setLocalEulerAngles(math::moveTowards(lever.localEulerAngles(), target, s));
  };
  if (first)
    stepTowards(maxX);
  else if (!second)
    stepTowards(rest);
  if (second)
    stepTowards(minX);
  else if (!first)
    stepTowards(rest);
}

void YardworksLeversManager::onDisable() {
  for (const LeverSlot& l : kLevers) {
    this->*l.first = false;
    this->*l.second = false;
  }
}

}  // namespace yw
