#pragma once
// Hides its own object when told to (CallActive, from a button or an
// animation event), with a log line.
#include "engine/scene/component.h"

namespace yw {

class SetColliderStatus : public Component {
 public:
  // Logs "recieve call" and deactivates this object.
  void CallActive();
};

}  // namespace yw
