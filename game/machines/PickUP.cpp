/*
 * Turns trigger events on the bucket into a load, a timed pour and, on the third load, mission
 * completion. Leaving the pile hides a pile part and fills the bucket; entering the drop box
 * starts DroppingSand, which in turn schedules StopDropping. The four flags decide which event is
 * accepted next, while counter chooses the pile part and the final load. Stored levels are read
 * again at each stage, so they should stay unchanged during a dump.
 */
#include "game/machines/PickUP.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"

namespace yw {

namespace {

int excavatorLevel() { return prefs().getInt(ProgressKeys::ExcavatorLevel); }
int manualLevel() { return prefs().getInt(ProgressKeys::ManualLevel); }
bool manualMode() { return prefs().getInt(ProgressKeys::ManualMode) != 0; }

// The levels whose dumps leave a small heap and use up the drop box met:
// automatic 4 and manual 1, each by its own mode's key, so a key left by the
// other mode cannot use up a level's only drop box.
bool heapLevel() { return manualMode() ? manualLevel() == 1 : excavatorLevel() == 4; }

void show(GameObject* o, bool on) {
  if (o) o->setActive(on);
}

// Logs the missing field and tells the caller to stop.
bool missing(const GameObject* o, const char* field) {
  if (o) return false;
  log::warning(std::string("PickUP: ") + field + " is not set; skipped");
  return true;
}

}  // namespace

PickUP::PickUP() {
  registerMethod("DroppingSand", &PickUP::DroppingSand);
  registerMethod("StopDropping", &PickUP::StopDropping);
}

bool PickUP::gravelLevel() {
  const int m = manualLevel();
  return m == 2 || m == 5;
}

void PickUP::onCreate() {
  hasPicked = false;
  hasDrop = false;
  // A value set by the scene survives when no such object is found.
  if (GameObject* p = GameObject::find("WheelCamNewPos")) wheelCameraNewPos = &p->transform();
}

void PickUP::onTriggerExit(Collider& other) {
  // A bucket that is already loaded ignores the pile until its load is dumped.
  if (!other.gameObject().compareTag("Parcel") || !hasPicked || pickEase) return;
  ++counter;
  ++pickCounter;
  if (!hidePilePart()) return;
  log::debug("pickCounter here top: " + std::to_string(pickCounter));
  // The load appears on the exit that brings pickCounter to 2; an exit that leaves it at 1 has
  // still advanced counter and hidden a pile part.
  if (pickCounter != 2) return;
  GameObject* load = gravelLevel() ? pickedGravel : pickedSand;
  if (missing(load, gravelLevel() ? "pickedGravel" : "pickedSand")) return;
  // Clearing hasDrop ends the previous dump's scrolling, clearing dropEase lets the next dump
  // schedule its pour, and setting pickEase makes the next drop box entry count.
  hasPicked = hasDrop = dropEase = false;
  pickEase = true;
  load->setActive(true);
  show(dropArrow, true);
  pickCounter = 0;
}

// Hides the big, medium or small part for counter 1, 2 or 3. Returns false when a needed part is
// unset, which stops the scoop from filling the bucket.
bool PickUP::hidePilePart() {
  // Later scoops have no part left to hide but may still load the bucket.
  if (counter < 1 || counter > 3) return true;
  const int i = counter - 1;
  struct Set {
    GameObject* const* parts[3];
    const char* names[3];
  };
  auto set = [](GameObject* const& b, GameObject* const& m, GameObject* const& s, const char* nb, const char* nm,
                const char* ns) { return Set{{&b, &m, &s}, {nb, nm, ns}}; };
  const Set byAuto[] = {set(bigObject2, mediumObject2, smallObject2, "bigObject2", "mediumObject2", "smallObject2"),
                        set(bigObject7, mediumObject7, smallObject7, "bigObject7", "mediumObject7", "smallObject7")};
  const Set byManual[] = {set(bigObject, mediumObject, smallObject, "bigObject", "mediumObject", "smallObject"),
                          set(bigObject3, mediumObject3, smallObject3, "bigObject3", "mediumObject3", "smallObject3"),
                          set(bigObject4, mediumObject4, smallObject4, "bigObject4", "mediumObject4", "smallObject4"),
                          set(bigObject5, mediumObject5, smallObject5, "bigObject5", "mediumObject5", "smallObject5"),
                          set(bigObject6, mediumObject6, smallObject6, "bigObject6", "mediumObject6", "smallObject6")};
  const int a = excavatorLevel();
  const Set* first = a == 4 ? &byAuto[0] : a == 6 ? &byAuto[1] : nullptr;
  const int m = manualLevel();
  // Manual levels without a set of their own use the unnumbered one, so a manual set is hidden
  // even at automatic levels. With automatic level 4, manual level 0 and counter 2, both
  // mediumObject2 and mediumObject disappear.
  const Set* second = &byManual[m == 1 ? 1 : m == 2 ? 2 : m == 5 ? 3 : m == 8 ? 4 : 0];
  for (const Set* s : {first, second}) {
    if (!s) continue;
    GameObject* part = *s->parts[i];
    if (missing(part, s->names[i])) return false;
    part->setActive(false);
  }
  return true;
}

void PickUP::onTriggerEnter(Collider& other) {
  if (other.gameObject().compareTag("DropBox") && pickEase) dumpBegins(other.gameObject());
}

void PickUP::dumpBegins(GameObject& dropBox) {
  // Saved before DroppingSand moves the camera, so that StopDropping can put it back.
  if (wheelCamera) wheelCameraInitPos = wheelCamera->position();
  if (heapLevel()) spawnSmallSand(manualMode() ? mediumObject3 : mediumObject2, dropBox);
  hasPicked = pickEase = false;
  hasDrop = true;
  pourGravel_ = manualLevel() == 2;
  if (dropEase) return;
  dropEase = true;
  // The truck's own load is shown from the third dump, not built up load by load.
  if (counter == 3) show(gravelLevel() ? truckStones : truckSand, true);
  invoke("DroppingSand", 0.2f);
}

// The small heap left where the load fell; shown when the pouring stops.
void PickUP::spawnSmallSand(GameObject* original, GameObject& dropBox) {
  // Stopping here also leaves the drop box active, so it is not used up without a heap.
  if (missing(original, manualMode() ? "mediumObject3" : "mediumObject2")) return;
  GameObject* copy = GameObject::instantiate(*original);
  copy->transform().setPositionAndRotation(dropBox.transform().position() - Vec3(0, 1, 0),
                                           dropBox.transform().rotation());
  copy->transform().setLocalScale({4, 4, 4});
  copy->setActive(false);
  smallSand = copy;
  dropBox.setActive(false);
}

void PickUP::DroppingSand() {
  if (gravelLevel())
    show(gravelDropping, true);
  else
    show(sandDropping, true);
  if (excavatorLevel() != 4) {
    if (!wheelCamera || !wheelCameraNewPos)
      log::warning(std::string("PickUP: ") + (wheelCamera ? "wheelCameraNewPos" : "wheelCamera") +
                   " is not set; the camera stays");
    else
      wheelCamera->setPosition(wheelCameraNewPos->position());
  }
  // The pour ends about 3.7 seconds after the bucket entered: 0.2 before this call and 3.5 from
  // here.
  invoke("StopDropping", 3.5f);
}

void PickUP::StopDropping() {
  if (gravelLevel()) {
    show(gravelDropping, false);
    show(pickedGravel, false);
  } else {
    show(sandDropping, false);
    show(pickedSand, false);
  }
  show(dropArrow, false);
  if (heapLevel()) show(smallSand, true);
  if (excavatorLevel() != 4 && wheelCamera) wheelCamera->setPosition(wheelCameraInitPos);
  if (counter != 3) return;
  if (MissionHost::Excavator* ex = MissionHost::excavator(*this, "PickUP", "mission completion"))
    ex->MissionComplete();
}

void PickUP::CallNextControl() {
  if (MissionHost::Construction* gm = MissionHost::construction(*this, "PickUP", "control hand-over"))
    gm->ChangeControl();
}

void PickUP::onUpdate() {
  if (!hasDrop) return;
  GameObject* load = pourGravel_ ? pickedGravel : pickedSand;
  // hasDrop stays set after the pour, so it is the hiding of the load in StopDropping that stops
  // the scrolling.
  if (!load || !load->activeInHierarchy()) return;
  // Wrapping at a whole unit keeps the offset small: 0.9 plus a step of 0.2 becomes 0.1.
  offset.y = std::fmod(offset.y + speed * time::deltaTime(), 1.0f);
  scroll(load);
  scroll(pourGravel_ ? gravelDropping : sandDropping);
}

void PickUP::scroll(GameObject* o) {
  if (!o) return;
  if (auto* r = o->getComponentInChildren<MeshRenderer>(true)) r->ownMaterial().mainTextureOffset = -offset;
}

}  // namespace yw
