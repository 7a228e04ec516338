/*
 * Sets up an excavator level from the stored keys and carries it through to its end. onStart()
 * brings the scene to a common state, then manualRow() or automaticRow() decides which of the
 * excavator, dump truck and low-loader is shown, driven or parked. The common state must come
 * first, because the rows switch some of the same objects back on. Lever releases advance the
 * tutorial through tutCount and the TutorialSet key. UnloadButton() starts a routine that ends in
 * MissionComplete() or, on one manual level, hands control back to the excavator.
 */
#include "game/missions/YardworksExcavatorManager.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/settings_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ProgressRules.h"
#include "game/core/SceneRefs.h"
#include "game/machines/ExcavatorController.h"
#include "game/missions/DumpTruckPlace.h"
#include "game/missions/MachineState.h"
#include "game/missions/YardworksExcavatorPlace.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/orbit_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

namespace yw {

namespace {

constexpr const char* kName = "YardworksExcavatorManager";
// Local x angles for ramp(): lowered goes with a parked low-loader, raised with one that is
// driven.
constexpr float kRampLowered = 70, kRampRaised = 100;
constexpr float kRailingsLowered = 0.26f;  // manual level 5: the railings' local y
// On this manual level, emptying the truck does not finish the mission: TruckUnloading() calls
// SetControlLevel20() instead.
constexpr int kManualLevelHandingBack = 9;

namespace K = ProgressKeys;

int key(const char* k) { return prefs().getInt(k); }
bool manualMode() { return key(K::ManualMode) != 0; }

// Builds the name of a table entry for reports, such as "levelPosEx[13]", so that a missing marker
// can be told from its neighbours.
std::string indexed(const char* field, int i) { return std::string(field) + "[" + std::to_string(i) + "]"; }
std::string withField(const char* field, const char* what) { return std::string(field) + what; }

}  // namespace

YardworksExcavatorManager* YardworksExcavatorManager::exInstance = nullptr;

YardworksExcavatorManager::YardworksExcavatorManager() {
  registerMethod("SetCam", &YardworksExcavatorManager::SetCam);
  registerMethod("DelayInComplete", &YardworksExcavatorManager::DelayInComplete);
}

// ---- start-up

void YardworksExcavatorManager::onStart() {
  ProgressRules::writeDefaultIfAbsent(K::TutorialSet);
  exInstance = this;
  MissionHost::Excavator::current = this;
  frozenTrucks_.emplace();
  // DelayInComplete() sets the time scale to 0 at the end of a mission; a level has to start with
  // time running.
  time::setTimeScale(1);
  isCompleted = false;
  // Hides every level before one is shown, whichever the scene was saved with. The temporary name
  // lives only until the call returns, so show() must not keep the pointer.
  for (size_t i = 0; i < levels.size(); ++i) show(levels[i], false, indexed("levels", int(i)).c_str());

  // Exactly one selector is left on for the values 1 to 3. With another value the three stay as
  // the scene has them.
  switch (key(K::CurrentContro)) {
    case 1:
      show(touchSelector, true, "touchSelector");
      show(tiltSelector, false, "tiltSelector");
      show(steerSelector, false, "steerSelector");
      break;
    case 2:
      show(tiltSelector, true, "tiltSelector");
      show(steerSelector, false, "steerSelector");
      show(touchSelector, false, "touchSelector");
      break;
    case 3:
      show(steerSelector, true, "steerSelector");
      show(tiltSelector, false, "tiltSelector");
      show(touchSelector, false, "touchSelector");
      break;
    default:
      break;
  }

  show(excavatorUI, false, "excavatorUI");
  show(dumpTruckSand, false, "dumpTruckSand");
  show(dumpTruckBase, false, "dumpTruckBase");
  show(dumpTruckStones, false, "dumpTruckStones");
  show(excavatorBucketCols, false, "excavatorBucketCols");
  if (refSet(handTut, *this, kName, "handTut", "hiding the tutorial hand")) handTut->gameObject().setActive(false);
  tutCount = 0;
  // The ordinary chase view. Manual level 3 replaces it later in its row, so this call has to come
  // before the rows.
  camera(12, 6.5f, -2.5f);

  // Automatic level 1 reveals the handles one by one. Only in automatic
  // mode: a stale "ExcavatorLevel" 1 would leave a manual level without levers.
  const bool firstTutorial = !manualMode() && key(K::ExcavatorLevel) == 1 && key(K::TutorialSet) == 0;
  // On the first tutorial all four handles start hidden, and tutorialHand() then brings back the
  // boom handle alone. Otherwise all four are shown.
  handles(!firstTutorial, !firstTutorial, !firstTutorial, !firstTutorial);

  if (manualMode()) {
    const int m = key(K::ManualLevel);
    // The marker tables hold the automatic levels first and the manual ones from entry 10, so
    // manual level 3 uses entry 13. Placing comes before manualRow(), which moves the dump truck
    // once more on manual level 5.
    toMarker(excavator, "excavator", levelPosEx, m + 10, "levelPosEx");
    toMarker(dumpTruck, "dumpTruck", levelPosDT, m + 10, "levelPosDT");
    if (refSet(lvlText, *this, kName, "lvlText", "writing the level caption"))
      lvlText->text = "Level:  " + std::to_string(m + 1);
    manualRow(m);
  } else {
    const int a = key(K::ExcavatorLevel);
    // The key may lie outside the table. It then gives null instead of an out-of-range read, and
    // automaticRow() does nothing for values it does not list.
    GameObject* level = a >= 0 && a < int(levels.size()) ? levels[size_t(a)] : nullptr;
    show(level, true, indexed("levels", a).c_str());
    toMarker(excavator, "excavator", levelPosEx, a, "levelPosEx");
    toMarker(dumpTruck, "dumpTruck", levelPosDT, a, "levelPosDT");
    // The caption adds the construction level reached to the excavator level: CurrentLevel 10 and
    // ExcavatorLevel 2 give 13. Manual levels are numbered from 1 on their own.
    if (refSet(lvlText, *this, kName, "lvlText", "writing the level caption"))
      lvlText->text = "Level:  " + std::to_string(key(K::CurrentLevel) + a + 1);
    automaticRow(a);
  }
}

void YardworksExcavatorManager::explore(FieldSink& f) {
  // The two flags that keep the mission end and the unloading from running twice are offered
  // read-only; the others are offered as ordinary fields.
  f.readOnly("completing", isCompleted);
  f.readOnly("unloading", justForUnload);
  f.field("truckPlaced", truckPlaced);
  f.field("nowSetTruckTile", nowSetTruckTile);
  f.field("tutCount", tutCount);
}

void YardworksExcavatorManager::onDestroy() {
  // Each pointer is cleared only while it still names this object, so a manager that has
  // registered itself in the meantime keeps its place.
  if (exInstance == this) exInstance = nullptr;
  if (MissionHost::Excavator::current == this) MissionHost::Excavator::current = nullptr;
  frozenTrucks_.reset();
}

// Sets up manual level m, 0 to 9; other values return before a table is read. Cases work through
// three lambdas and helpers, and the order inside a case matters where a later line overrides what
// a helper has just set.
void YardworksExcavatorManager::manualRow(int m) {
  const bool hasLevel = m >= 0 && m <= 9;
  if (!hasLevel) return;
  const int index = m + 10;
  show(index < int(levels.size()) ? levels[size_t(index)] : nullptr, true, indexed("levels", index).c_str());
  auto excavatorDriven = [&] {
    show(excavator, true, "excavator");
    kinematic(excavator, false, "excavator");
    drive(excavator, true, "excavator");
    frozen(excavator, false, "excavator");
  };
  // Does not show the truck: each case that uses it calls show() first.
  auto truckDriven = [&] {
    kinematic(dumpTruck, false, "dumpTruck");
    drive(dumpTruck, true, "dumpTruck");
    frozen(dumpTruck, false, "dumpTruck");
  };
  Transform* marker = nullptr;
  switch (m) {
    case 0:
      parked(excavator, "excavator");
      show(dumpTruck, true, "dumpTruck");
      show(dumpTruckStones, true, "dumpTruckStones");
      truckDriven();
      break;
    case 1:
    case 2:
      parked(dumpTruck, "dumpTruck");
      excavatorDriven();
      if (m == 1) tutorialHand();
      break;
    case 3:
      camera(23, 6, 11);
      ramp(kRampRaised);
      rails(false);
      show(excavator, false, "excavator");
      kinematic(excavator, true, "excavator");
      drive(excavator, false, "excavator");
      frozen(excavator, true, "excavator");
      // The low-loader takes its place from the dump truck's table. index is at least 10 here, so
      // only the upper end is checked; a missing entry gives null, which lowLoaderAt() refuses.
      marker = index < int(levelPosDT.size()) ? levelPosDT[size_t(index)] : nullptr;
      lowLoaderAt(marker, indexed("levelPosDT", index).c_str());
      kinematic(bigTruck, false, "bigTruck");
      drive(bigTruck, true, "bigTruck");
      frozen(bigTruck, false, "bigTruck");
      show(bigTruck, true, "bigTruck");
      break;
    case 4:
      marker = index < int(levelPosDT.size()) ? levelPosDT[size_t(index)] : nullptr;
      lowLoaderAt(marker, indexed("levelPosDT", index).c_str());
      lowLoaderParked(false);
      excavatorDriven();
      break;
    case 5:
      marker = index < int(levelPosDT.size()) ? levelPosDT[size_t(index)] : nullptr;
      lowLoaderAt(marker, indexed("levelPosDT", index).c_str());
      lowLoaderParked(false);
      for (GameObject* r : {bigTruckRailing1, bigTruckRailing2}) {
        if (!refSet(r, *this, kName, r == bigTruckRailing1 ? "bigTruckRailing1" : "bigTruckRailing2",
                    "lowering the railing"))
          continue;
        // Only y changes; x and z keep their scene values. This follows lowLoaderParked(), which
        // has just shown the railings.
        Vec3 p = r->transform().localPosition();
        p.y = kRailingsLowered;
        r->transform().setLocalPosition(p);
      }
      // Replaces the position that toMarker() gave the truck in onStart(). The rotation from that
      // marker stays, as only the position is copied.
      if (refSet(dumpTruck, *this, kName, "dumpTruck", "placing dumpTruck") &&
          refSet(truckDTPosCustom, *this, kName, "truckDTPosCustom", "placing dumpTruck"))
        dumpTruck->transform().setPosition(truckDTPosCustom->position());
      parked(dumpTruck, "dumpTruck");
      show(excavator, true, "excavator");
      boxCollider(false);
      kinematic(excavator, false, "excavator");
      drive(excavator, true, "excavator");
      frozen(excavator, false, "excavator");
      break;
    case 6:
      // The low-loader stands where manual level 5 left it.
      marker = index - 1 < int(levelPosDT.size()) ? levelPosDT[size_t(index - 1)] : nullptr;
      lowLoaderAt(marker, indexed("levelPosDT", index - 1).c_str());
      lowLoaderParked(true);
      parked(excavator, "excavator");
      show(dumpTruck, true, "dumpTruck");
      show(dumpTruckGravel, true, "dumpTruckGravel");
      truckDriven();
      break;
    case 7:
      lowLoaderAt(truckPosCustomLvl17, "truckPosCustomLvl17");
      lowLoaderParked(true);
      parked(dumpTruck, "dumpTruck");
      excavatorDriven();
      break;
    case 8:
      lowLoaderAt(truckDTPosCustom2, "truckDTPosCustom2");
      lowLoaderParked(true);
      show(dumpTruck, true, "dumpTruck");
      kinematic(dumpTruck, true, "dumpTruck");
      drive(dumpTruck, false, "dumpTruck");
      frozen(dumpTruck, true, "dumpTruck");
      show(excavator, true, "excavator");
      kinematic(excavator, false, "excavator");
      drive(excavator, true, "excavator");
      boxCollider(false);
      frozen(excavator, true, "excavator");
      break;
    // The sand is carried by the truck while the excavator waits undriven. Once the truck is
    // unloaded, SetControlLevel20() turns this round and gives the controls to the excavator.
    case 9:
      lowLoaderAt(truckDTPosCustom2, "truckDTPosCustom2");
      lowLoaderParked(true);
      show(excavator, true, "excavator");
      kinematic(excavator, true, "excavator");
      drive(excavator, false, "excavator");
      boxCollider(false);
      frozen(excavator, true, "excavator");
      show(dumpTruck, true, "dumpTruck");
      truckDriven();
      show(dumpTruckSand, true, "dumpTruckSand");
      break;
    default:
      break;
  }
}

// Sets up automatic level a, 0 to 9. The bool taken by the first two lambdas decides whether the
// frozen state is set at all: with false it stays as it was, which is not the same as releasing
// it.
void YardworksExcavatorManager::automaticRow(int a) {
  auto truckScenery = [&](bool frozenToo) {
    show(dumpTruck, true, "dumpTruck");
    kinematic(dumpTruck, true, "dumpTruck");
    drive(dumpTruck, false, "dumpTruck");
    if (frozenToo) frozen(dumpTruck, true, "dumpTruck");
  };
  auto excavatorDriven = [&](bool freeToo) {
    show(excavator, true, "excavator");
    kinematic(excavator, false, "excavator");
    drive(excavator, true, "excavator");
    if (freeToo) frozen(excavator, false, "excavator");
  };
  auto truckWithSand = [&] {
    show(dumpTruck, true, "dumpTruck");
    show(dumpTruckSand, true, "dumpTruckSand");
    kinematic(dumpTruck, false, "dumpTruck");
    drive(dumpTruck, true, "dumpTruck");
    frozen(dumpTruck, false, "dumpTruck");
    show(excavator, false, "excavator");
    kinematic(excavator, true, "excavator");
    drive(excavator, false, "excavator");
  };
  // For levels worked with the levers alone: the driving controls give way to the lever panel, and
  // the mounted view follows after kSetCamDelay.
  auto leversOnly = [&] {
    invoke("SetCam", kSetCamDelay);
    show(excavatorUI, true, "excavatorUI");
    show(controlUI, false, "controlUI");
  };
  switch (a) {
    case 0:
      truckScenery(false);
      excavatorDriven(false);
      break;
    case 1:
      show(excavatorUI, true, "excavatorUI");
      show(controlUI, false, "controlUI");
      truckScenery(false);
      excavatorDriven(false);
      tutorialHand();
      invoke("SetCam", kSetCamDelay);
      break;
    case 2:
      truckWithSand();
      break;
    case 3:
      truckScenery(true);
      excavatorDriven(false);
      break;
    case 4:
      show(dumpTruck, true, "dumpTruck");
      leversOnly();
      if (refSet(wheelCamEx, *this, kName, "wheelCamEx", "fixing the view")) {
        wheelCamEx->setLocalPosition({-6, 8.78f, 13.84f});
        wheelCamEx->setLocalEulerAngles({35, 150, 0});
      }
      truckScenery(true);
      excavatorDriven(false);
      // The excavator is frozen although it is driven, as on level 6: here its levers are used
      // without the driving controls.
      frozen(excavator, true, "excavator");
      break;
    case 5:
    case 8:
      parked(dumpTruck, "dumpTruck");
      excavatorDriven(true);
      break;
    case 6:
      show(dumpTruck, true, "dumpTruck");
      leversOnly();
      show(dumpTruckBase, true, "dumpTruckBase");
      if (refSet(excavatorBucket, *this, kName, "excavatorBucket", "giving the bucket a body")) {
        Rigidbody* body = excavatorBucket->getComponent<Rigidbody>();
        // An existing body is reused and one is added only if there is none. It is made kinematic
        // so that forces and gravity do not move the bucket; its movement comes from its
        // transform.
        if (!body) body = excavatorBucket->addComponent<Rigidbody>();
        body->setIsKinematic(true);
      }
      show(excavatorBucketCols, true, "excavatorBucketCols");
      truckScenery(true);
      excavatorDriven(false);
      frozen(excavator, true, "excavator");
      break;
    case 7:
      truckWithSand();
      // truckWithSand() leaves the excavator's frozen state alone, so this level sets it
      // separately; level 2 does not.
      frozen(excavator, true, "excavator");
      break;
    case 9:
      // Unlike leversOnly(), this leaves controlUI as it is and schedules no mounted view.
      show(excavatorUI, true, "excavatorUI");
      parked(dumpTruck, "dumpTruck");
      show(excavator, true, "excavator");
      show(excavatorBucketCols, true, "excavatorBucketCols");
      kinematic(excavator, false, "excavator");
      drive(excavator, true, "excavator");
      frozen(excavator, false, "excavator");
      break;
    default:
      break;
  }
}

void YardworksExcavatorManager::tutorialHand() {
  // Once the tutorial has been finished, the hand stays hidden and the handles stay as onStart()
  // set them.
  if (key(K::TutorialSet) != 0) return;
  if (refSet(handTut, *this, kName, "handTut", "showing the tutorial hand")) handTut->gameObject().setActive(true);
  // First step: only the boom handle, with the hand at its upper position. The release methods
  // below lead on from here, ArmDownStop() showing the arm handle, ElbowDownStop() the bucket
  // handle and BucketDownStop() the swing handle.
  handles(true, false, false, false);
  hand({420, 70});
}

void YardworksExcavatorManager::parked(GameObject* obj, const char* field) {
  show(obj, true, field);
  kinematic(obj, true, field);
  drive(obj, false, field);
  frozen(obj, true, field);
}

// The flag is passed on in both cases, so false releases the low-loader, unlike the flag of
// truckScenery(), which then changes nothing. The railings come back on here, so a caller that
// lowers them has to do it afterwards.
void YardworksExcavatorManager::lowLoaderParked(bool frozenToo) {
  kinematic(bigTruck, true, "bigTruck");
  drive(bigTruck, false, "bigTruck");
  frozen(bigTruck, frozenToo, "bigTruck");
  show(bigTruck, true, "bigTruck");
  ramp(kRampLowered);
  rails(true);
}

void YardworksExcavatorManager::lowLoaderAt(Transform* marker, const char* field) {
  // Both objects are checked before anything moves; if either is missing, the low-loader stays
  // where it stands.
  if (!refSet(bigTruck, *this, kName, "bigTruck", "placing the low-loader") ||
      !refSet(marker, *this, kName, field, "placing the low-loader"))
    return;
  bigTruck->transform().setPositionAndRotation(marker->position(), marker->rotation());
}

void YardworksExcavatorManager::boxCollider(bool on) {
  const char* step = on ? "enabling the excavator's box collider" : "disabling the excavator's box collider";
  if (!refSet(excavator, *this, kName, "excavator", step)) return;
  auto* box = excavator->getComponent<BoxCollider>();
  if (refSet(box, *this, kName, "excavator's BoxCollider", step)) box->setEnabled(on);
}

// ---- the words of the set-up

void YardworksExcavatorManager::show(GameObject* obj, bool on, const char* field) {
  showRef(obj, on, *this, kName, field);
}

void YardworksExcavatorManager::camera(float distance, float height, float pitch) {
  if (!refSet(cam_Main, *this, kName, "cam_Main", "setting the chase camera")) return;
  cam_Main->distance = distance;
  cam_Main->height = height;
  cam_Main->pitchAngle = pitch;
}

void YardworksExcavatorManager::toMarker(GameObject* obj, const char* field, const std::vector<Transform*>& markers,
                                         int index, const char* markersField) {
  const std::string step = withField("placing ", field);
  // An index outside the table is turned into null, so it ends in the same check as an empty entry
  // and the object keeps its place. The name passed on still holds the index that was asked for.
  Transform* marker = index >= 0 && index < int(markers.size()) ? markers[size_t(index)] : nullptr;
  if (!refSet(obj, *this, kName, field, step) || !refSet(marker, *this, kName, indexed(markersField, index), step))
    return;
  obj->transform().setPositionAndRotation(marker->position(), marker->rotation());
}

void YardworksExcavatorManager::drive(GameObject* obj, bool on, const char* field) {
  setDriven(obj, on, *this, kName, field);
}

void YardworksExcavatorManager::kinematic(GameObject* obj, bool on, const char* field) {
  setKinematic(obj, on, *this, kName, field);
}

void YardworksExcavatorManager::frozen(GameObject* obj, bool on, const char* field) {
  setFrozen(obj, on, *this, kName, field);
}

void YardworksExcavatorManager::rails(bool on) {
  show(bigTruckRailing1, on, "bigTruckRailing1");
  show(bigTruckRailing2, on, "bigTruckRailing2");
}

void YardworksExcavatorManager::ramp(float x) {
  // Sets all three angles, so a y or z turn given in the scene is lost.
  if (refSet(bigTruckBackRail, *this, kName, "bigTruckBackRail", "turning the ramp"))
    bigTruckBackRail->setLocalEulerAngles({x, 0, 0});
}

void YardworksExcavatorManager::hand(Vec2 at) {
  if (refSet(handTut, *this, kName, "handTut", "moving the tutorial hand")) handTut->setLocalPosition({at.x, at.y, 0});
}

void YardworksExcavatorManager::handles(bool boom, bool arm, bool bucket, bool swing) {
  show(boomHandle, boom, "boomHandle");
  show(armHandle, arm, "armHandle");
  show(bucketHandle, bucket, "bucketHandle");
  show(swingHandle, swing, "swingHandle");
}

void YardworksExcavatorManager::SetCam() {
  if (refSet(sceneManager, *this, kName, "sceneManager", "the vehicle-mounted view")) sceneManager->vehicleMountedView();
}

// ---- lever buttons

void YardworksExcavatorManager::leverSound(bool on) {
  if (!refSet(mainListner, *this, kName, "mainListner", "the lever sound")) return;
  if (on) {
    if (excavatorArm) mainListner->playOneShot(excavatorArm);
    mainListner->setLoop(true);
  } else {
    // stop() ends whatever this source is playing, not only the lever sound. The loop flag is
    // cleared as well, so that the next sound played through it does not repeat.
    mainListner->stop();
    mainListner->setLoop(false);
  }
}

// Reported once per press: the held calls that follow skip quietly.
void YardworksExcavatorManager::leverDown(bool sound) {
  if (sound) leverSound(true);
  refSet(excavat_Instance, *this, kName, "excavat_Instance", "the lever buttons");
}

void YardworksExcavatorManager::leverHeld(void (ExcavatorController::*move)()) {
  // The member pointer lets one null check serve each lever: the caller names the
  // ExcavatorController method, and nothing happens without a controller.
  if (excavat_Instance) (excavat_Instance->*move)();
}

bool YardworksExcavatorManager::tutorialRunning() const { return key(K::TutorialSet) == 0; }

// Either key, whatever the mode: the hand's steps are harmless elsewhere.
bool YardworksExcavatorManager::tutorialLevel() const {
  return key(K::ExcavatorLevel) == 1 || key(K::ManualLevel) == 1;
}

void YardworksExcavatorManager::ArmUp() { leverDown(true); }

void YardworksExcavatorManager::ArmUpStop() {
  leverSound(false);
  if (!tutorialRunning() || !tutorialLevel()) return;
  hand({420, -150});
  // tutCount counts releases, not different steps: letting go of the same lever twice adds 2.
  // RotateRightStop() relies on it.
  ++tutCount;
}

void YardworksExcavatorManager::ArmDown() { leverDown(true); }

void YardworksExcavatorManager::ArmDownStop() {
  leverSound(false);
  if (!tutorialRunning()) return;
  handles(true, true, false, false);
  hand({600, 70});
  ++tutCount;
}

void YardworksExcavatorManager::ElbowUp() { leverDown(true); }

void YardworksExcavatorManager::ElbowUpStop() {
  leverSound(false);
  if (!tutorialRunning() || !tutorialLevel()) return;
  hand({600, -150});
  ++tutCount;
}

void YardworksExcavatorManager::ElbowDown() { leverDown(true); }

void YardworksExcavatorManager::ElbowDownStop() {
  leverSound(false);
  if (!tutorialRunning()) return;
  handles(true, true, true, false);
  hand({800, 70});
  ++tutCount;
}

void YardworksExcavatorManager::BucketUp() { leverDown(true); }

void YardworksExcavatorManager::BucketUpStop() {
  leverSound(false);
  if (!tutorialRunning()) return;
  hand({800, -150});
  ++tutCount;
}

void YardworksExcavatorManager::BucketDown() { leverDown(true); }

void YardworksExcavatorManager::BucketDownStop() {
  leverSound(false);
  if (!tutorialRunning()) return;
  handles(true, true, true, true);
  hand({-740, -160});
  ++tutCount;
}

void YardworksExcavatorManager::RotateLeft() { leverDown(false); }

void YardworksExcavatorManager::RotateLeftStop() {
  if (!tutorialRunning() || !tutorialLevel()) return;
  hand({-540, -160});
  ++tutCount;
}

void YardworksExcavatorManager::RotateRight() { leverDown(false); }

void YardworksExcavatorManager::RotateRightStop() {
  // Six releases are the boom, arm and bucket levers, each moved both ways. A left turn would make
  // it seven but is not required. With fewer than six the hand stays and the tutorial goes on.
  if (!tutorialRunning() || !tutorialLevel() || tutCount < 6) return;
  if (refSet(handTut, *this, kName, "handTut", "hiding the tutorial hand")) handTut->gameObject().setActive(false);
  // Writing the key ends the tutorial for good: tutorialRunning() is false from here on, and later
  // levels start with all handles.
  prefs().setInt(K::TutorialSet, 1);
}

// ---- hand-overs

void YardworksExcavatorManager::SetControlLevel15() {
  camera(23, 6, 11);
  rails(false);
  ramp(kRampRaised);
  drive(excavator, false, "excavator");
  kinematic(excavator, true, "excavator");
  show(excavatorWheelCols, false, "excavatorWheelCols");
  show(excavatorUI, false, "excavatorUI");
  if (refSet(excavator, *this, kName, "excavator", "loading it onto bigTruck") &&
      refSet(bigTruck, *this, kName, "bigTruck", "loading the excavator onto it"))
    excavator->transform().setParent(&bigTruck->transform(), true);
  show(excavator, false, "excavator");
  show(excavatorDuplicate, true, "excavatorDuplicate");
  kinematic(bigTruck, false, "bigTruck");
  drive(bigTruck, true, "bigTruck");
  frozen(bigTruck, true, "bigTruck");
}

// The reverse hand-over, called by TruckUnloading() on manual level 9. The low-loader is parked
// with its ramp down, and the excavator becomes drivable. The box collider that manualRow()
// switched off stays off.
void YardworksExcavatorManager::SetControlLevel20() {
  kinematic(bigTruck, true, "bigTruck");
  drive(bigTruck, false, "bigTruck");
  frozen(bigTruck, true, "bigTruck");
  rails(true);
  ramp(kRampLowered);
  drive(excavator, true, "excavator");
  kinematic(excavator, false, "excavator");
  frozen(excavator, false, "excavator");
  show(excavatorWheelCols, true, "excavatorWheelCols");
  if (refSet(excavat_Place, *this, kName, "excavat_Place", "pointing at the low-loader")) {
    show(excavat_Place->arrowLvl20, true, "excavat_Place.arrowLvl20");
    show(excavat_Place->direction201, false, "excavat_Place.direction201");
  }
  show(excavatorUI, false, "excavatorUI");
  show(dumpUI, false, "dumpUI");
}

// ---- mission end

void YardworksExcavatorManager::MissionComplete() {
  // Once per scene: a second report (two colliders in one step, the bay and
  // the unload, a fifth snow piece) would raise the level keys again.
  if (isCompleted) return;
  // Set before anything else, so that a second report arriving during the steps below or the delay
  // returns at once.
  isCompleted = true;
  OrbitCamera* orbit = cam_Main ? cam_Main->gameObject().getComponent<OrbitCamera>() : nullptr;
  VehicleController* first = VehicleController::findFirstActive();
  // The target is given before the orbit camera is switched on, so that its first frame already
  // has a vehicle to look at. If no enabled vehicle is found, it keeps the target it had.
  if (orbit && first && first->enabled()) orbit->setTarget(first);
  for (auto [obj, field] : {std::pair{excavatorUI, "excavatorUI"}, {controlUI, "controlUI"}, {dumpUI, "dumpUI"}})
    if (obj && obj->activeSelf()) obj->setActive(false);
  if (refSet(cam_Main, *this, kName, "cam_Main", "the orbit view") &&
      refSet(orbit, *this, kName, "cam_Main's OrbitCamera", "the orbit view")) {
    // The chase camera goes off before the orbit camera comes on: both sit on the same object and
    // would otherwise both steer it.
    cam_Main->setEnabled(false);
    orbit->setEnabled(true);
  }
  show(lvlTextBG, false, "lvlTextBG");
  // Progress is recorded now and not with the panel, so leaving the scene during the delay does
  // not lose it.
  ProgressRules::excavatorMissionCompleted();
  invoke("DelayInComplete", kCompletionDelay);
}

void YardworksExcavatorManager::DelayInComplete() {
  // Time stops only after the delay, which leaves the orbit view running until the panel appears.
  time::setTimeScale(0);
  show(missionCompletePanel, true, "missionCompletePanel");
}

// Shows its panel at once. Unlike MissionComplete(), it records no progress, leaves time running
// and does not set isCompleted.
void YardworksExcavatorManager::MissionFail() {
  show(lvlTextBG, false, "lvlTextBG");
  show(missionFailPanel, true, "missionFailPanel");
}

// ---- dump truck

void YardworksExcavatorManager::UnloadButton() {
  // Needs the truck in its place and no unloading under way. The flag is set before the routine
  // starts, so a second press cannot start another one.
  if (!truckPlaced || justForUnload) return;
  justForUnload = true;
  startRoutine(TruckUnloading(kUnloadTime));
}

// Opens the door, waits, tips the body, then shows the load on the ground. Each turn advances by
// one step per frame, and the second starts only after the first has finished, so the body does
// not tip against a closed door.
Routine YardworksExcavatorManager::TruckUnloading(float time) {
  Transform *door = nullptr, *body = nullptr;
  if (!dumpTruckParts(dumpTruckLocal, *this, kName, "dumpTruckLocal", door, body)) co_return;
  EulerTurn opening(*door, kDoorOpening, time);
  EulerTurn tipping(*body, kBodyTipping, kUnloadTime);
  if (refSet(dump_Place, *this, kName, "dump_Place", "hiding its tutorial hand") &&
      refSet(dump_Place->handTut, *this, kName, "dump_Place.handTut", "hiding it"))
    dump_Place->handTut->gameObject().setActive(false);

  while (opening.step()) co_await endOfFrame();
  co_await seconds(kUnloadPause);
  while (tipping.step()) co_await endOfFrame();

  // Each control mode reads its own key: a key left by the other mode must
  // neither change the load nor take the level over.
  const bool manual = manualMode();
  const int m = key(K::ManualLevel);
  // Chooses which heap appears. Manual level 9 sets out with sand and shows dumpTruckUnload;
  // manual levels 0 and 6, with stones and gravel, show dumpTruckUnloadStone.
  const bool sand = manual ? (m == 7 || m == 1 || m == 8 || m == 9) : key(K::ExcavatorLevel) == 2;
  if (sand)
    show(dumpTruckUnload, true, "dumpTruckUnload");
  else
    show(dumpTruckUnloadStone, true, "dumpTruckUnloadStone");
  nowSetTruckTile = true;
  co_await seconds(kUnloadSettle);
  // Uses the mode and level read before the wait, so the heap shown and the way the level ends
  // belong to the same level. The mode is tested too, because a stale manual level 9 must not keep
  // an automatic level from completing.
  if (manual && m == kManualLevelHandingBack)
    SetControlLevel20();
  else
    MissionComplete();
}

}  // namespace yw
