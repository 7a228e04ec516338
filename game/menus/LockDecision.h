#pragma once
// A marker in the scenes; carries no behaviour.
#include "engine/scene/component.h"

namespace yw {

class LockDecision : public Component {};

}  // namespace yw
