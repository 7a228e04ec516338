#pragma once
// The running mission managers, as the machines, menus, dialogs and placement
// triggers reach them. The managers (game/missions) sit above their callers,
// so the callers name this interface instead: the construction-site manager
// (YardworksGamePlay) implements Construction, the excavator manager
// (YardworksExcavatorManager) implements Excavator. A hook a manager does not
// override does nothing.
//
// `current` is the running manager of that side (its gm_Instance or
// exInstance): set when the manager starts, cleared when it is destroyed, so
// nothing dangles across scene loads. It is null in scenes without that
// manager (the other game mode, sandboxes, tests); a caller then logs one line
// naming itself and the link, and skips that step (see construction() and
// excavator()).
#include <string_view>

namespace yw {

class ChaseCamera;
class Component;
class GameObject;

struct MissionHost {
  class Construction {
   public:
    Construction() = default;
    Construction(const Construction&) = default;
    Construction& operator=(const Construction&) = default;
    virtual ~Construction();

    virtual void MissionComplete() {}
    virtual void MissionFail() {}
    virtual void ChangeControl() {}
    virtual void SetControlLevel14() {}

    // Scene references and state that other components read or write.
    GameObject* forkCam = nullptr;          // the forklift's fork-view camera
    ChaseCamera* cam_Main = nullptr;        // the chase camera; its object is hidden during level intros
    GameObject* objectiveHolder = nullptr;  // panel around the objective line
    GameObject* missionFail = nullptr;      // the failure panel
    int currentLevelTime = 0;               // whole seconds in the level, written by LevelTimer
    bool setConstraints = false;            // a frozen truck has been released by gas

    static Construction* current;
  };

  class Excavator {
   public:
    Excavator() = default;
    Excavator(const Excavator&) = default;
    Excavator& operator=(const Excavator&) = default;
    virtual ~Excavator();

    virtual void MissionComplete() {}
    virtual void MissionFail() {}
    virtual void SetControlLevel15() {}

    bool truckPlaced = false;        // the dump truck stands in its bay
    GameObject* dumpUI = nullptr;    // the dump truck's unload panel
    bool nowSetTruckTile = false;    // the stream pours into the truck bed

    static Excavator* current;
  };

  // The current manager of that side, or null after logging
  //   "<component> on <object>: YardworksGamePlay.gm_Instance is not set; <step> skipped"
  // (YardworksExcavatorManager.exInstance for the excavator side).
  static Construction* construction(const Component& who, std::string_view component, std::string_view step);
  static Excavator* excavator(const Component& who, std::string_view component, std::string_view step);

  // The placement triggers' completion call: the current manager's
  // MissionComplete, or the line above with the step "MissionComplete".
  static void constructionMissionComplete(const Component& who, std::string_view component);
  static void excavatorMissionComplete(const Component& who, std::string_view component);

  // Shows or hides the object of the construction manager's cam_Main; a
  // missing manager or camera is logged as above.
  static void showMainCamera(const Component& who, std::string_view component, bool on);
};

}  // namespace yw
