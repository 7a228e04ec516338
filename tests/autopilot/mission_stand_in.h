#pragma once
// A small mission scene for autopilot runs, built from the real engine,
// vehicle package, UI and mission components: a truck (or a tractor with its
// trailer) on a plane, the briefing panel "Chatting" with its
// "ContinueButton", a "TruckPlace" trigger, and a stand-in mission manager
// that completes as the construction site does (level key + 1, then the
// "CompletePanel" 4 s later with time stopped). A "FailZone" shows the
// "FailPanel" when the vehicle enters it.
#include <string>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "game/core/MissionHost.h"

namespace yw {
class Engine;
class GameObject;
}  // namespace yw

namespace yw::test {

struct StandInOptions {
  bool tractor = false;          // "Tractor" with an active "Trolly", else "flatTruck"
  enum class Button { Shown, Hidden, Disabled } button = Button::Shown;
  Vec3 place{15, 0, 40};         // centre of the TruckPlace volume on the ground
  Vec3 failZone{7, 0, 12};       // centre of the fail volume: on the straight line from the start to the place
};

// Makes build index 2 this scene.
void registerMissionStandIn(Engine& engine, StandInOptions options);

// The folder holds levels/<id>.json with `autopilotEntry` as the file's
// "autopilot" for `id`; returns the levels folder.
std::string writeLevelFile(const std::string& dir, const std::string& id, const std::string& autopilotEntry);

// Completes as the construction manager does; shows the panels it is given.
class StandInMission : public Component, public MissionHost::Construction {
 public:
  StandInMission();
  GameObject* completePanel = nullptr;

  void MissionComplete() override;
  void ShowComplete();
  void onCreate() override;
  void onDestroy() override;

 private:
  bool completed_ = false;
};

class StandInFailZone : public Component {
 public:
  GameObject* failPanel = nullptr;
  void onTriggerEnter(Collider& other) override;
};

}  // namespace yw::test
