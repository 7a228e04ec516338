/*
 * Runs the parking finish from one trigger entry: particleson shows the celebration and schedules
 * particlesoff by its registered name. The parking picture is fetched afresh for both, so it may
 * be published late or vanish in between.
 */
#include "game/machines/Particles.h"

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/menus/InGameUIManager.h"

namespace yw {

namespace {

void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

GameObject* parkingImage() {
  InGameUIManager* ui = InGameUIManager::ins;
  if (ui && ui->parkingimg) return ui->parkingimg;
  log::warning("Particles: InGameUIManager.ins.parkingimg is not set; skipped");
  return nullptr;
}

}  // namespace

Particles::Particles() { registerMethod("particlesoff", &Particles::particlesoff); }

void Particles::onTriggerEnter(Collider& other) {
  if (!other.gameObject().compareTag("Player")) return;
  show(drivecontrols, false);
  particleson();
  // The mission completes on entry, while the celebration is still running; it does not wait for
  // the 3 seconds.
  if (MissionHost::Construction* gm = MissionHost::construction(*this, "Particles", "mission completion"))
    gm->MissionComplete();
}

void Particles::particleson() {
  show(particles, true);
  show(parkingImage(), true);
  show(parkeffects, false);
  invoke("particlesoff", 3);
}

void Particles::particlesoff() {
  show(particles, false);
  show(parkingImage(), false);
}

}  // namespace yw
