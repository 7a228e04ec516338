#pragma once
// Stops its object's animation 10 seconds after the object is created (an
// intro animation that should not loop). Call_event can also be called early
// by an animation event or a button.
#include "engine/scene/component.h"

namespace yw {

class events_off : public Component {
 public:
  events_off();
  void onCreate() override;
  void onEnable() override;
  // Disables the Animator on this object.
  void Call_event();

 private:
  // The engine keeps delayed calls only for live components, which a component
  // is not yet while being created; the call asked for then is placed on the
  // enable that follows.
  bool callPending_ = false;
};

}  // namespace yw
