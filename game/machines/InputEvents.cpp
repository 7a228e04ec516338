/*
 * Stores channel writes, merges a second record into channels still at 0, and resets the record
 * between steps.
 */
#include "game/machines/InputEvents.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace yw {

void InputEvents::set(float& channel, float v, const char* name) {
  if (!std::isfinite(v)) {
    if (!_nonFiniteLogged)
      log::error(std::string("InputEvents: a non-finite ") + name + " input (" + std::to_string(v) +
                 ") counts as 0; further ones are not reported");
    _nonFiniteLogged = true;
    v = 0;
  }
  channel = v;
  // Writing 0 also counts as an update.
  _updated = true;
}

void InputEvents::clear() {
  _swing = _boom = _arm = _bucket = _trackRight = _trackLeft = 0;
  // _nonFiniteLogged survives, which keeps the log to one message per record.
  _updated = false;
}

void InputEvents::fillFrom(const InputEvents& other) {
  // Values already here win: boom 1 here against boom -1 and arm 1 there gives boom 1, arm 1.
  if (!other._updated) return;
  float InputEvents::*const channels[] = {&InputEvents::_swing, &InputEvents::_boom,       &InputEvents::_arm,
                                          &InputEvents::_bucket, &InputEvents::_trackRight, &InputEvents::_trackLeft};
  for (float InputEvents::*c : channels)
    if (this->*c == 0 && other.*c != 0) {
      this->*c = other.*c;
      _updated = true;
    }
}

}  // namespace yw
