/*
 * On each update, copies alphaValue into the alpha of currentObject's material, so changing that
 * field fades the object.
 */
#include "game/machines/ChangeAlpha.h"

#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/game_object.h"

namespace yw {

void ChangeAlpha::onCreate() { currentObject = &gameObject(); }

void ChangeAlpha::onUpdate() {
  MeshRenderer* r = currentObject ? currentObject->getComponent<MeshRenderer>() : nullptr;
  if (!r) {
    // The lookup repeats every update; the flag keeps a missing renderer to one log line.
    if (!reported_)
      log::error("ChangeAlpha on " + gameObject().name() + ": currentObject has no mesh renderer; its alpha stays");
    reported_ = true;
    return;
  }
  Material& m = r->ownMaterial();
  Color c = m.getColor("_Color");
  c.a = alphaValue;
  m.setColor("_Color", c);
}

}  // namespace yw
