#pragma once
// A rigid body on its object. The solid colliders on the object and on
// children without a body of their own form its shape.
//
// Poses: writing the object's transform teleports a dynamic body (velocity
// kept); a kinematic body follows its transform, pushing what it meets; a
// dynamic body writes its pose back to the transform after each fixed step.
// Changes of mass, kinematic flag or colliders apply before the next step.
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/explorable.h"

namespace yw {

struct BodyRec;

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

class Rigidbody : public Component, public Explorable {
 public:
  // Constraint bits.
  static constexpr int kFreezeNone = 0;
  static constexpr int kFreezePositionX = 2;
  static constexpr int kFreezePositionY = 4;
  static constexpr int kFreezePositionZ = 8;
  static constexpr int kFreezePosition = 14;
  static constexpr int kFreezeRotationX = 16;
  static constexpr int kFreezeRotationY = 32;
  static constexpr int kFreezeRotationZ = 64;
  static constexpr int kFreezeRotation = 112;
  static constexpr int kFreezeAll = 126;

  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  void explore(FieldSink& fields) override;

  float mass() const { return mass_; }
  void setMass(float m);  // values <= 0 log a line and keep the old mass
  bool isKinematic() const { return kinematic_; }
  void setIsKinematic(bool on);
  int constraints() const { return constraints_; }
  void setConstraints(int bits);  // frozen axes also lose their velocity
  // Linear drag: each step v *= 1 / (1 + dt * drag). Same rule for angular.
  float drag() const { return drag_; }
  void setDrag(float d);
  float angularDrag() const { return angularDrag_; }
  void setAngularDrag(float d);
  bool useGravity() const { return useGravity_; }
  void setUseGravity(bool on);

  // World velocities; angular in radians per second.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  // Forces accumulate until the next step; impulses act at once.
  void addForce(const Vec3& f, ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& t, ForceMode mode = ForceMode::Force);

  bool isSleeping() const;
  void wakeUp();
  void sleep();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  friend struct PhysicsImpl;
  BodyRec* rec_ = nullptr;
  float mass_ = 1;
  bool kinematic_ = false;
  int constraints_ = kFreezeNone;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  Vec3 velocity_{0, 0, 0};         // kept while out of the world
  Vec3 angularVelocity_{0, 0, 0};
};

}  // namespace yw
