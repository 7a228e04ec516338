/*
 * Switches off the Animator on its own object ten seconds after the first enable, through a
 * delayed call made by registered name.
 */
#include "game/menus/events_off.h"

#include "engine/core/log.h"
#include "engine/scene/animator.h"
#include "engine/scene/game_object.h"

namespace yw {

events_off::events_off() { registerMethod("Call_event", &events_off::Call_event); }

void events_off::onCreate() { callPending_ = true; }

void events_off::onEnable() {
  if (!callPending_) return;
  // Cleared before the call is placed, so disabling and enabling again does not schedule a second
  // stop.
  callPending_ = false;
  invoke("Call_event", 10);
}

void events_off::Call_event() {
  Animator* animator = gameObject().getComponent<Animator>();
  if (!animator) {
    log::error("events_off on " + gameObject().name() + ": no Animator on this object; nothing to stop");
    return;
  }
  animator->setEnabled(false);
}

}  // namespace yw
