#pragma once
// The trigger on the forklift's forks. Its object must be "mainFork", a child
// of the carriage (ForkController.fork): loads go onto this object, and the
// unloads look them up by name among its direct children.
//
// When the forks enter a trigger, its tag (and for the shared tags PickUpL9,
// PickUpL91, PickUpL92, PlaceL9, PlaceL91, PlaceL92 the stored
// "CurrentLevel") chooses the pick-up, place or unload method of the
// forklift's YardworksLifterManager (`posPlace`). For the routed pick-ups it
// puts the load (the trigger's parent) onto the forks itself. The used
// trigger is removed so that it fires once: most tags hide every active
// object with that tag, the set-downs hide only the trigger met. Tags not
// listed do nothing here.
#include "engine/scene/component.h"

namespace yw {

class YardworksLifterManager;

class ForkCollision : public Component {
 public:
  static constexpr float kHandTutDelay = 2.7f;

  // Editor value.
  YardworksLifterManager* posPlace = nullptr;

  ForkCollision();
  ForkCollision(const ForkCollision&) = default;

  void onTriggerEnter(Collider& other) override;

 private:
  void SetHandTut();
  // The trigger's parent onto the forks; returns the load (null: none).
  GameObject* attachLoad(Collider& other);
  // The routed pick-up rows: method, load onto the forks, trigger hidden, tag cleared.
  void routedPickUp(Collider& other, void (YardworksLifterManager::*method)());
  // The routed set-down rows: method, the trigger met hidden.
  void routedSetDown(Collider& other, void (YardworksLifterManager::*method)());
  // The PickUpL12x rows: load onto the forks, method, tag cleared.
  void sidePickUp(Collider& other, void (YardworksLifterManager::*method)(), const char* side);
  // The rows whose method takes a load field: method, then the load remembered.
  void fieldPickUp(Collider& other, void (YardworksLifterManager::*method)(), GameObject* YardworksLifterManager::*load,
                   bool raceButton);

  int countLvl13 = 0;
};

}  // namespace yw
