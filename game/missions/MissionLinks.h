#pragma once
// What the briefing, the coins and the placement triggers use of the mission
// managers and the in-level UI: one published link per manager, standing for
// its static instance (YardworksGamePlay.gm_Instance,
// YardworksExcavatorManager.exInstance, InGameUIManager.ins).
//
// A manager owns its link, sets the pointer here when it starts and clears it
// when it is destroyed, so nothing dangles across scene loads. A null pointer
// (no such manager in the scene) or an empty entry makes the caller log one
// line naming itself and what was missing, and skip that step.
#include <functional>
#include <string_view>

namespace yw {

class Component;
class GameObject;

struct MissionLinks {
  // YardworksGamePlay: the construction-site mission manager.
  struct GamePlay {
    std::function<void()> MissionComplete;
    GameObject* missionFail = nullptr;  // the failure panel
    GameObject* forkCam = nullptr;      // the forklift's fork-view camera
  };

  // YardworksExcavatorManager: the excavator mission manager.
  struct ExcavatorManager {
    std::function<void()> MissionComplete;
    std::function<void()> SetControlLevel15;
    bool* truckPlaced = nullptr;   // the manager's flag: the dump truck is in its bay
    GameObject* dumpUI = nullptr;  // the dump truck's unload panel
  };

  // InGameUIManager: the in-level UI.
  struct InGameUI {
    GameObject* parkingimg = nullptr;  // the parking picture
  };

  static GamePlay* gm_Instance;
  static ExcavatorManager* exInstance;
  static InGameUI* ins;

  // The managers' calls as the triggers make them: each logs one line and
  // does nothing when its manager or entry is missing.
  static void gamePlayMissionComplete(const Component& who, std::string_view component);
  static void excavatorMissionComplete(const Component& who, std::string_view component);
  static void excavatorSetControlLevel15(const Component& who, std::string_view component);
};

// True when `ref` is set; otherwise logs
//   "COMPONENT on OBJECT: FIELD is not set; STEP skipped"
// and returns false.
bool linkSet(const void* ref, const Component& who, std::string_view component, std::string_view field,
             std::string_view step);
bool linkSet(const std::function<void()>& fn, const Component& who, std::string_view component,
             std::string_view field, std::string_view step);

// Shows or hides `obj`; a null object is logged as above and skipped.
void showLinked(GameObject* obj, bool on, const Component& who, std::string_view component, std::string_view field);

}  // namespace yw
