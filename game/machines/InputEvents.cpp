#include "game/machines/InputEvents.h"

namespace yw {

void InputEvents::clear() {
  _swing = _boom = _arm = _bucket = _trackRight = _trackLeft = 0;
  _updated = false;
}

}  // namespace yw
