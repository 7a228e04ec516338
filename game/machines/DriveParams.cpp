/*
 * Stores the seven constructor values unchanged; the deltaSwing argument is what deltaDirection()
 * later hands out as the steering step.
 */
#include "game/machines/DriveParams.h"

namespace yw {

DriveParams::DriveParams(float mass, float maxSpeed, float creepSpeed, float initialAccel,
                         float deltaAccel, float maxAccel, float deltaSwing)
    : _mass(mass),
      _maxSpeed(maxSpeed),
      _creepSpeed(creepSpeed),
      _initialAccel(initialAccel),
      _deltaAccel(deltaAccel),
      _maxAccel(maxAccel),
      _deltaSwing(deltaSwing) {}

}  // namespace yw
