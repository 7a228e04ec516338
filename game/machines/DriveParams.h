#pragma once
// Drive parameters of one machine, built once by its controller from its
// editor values and the mass of its rigid body. Read-only after construction.
namespace yw {

class DriveParams {
 public:
  DriveParams(float mass, float maxSpeed, float creepSpeed, float initialAccel, float deltaAccel,
              float maxAccel, float deltaSwing);

  float mass() const { return _mass; }
  float maxSpeed() const { return _maxSpeed; }
  float creepSpeed() const { return _creepSpeed; }
  float initialAccel() const { return _initialAccel; }
  float deltaAccel() const { return _deltaAccel; }
  float maxAccel() const { return _maxAccel; }
  // Steering step of the steer-to-target step, degrees per call.
  float deltaDirection() const { return _deltaSwing; }

 private:
  float _mass;
  float _maxSpeed;
  float _creepSpeed;
  float _initialAccel;
  float _deltaAccel;
  float _maxAccel;
  float _deltaSwing;
};

}  // namespace yw
