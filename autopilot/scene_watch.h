#pragma once
// What the autopilot may know of the scene, read only: objects by name (found
// by one walk of the scene, repeated only while some are missing, so watching
// costs nothing per frame), whether they are shown, where a shown button sits
// on the screen, the player's vehicle and the level timer.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/weak_ref.h"

namespace yw {
class Component;
class GameObject;
class VehicleController;
}  // namespace yw

namespace autopilot {

class SceneWatch {
 public:
  // A name to follow; returns its slot.
  int watch(std::string name);
  // Once per step: forgets objects that were destroyed and finds the watched
  // names: at the first call, when objects were destroyed (a scene reload),
  // and every kRetryFrames frames while some name is still missing.
  void refresh(long long frame);

  // Some object of the slot is active in the hierarchy.
  bool visible(int slot) const;
  // The first object of the slot that is shown, or null.
  yw::GameObject* shown(int slot) const;

  // Where a tap presses the button on `object`: the window-pixel centre of its
  // graphic as the last layout placed it. Empty when the button is hidden, not
  // interactable, has no graphic that takes pointers, or is not laid out yet.
  static std::optional<yw::Vec2> pressPoint(const yw::GameObject& object);

  // The vehicle the player drives now, or null.
  static yw::VehicleController* playerVehicle();

  struct Timer {
    bool found = false;    // a level timer is in the scene
    float limit = 0;       // seconds; 0 when it does not say
    float count = 0;       // seconds counted so far
  };
  static Timer levelTimer();
  // The same, remembering the timer between calls (a scene walk only when it
  // is gone, at most every kRetryFrames frames).
  Timer watchedTimer(long long frame);

  // A scene of ten thousand objects takes about a millisecond to walk.
  static constexpr int kRetryFrames = 300;

 private:
  struct Slot {
    std::string name;
    std::vector<yw::WeakRef<yw::GameObject>> objects;
  };
  std::vector<Slot> slots_;
  long long lastSearch_ = -kRetryFrames;
  yw::WeakRef<yw::Component> timer_;
  long long lastTimerSearch_ = -kRetryFrames;
};

}  // namespace autopilot
