#pragma once
// On the excavator: its trigger meets the stand (tag "Pick") or the
// low-loader's deck (a collider named "ExcavatorOnTruck").
//
// At the stand, automatic levels complete at once; manual levels 1 and 2
// freeze the excavator and hand over to the lever controls (level 1 also
// sets it on its exact stand), levels 5 and 8 switch its box collider on and
// show the levers. On the low-loader, manual levels 4, 7 and 9 (by the stored
// "ManualLevel", whatever the control mode) swap the arrow for the driving
// hint and give the manager the loaded-excavator controls; level 4 also shows
// the safety collider. Every contact acted on hides the collider met, so it
// is not met twice.
#include "engine/scene/component.h"

namespace yw {

class GameObject;

class YardworksExcavatorPlace : public Component {
 public:
  // Scene values (set where the scene is built).
  GameObject* pointArrow = nullptr;
  GameObject* infoText = nullptr;
  GameObject* excavControl = nullptr;  // the excavator's lever controls
  GameObject* controlUI = nullptr;     // the driving controls
  GameObject* placeArrowLvL11 = nullptr;
  GameObject* placeArrowLvL12 = nullptr;
  GameObject* excPosLvl12 = nullptr;   // exact stand in manual level 1
  GameObject* arrowLvl15 = nullptr;
  GameObject* direction15 = nullptr;
  GameObject* saftyCol = nullptr;
  GameObject* arrowLvl18 = nullptr;
  GameObject* direction18 = nullptr;
  GameObject* arrowLvl20 = nullptr;
  GameObject* direction20 = nullptr;
  GameObject* direction201 = nullptr;

  void onStart() override;
  void onTriggerEnter(Collider& other) override;

 private:
  void atStand();
  struct LoaderLevel;
  static const LoaderLevel kLoaderLevels[3];
  void onLowLoader(GameObject& deck, const LoaderLevel& level);
  void freeze();
  void show(GameObject* obj, bool on, const char* field) const;
};

}  // namespace yw
