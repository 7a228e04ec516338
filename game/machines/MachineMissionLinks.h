#pragma once
// What the bucket, ground and parking triggers need from the mission managers
// and the in-level UI, which sit above the machines in the layering. Each
// manager publishes its record here when it starts and clears it when it is
// destroyed, standing for its static instance; a null record or an empty
// entry makes the caller log one line naming itself and the field, and skip
// that step.
#include <functional>
#include <string_view>

namespace yw {

class GameObject;

struct MachineMissionLinks {
  // YardworksExcavatorManager.exInstance.
  struct ExcavatorManager {
    std::function<void()> MissionComplete;
    std::function<void()> MissionFail;
    bool nowSetTruckTile = false;
  };
  // YardworksGamePlay.gm_Instance.
  struct GamePlay {
    std::function<void()> ChangeControl;
    std::function<void()> MissionComplete;
    std::function<void()> MissionFail;
  };
  // InGameUIManager.ins.
  struct InGameUI {
    GameObject* parkingimg = nullptr;
  };

  static inline ExcavatorManager* exInstance = nullptr;
  static inline GamePlay* gm_Instance = nullptr;
  static inline InGameUI* ins = nullptr;

  // Calls `fn` when it is set; otherwise logs
  //   "WHO: FIELD is not set; STEP skipped".
  static void call(const std::function<void()>* fn, std::string_view who, std::string_view field,
                   std::string_view step);
};

}  // namespace yw
