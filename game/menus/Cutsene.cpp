/*
 * Chains the intro through delayed calls, each step scheduling the next, for 9.5 seconds in all.
 * Both the timer and a skip end in cutsceneoff, where leaving_ lets the scene load be requested
 * once.
 */
#include "game/menus/Cutsene.h"

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/SceneIds.h"
#include "game/menus/ShowField.h"

namespace yw {

Cutsene::Cutsene() {
  registerMethod("portiontwo", &Cutsene::portiontwo);
  registerMethod("cutsceneoff", &Cutsene::cutsceneoff);
}

void Cutsene::onStart() { portionone(); }

void Cutsene::portionone() {
  showField("Cutsene", *this, portion1, true, "portion1");
  invoke("portiontwo", 6);
}

void Cutsene::portiontwo() {
  showField("Cutsene", *this, portion1, false, "portion1");
  showField("Cutsene", *this, portion2, true, "portion2");
  invoke("cutsceneoff", 3.5f);
}

void Cutsene::onUpdate() {
  if (leaving_) return;
  bool skip = input::getKeyDown("space") || input::getKeyDown("return") || input::getKeyDown("escape") ||
              input::getButtonDown("joystick button 0") || input::getButtonDown("joystick button 7");
  for (const Pointer& p : input::pointers()) skip = skip || p.pressed;
  if (!skip) return;
  // Drops the pending step; after a skip at 2 seconds, portiontwo would otherwise still be due at
  // 6.
  cancelInvoke();
  cutsceneoff();
}

void Cutsene::cutsceneoff() {
  if (leaving_) return;
  leaving_ = true;
  Engine::current().loadScene(SceneIds::GamePlay.name);
}

}  // namespace yw
