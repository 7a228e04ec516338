#pragma once
// The bucket's cutting-edge trigger: touching the pile (tagged "Parcel")
// begins a scoop on the bucket's PickUP, unless one has begun or the bucket
// is already loaded. Its own object must not carry the PickUP, or each would
// hear the other's trigger.
#include "engine/scene/component.h"

namespace yw {

class PickUP;

class CollisionDetect : public Component {
 public:
  PickUP* instance_PU = nullptr;

  void onTriggerEnter(Collider& other) override;
};

}  // namespace yw
