#pragma once
// The sequencer of the intro scene: shows portion1, after 6 seconds swaps it
// for portion2, and 3.5 seconds later loads the mission scene. The delays are
// delayed calls in scaled time, so a stopped clock holds the intro.
#include "engine/scene/component.h"

namespace yw {

class GameObject;

class Cutsene : public Component {
 public:
  GameObject* portion1 = nullptr;
  GameObject* portion2 = nullptr;

  Cutsene();
  void onStart() override;
  // A click, a tap, Space, Return or Esc skips to the mission scene.
  void onUpdate() override;

  void portionone();
  void portiontwo();
  void cutsceneoff();

 private:
  bool leaving_ = false;
};

}  // namespace yw
