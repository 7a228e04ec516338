#pragma once
// The machine words the mission managers' level set-ups share: drive on and
// off (the vehicle controller), kinematic on and off, frozen and free (all
// constraints or none), each on the object's own components; and the dump
// truck's tipping, turned a step a frame. An empty reference logs one line
// naming `field` (see SceneRefs) and the step is skipped.
#include <string_view>

#include "engine/core/math.h"

namespace yw {

class Component;
class GameObject;
class Transform;

void setDriven(GameObject* obj, bool on, const Component& who, std::string_view component, std::string_view field);
void setKinematic(GameObject* obj, bool on, const Component& who, std::string_view component,
                  std::string_view field);
void setFrozen(GameObject* obj, bool on, const Component& who, std::string_view component, std::string_view field);

// A transform turned from its world Euler angles by `delta` over `time`
// seconds of scaled time. Plain numbers, no wrapping: a door at x 20 turned
// by -150 ends at -130.
class EulerTurn {
 public:
  EulerTurn(Transform& t, Vec3 delta, float time);
  // One frame's turn; false once the end pose is set.
  bool step();

 private:
  Transform& t_;
  Vec3 start_, end_;
  float time_, elapsed_ = 0;
};

// The tipping parts of a dump truck: its direct children "Door" and
// "BackBody". False, after logging, when `local` or either child is missing.
bool dumpTruckParts(GameObject* local, const Component& who, std::string_view component, std::string_view field,
                    Transform*& door, Transform*& body);

// The tipping: the door turns 150 degrees about x, the body 45.
inline constexpr Vec3 kDoorOpening{-150, 0, 0};
inline constexpr Vec3 kBodyTipping{-45, 0, 0};

}  // namespace yw
