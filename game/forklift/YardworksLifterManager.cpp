/*
 * Leads the forklift through the pick-ups and set-downs of the construction levels. Body triggers
 * pose the truck, often freezing it; contacts of the forks call the ForkColFunc and ForkUnloadFunc
 * methods, nearly all of which run through the pickUp and unload skeletons. In between, onUpdate
 * watches the fork height and frees the truck: isSetCam arms the step for raised forks, and
 * setControlButton blocks the step for lowered forks while a load is held. carried_ pairs loads
 * with their triggers, so that one lost on the way can be taken again.
 */
#include "game/forklift/YardworksLifterManager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "game/core/MissionHost.h"
#include "game/core/ProgressKeys.h"
#include "game/core/SceneRefs.h"
#include "game/machines/ForkController.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

namespace yw {

namespace {
constexpr const char* kName = "YardworksLifterManager";
constexpr float kRaceButtonScale = 1.2f;
constexpr float kRaceButtonGrowth = 0.5f;
constexpr float kHandbrakeHold = 10;
constexpr int kL14Loads = 3;   // level 14: three sacks off the truck
constexpr int kL15Loads = 4;   // level 15: four loads off the truck
constexpr int kL19Loads = 2;   // level 19: two sacks, then onto the truck
constexpr int kL2021Loads = 3; // levels 20 and 21: three pallets, then onto the truck

// The pallet yard's fixed drop poses (world).
constexpr Vec3 kDropPose1{453.62f, 43.976f, -532.92f};
constexpr float kDropYaw1 = 302;
constexpr Vec3 kDropPose2{456.83f, 44.33f, -526.57f};
constexpr float kDropYaw2 = -65;

// Bits of the per-frame references, reported once each.
enum Bit : unsigned {
  // Each value must stay a separate bit of reported_; two references sharing a bit would let the
  // first report silence the second.
  kFork = 1u << 0,
  kCarriage = 1u << 1,
  kBody = 1u << 2,
  kLiftArrow = 1u << 3,
  kHandles = 1u << 4,
  kTutorial = 1u << 5,
  kControlUI = 1u << 6,
  kHandUp = 1u << 7,
  kArrow1 = 1u << 8,
  kArrow2 = 1u << 9,
  kCamera = 1u << 10,
  kCameraPos = 1u << 11,
  kHandDown = 1u << 12,
  kSceneManager = 1u << 13,
};
}  // namespace

// Pairs a pointer with its own spelling, so R(arrow14) logs as "arrow14" when empty. Renaming a
// field therefore changes its log text too.
#define R(field) Ref{field, #field}
#define P(field) Parent{field, #field}

// ---- start-up and per frame

void YardworksLifterManager::onStart() {
  carried_.reserve(8);
  // Kept for onUpdate, which tests for level 6 while the forks are down and so needs no store read
  // each frame. The trigger and pick-up code calls level() and sees the current value.
  startLevel_ = level();
  body_ = gameObject().getComponent<Rigidbody>();
  // The raised-forks step stays off until the first pick-up arms it.
  isSetCam = false;
  show(liftArrow, false, "liftArrow");
  show(tutorialIndicator, false, "tutorialIndicator");
  show(placeObject, false, "placeObject");
  if (refSet(handTut, *this, kName, "handTut", "hiding it")) handTut->gameObject().setActive(false);
  show(directionPiece1, true, "directionPiece1");
  show(forkObjectOne, true, "forkObjectOne");
  show(forkObjectTwo, false, "forkObjectTwo");
}

// The per-frame form of refSet: it gives the same answer, but logs an empty reference once per bit
// instead of on every update. The inner refSet call is there only to write the line.
bool YardworksLifterManager::present(const void* p, unsigned bit, const char* field) {
  if (p) return true;
  if (!(reported_ & bit)) {
    reported_ |= bit;
    refSet(p, *this, kName, field, "the per-frame check");
  }
  return false;
}

// Use this instead of show() in onUpdate, since show() logs an empty object on each call.
void YardworksLifterManager::quiet(GameObject* obj, bool on, unsigned bit, const char* field) {
  if (present(obj, bit, field)) obj->setActive(on);
}

void YardworksLifterManager::onUpdate() {
  Transform* carriage = present(fork_Instance, kFork, "fork_Instance") ? fork_Instance->fork : nullptr;
  // With fork_Instance empty the second test is not reached, so one missing reference does not
  // produce two reports.
  const bool haveForks = fork_Instance && present(carriage, kCarriage, "fork_Instance.fork");
  // The 0 is only a filler. Both height tests below also require haveForks, so missing forks do
  // not count as lowered ones.
  const float y = haveForks ? carriage->localPosition().y : 0;

  // The flag is not cleared here, so the whole block repeats on each update while the forks stay
  // this high. A step that must hold the truck frozen with raised forks has to clear isSetCam
  // first, as Drop and Drop2 do.
  if (haveForks && y >= kLiftedHigh && isSetCam) {
    if (present(body_, kBody, "the forklift's Rigidbody")) body_->setConstraints(Rigidbody::kFreezeNone);
    quiet(liftArrow, true, kLiftArrow, "liftArrow");
    if (present(sceneManager, kSceneManager, "sceneManager")) sceneManager->drivingView();
    quiet(forkLiftHandles, false, kHandles, "forkLiftHandles");
    quiet(tutorialIndicator, false, kTutorial, "tutorialIndicator");
    quiet(ControlUI, true, kControlUI, "ControlUI");
    quiet(handtutorial_up, false, kHandUp, "handtutorial_up");
    quiet(directionArrow1, false, kArrow1, "directionArrow1");
    quiet(directionArrow2, false, kArrow2, "directionArrow2");
    // Tested directly, so an empty forkObjectTwo is passed over without a report.
    if (forkObjectTwo && forkObjectTwo->activeSelf()) forkObjectTwo->setActive(false);
    // Cleared on each pass, so a request to raise further does not outlast this update.
    fork_Instance->moveUp = false;
  }

  if (present(forkCamera, kCamera, "forkCamera") && present(forkCameraPos, kCameraPos, "forkCameraPos")) {
    const Transform& from = forkCameraPos->transform();
    forkCamera->transform().setLocalPosition(from.position());
    forkCamera->transform().setLocalRotation(from.rotation());
  }

  // This is how a truck frozen by a body trigger gets free: the driver lowers the empty forks to
  // kForksDown. With a held load setControlButton is true and the truck stays frozen until the
  // load is raised or set down.
  if (haveForks && y <= kForksDown && !setControlButton) {
    quiet(ControlUI, true, kControlUI, "ControlUI");
    if (present(body_, kBody, "the forklift's Rigidbody")) body_->setConstraints(Rigidbody::kFreezeNone);
    if (startLevel_ == 6) quiet(Handtutorial_down, false, kHandDown, "Handtutorial_down");
  }

  if (!carried_.empty()) watchCarried();
}

void YardworksLifterManager::carrying(GameObject* load, GameObject* trigger) {
  // Callers pass on whatever they found, so a missing load is normal here and leaves the list
  // unchanged.
  if (!load) return;
  for (Carried& c : carried_)
    if (c.load.get() == load) {
      // A load taken again gets its newest trigger instead of a second entry, which keeps at most
      // one entry per load. Weak references let either object be destroyed while it is listed.
      c.trigger = trigger ? trigger->weak() : WeakRef<GameObject>{};
      return;
    }
  carried_.push_back({load->weak(), trigger ? trigger->weak() : WeakRef<GameObject>{}});
}

// A load can leave the forks without being set down (pushed off, taken by
// another level's handler). Its pick-up trigger comes back so that it can be
// picked up again where it lies, and the forks-down release works again.
void YardworksLifterManager::watchCarried() {
  Transform* carriage = fork_Instance ? fork_Instance->fork : nullptr;
  // The index advances only past loads that are still held. Erasing moves the next entry into slot
  // i, so stepping on as well would skip it.
  for (size_t i = 0; i < carried_.size();) {
    GameObject* load = carried_[i].load.get();
    if (load && carriage && load->transform().isChildOf(*carriage)) {
      ++i;
      continue;
    }
    // A destroyed load has nothing to pick up again, so its entry goes without a warning or a
    // change of state.
    if (load) {
      if (GameObject* trigger = carried_[i].trigger.get()) trigger->setActive(true);
      // Allows the forks-down release and disarms the raised-forks step until the next pick-up
      // arms it again.
      setControlButton = false;
      isSetCam = false;
      log::warning(std::string(kName) + " on " + gameObject().name() + ": \"" + load->name() +
                   "\" left the forks without being set down; it can be picked up again where it lies");
    }
    carried_.erase(carried_.begin() + long(i));
  }
}

// ---- small words

int YardworksLifterManager::level() const { return prefs().getInt(ProgressKeys::CurrentLevel); }

void YardworksLifterManager::show(GameObject* obj, bool on, const char* field) {
  showRef(obj, on, *this, kName, field);
}

void YardworksLifterManager::show(std::initializer_list<Ref> objs, bool on) {
  for (const Ref& r : objs) show(r.obj, on, r.name);
}

void YardworksLifterManager::freeze(bool on) {
  // Looks the body up again while it is still null, so a trigger that arrives before onStart can
  // freeze the truck too.
  if (!body_) body_ = gameObject().getComponent<Rigidbody>();
  if (refSet(body_, *this, kName, "the forklift's Rigidbody", on ? "freezing it" : "releasing it"))
    body_->setConstraints(on ? Rigidbody::kFreezeAll : Rigidbody::kFreezeNone);
}

void YardworksLifterManager::handbrake() {
  auto* drive = gameObject().getComponent<VehicleController>();
  if (refSet(drive, *this, kName, "the forklift's VehicleController", "the hand brake"))
    drive->handbrakeInput = kHandbrakeHold;
}

void YardworksLifterManager::snap(float x, float z, float ex, float ey, float ez) {
  Transform& t = gameObject().transform();
  // Only x and z are taken from the arguments; the truck keeps its own height and is neither
  // lifted nor pushed into the ground.
  t.setPositionAndRotation({x, t.position().y, z}, math::euler(ex, ey, ez));
}

void YardworksLifterManager::snapTo(const Transform& to) {
  Transform& t = gameObject().transform();
  // Takes the full rotation of the target but, like snap, keeps the truck's own y.
  const Vec3 p = to.position();
  t.setPositionAndRotation({p.x, t.position().y, p.z}, to.rotation());
}

void YardworksLifterManager::forksTo(float y) {
  if (!refSet(fork_Instance, *this, kName, "fork_Instance", "setting the forks") ||
      !refSet(fork_Instance->fork, *this, kName, "fork_Instance.fork", "setting the forks"))
    return;
  // The carriage jumps to the height at once, keeping its local x and z. onUpdate compares this
  // same local y, so the new height can trigger one of its steps at the next update.
  Vec3 p = fork_Instance->fork->localPosition();
  p.y = y;
  fork_Instance->fork->setLocalPosition(p);
}

void YardworksLifterManager::stopForks() {
  if (!refSet(fork_Instance, *this, kName, "fork_Instance", "stopping the forks")) return;
  fork_Instance->moveUp = false;
  fork_Instance->moveDown = false;
}

void YardworksLifterManager::nextView() {
  if (refSet(sceneManager, *this, kName, "sceneManager", "the next view")) sceneManager->nextView();
}

void YardworksLifterManager::drivingView() {
  if (refSet(sceneManager, *this, kName, "sceneManager", "the driving view")) sceneManager->drivingView();
}

void YardworksLifterManager::forkView() {
  nextView();
  show(directionPiece1, false, "directionPiece1");
  show(forkLiftHandles, true, "forkLiftHandles");
}

void YardworksLifterManager::putDown(GameObject* load, const char* loadName, Parent to) {
  // Both ends are tested before anything moves. If either is empty the load stays where it is and
  // remains listed as carried.
  if (!refSet(load, *this, kName, loadName, "setting it down") ||
      !refSet(to.t, *this, kName, to.name, std::string("setting ") + loadName + " down"))
    return;
  load->transform().setParent(to.t);
  // The load must be forgotten at once. Otherwise watchCarried would find it outside the carriage,
  // show its trigger again and report it as lost.
  for (size_t i = 0; i < carried_.size(); ++i)
    if (carried_[i].load.get() == load) {
      carried_.erase(carried_.begin() + long(i));
      break;
    }
}

void YardworksLifterManager::disableBoxColliders(GameObject* root, const char* field) {
  if (!refSet(root, *this, kName, field, "disabling its box colliders")) return;
  // Only box shapes are switched off; a collider of another shape on the load keeps working.
  for (BoxCollider* box : root->getComponentsInChildren<BoxCollider>(true)) box->setEnabled(false);
}

void YardworksLifterManager::complete() { MissionHost::constructionMissionComplete(*this, kName); }

void YardworksLifterManager::SetRaceButton() {
  if (!refSet(raceButton, *this, kName, "raceButton", "the accelerator button")) return;
  Vec3 s = raceButton->transform().localScale();
  // Grows the button once, from a y scale of 1.2 to 1.7. The comparison is exact, so a button
  // whose scale is not 1.2 is left alone, and justForRace blocks a second growth even if the scale
  // is set back.
  if (s.y != kRaceButtonScale || justForRace) return;
  justForRace = true;
  s.y += kRaceButtonGrowth;
  raceButton->transform().setLocalScale(s);
}

void YardworksLifterManager::hideTagged(std::string_view tag) {
  for (GameObject* o : GameObject::findGameObjectsWithTag(tag)) o->setActive(false);
}

GameObject* YardworksLifterManager::GetChildWithName(GameObject* obj, std::string_view name) const {
  // An empty obj gives null without a log line; unload tells that case apart and reports mainFork
  // itself.
  if (!obj) return nullptr;
  Transform* t = obj->transform().find(name);
  return t ? &t->gameObject() : nullptr;
}

// ---- body triggers

void YardworksLifterManager::onTriggerEnter(Collider& other) {
  GameObject& o = other.gameObject();
  const std::string& name = o.name();

  // The tests in this handler are separate ifs, not a chain, so an object can match by name and by
  // tag in one contact. lifterStand limits this step to the first contact.
  if (name == "LifterOnTruck14" && !lifterStand) onLifterOnTruck14();

  if (o.compareTag("Pick")) {
    freeze(true);
    show(ControlUI, false, "ControlUI");
    if (refSet(giftObject, *this, kName, "giftObject", "the Pick pose")) {
      const Vec3 g = giftObject->transform().position();
      // Lines the truck up beside the load. With the load at x 450 and z -530 it stands at x 445.2
      // and z -529.7, turned about 92 degrees. Without giftObject only the pose is skipped.
      snap(g.x - 4.8f, g.z + 0.3f, 1.889f, 92.30501f, -0.003f);
    }
    forkView();
    SetRaceButton();
    if (level() == 6) {
      if (refSet(handTut, *this, kName, "handTut", "showing it")) handTut->gameObject().setActive(true);
      show(Handtutorial_down, true, "Handtutorial_down");
    }
  }

  if (o.compareTag("Pick2")) {
    freeze(true);
    show(ControlUI, false, "ControlUI");
    if (level() == 6) show(Handtutorial_down, true, "Handtutorial_down");
    if (refSet(giftObject2, *this, kName, "giftObject2", "the Pick2 pose")) {
      const Vec3 g = giftObject2->transform().position();
      snap(g.x - 4.8f, g.z, 0.055f, 89.71f, 0.013f);
    }
    SetRaceButton();
    forkView();
  }

  // The level is read once and passed on, so that all of onPick3 works with the same value.
  if (o.compareTag("Pick3")) onPick3(level());

  if (o.compareTag("PickL71")) {
    freeze(true);
    show(ControlUI, false, "ControlUI");
    show(placeObject3, true, "placeObject3");
    if (refSet(giftObjectLvl72, *this, kName, "giftObjectLvl72", "the PickL71 pose")) {
      const Vec3 g = giftObjectLvl72->transform().position();
      // The offset is positive and the yaw -90, so the truck stands on the other side of the load
      // than for Pick and Pick2 and faces the opposite way.
      snap(g.x + 3.8f, g.z, 0.055f, -90, 0.013f);
    }
    nextView();
    show(directionPieceLvl7Two, false, "directionPieceLvl7Two");
    show(forkLiftHandles, true, "forkLiftHandles");
    SetRaceButton();
    hideTagged("PickL71");
  }

  // The truck is not frozen here; only the forks are brought to shelf height while it drives on.
  if (o.compareTag("PickL8")) {
    SetRaceButton();
    forksTo(kShelfForks);
  }

  if (o.compareTag("PickL9")) {
    freeze(true);
    show(ControlUI, false, "ControlUI");
    o.setActive(false);
    show(placeObject3, true, "placeObject3");
    // The trigger is already hidden, but an inactive object keeps its transform, so its pose can
    // still be used.
    snapTo(o.transform());
    SetRaceButton();
    nextView();
    show(forkLiftHandles, true, "forkLiftHandles");
  }

  if (o.compareTag("Drop")) {
    freeze(true);
    handbrake();
    // An active placeObject selects the first drop pose, otherwise the second is used.
    // ForkColFuncLvlThree shows it for the first load and ForkColFuncLvlThree2 hides it for the
    // second. An empty reference also leads to the second pose.
    const bool first = refSet(placeObject, *this, kName, "placeObject", "choosing the Drop pose") &&
                       placeObject->activeInHierarchy();
    gameObject().transform().setPositionAndRotation(first ? kDropPose1 : kDropPose2,
                                                    math::euler(0, first ? kDropYaw1 : kDropYaw2, 0));
    // The forks are still raised with the load. If the flag stayed set, the next update would undo
    // the freeze and return to the driving view.
    isSetCam = false;
    nextView();
    show(forkLiftHandles, true, "forkLiftHandles");
  }

  if (o.compareTag("Drop2")) {
    freeze(true);
    handbrake();
    o.setActive(false);
    const Vec3 p = o.transform().position();
    // Uses the trigger's own position, 0.7 lower in z: a trigger at z 10 puts the truck at z 9.3.
    snap(p.x, p.z - 0.7f, 0.081f, 0, -0.006f);
    isSetCam = false;
    nextView();
    show(forkLiftHandles, true, "forkLiftHandles");
    show({R(placeObject3Direction), R(forkObjectL71)}, false);
    show(directionPieceLvl7Two, true, "directionPieceLvl7Two");
  }

  if (o.compareTag("Place2")) {
    disableBoxColliders(giftObject, "giftObject");
    putDown(giftObject3, "giftObject3", P(levl7Object));
    // ForkColFuncLvlThree2 shows placeObject2, so finding it active means that the second load has
    // been taken and the mission can end. Before that the player returns to the driving view for
    // the next load.
    if (refSet(placeObject2, *this, kName, "placeObject2", "the Place2 check") && placeObject2->activeInHierarchy()) {
      putDown(giftObject2, "giftObject2", P(levl7Object));
      // Time keeps running: the completion panel is a delayed call on
      // scaled time and stops time itself when it shows.
      complete();
    } else {
      drivingView();
    }
    show(placeObject, false, "placeObject");
    freeze(false);
    show(placeObject3, false, "placeObject3");
    show(forkObjectL7, true, "forkObjectL7");
    // The forks are empty again, so lowering them may release the truck from now on.
    setControlButton = false;
  }

  if (o.compareTag("PlaceL71")) {
    putDown(giftObjectLvl72, "giftObjectLvl72", P(levl7Object));
    show(placeObject, false, "placeObject");
    freeze(false);
    show(forkObjectOne, false, "forkObjectOne");
    complete();
    setControlButton = false;
  }

  // Tested by object name, not tag: renaming the scene object would stop this contact from
  // completing the mission.
  if (name == "LifterOnTruck") complete();

  if (o.compareTag("DropL8")) {
    nextView();
    o.setActive(false);
    show(ControlUI, false, "ControlUI");
    show(forkLiftHandles, true, "forkLiftHandles");
    forksTo(kDropForks);
  }

  if (o.compareTag("DropL10")) {
    freeze(true);
    nextView();
    o.setActive(false);
    // Level 19 keeps ControlUI as it is, in line with its own first two pick-ups, which also leave
    // it unchanged.
    if (level() != 19) show(ControlUI, false, "ControlUI");
    show(forkLiftHandles, true, "forkLiftHandles");
    // Cleared while the load is still on the forks, so that lowering it to kForksDown frees the
    // truck even before an unload method has run.
    setControlButton = false;
    forksTo(kDropForks);
    snapTo(o.transform());
  }
}

void YardworksLifterManager::onLifterOnTruck14() {
  lifterStand = true;
  // The unloads of levels 19, 20 and 21 show the matching stand after their last counted load;
  // this contact hides it and points to the next target. Other levels use the level 14 objects.
  switch (level()) {
    case 19:
      show({R(lifterStandL16), R(forkLiftHandles)}, false);
      show(newDirection, true, "newDirection");
      break;
    case 20:
      show({R(lifterStandL18), R(forkLiftHandles)}, false);
      show(newDirection18, true, "newDirection18");
      break;
    case 21:
      show({R(lifterStandL19), R(forkLiftHandles)}, false);
      show(newDirection19, true, "newDirection19");
      break;
    default:
      show({R(lifterStandL14), R(arrow14)}, false);
      show(directionL14, true, "directionL14");
      break;
  }
  // Runs for each of the cases above, not just level 14. Without a host the call is left out, but
  // the arrows have already changed.
  if (MissionHost::Construction* gm = MissionHost::construction(*this, kName, "SetControlLevel14"))
    gm->SetControlLevel14();
}

void YardworksLifterManager::onPick3(int lvl) {
  show(placeObject3, true, "placeObject3");
  SetRaceButton();
  // Only levels 9 and 10 freeze and pose the truck. For other levels the contact just shows
  // placeObject3 and switches to the fork view.
  if (lvl == 9) {
    if (refSet(giftObjectLvl7, *this, kName, "giftObjectLvl7", "the Pick3 pose")) {
      const Vec3 g = giftObjectLvl7->transform().position();
      snap(g.x + 3.8f, g.z, 0.055f, -90, 0.013f);
    }
    freeze(true);
    show(ControlUI, false, "ControlUI");
  } else if (lvl == 10) {
    forksTo(kShelfForks);
    show(directionL81, false, "directionL81");
    freeze(true);
    if (MissionHost::Construction* gm = MissionHost::construction(*this, kName, "clearing setConstraints"))
      gm->setConstraints = false;
    if (refSet(stopPos, *this, kName, "stopPos", "the Pick3 pose")) {
      // The first visit stops 1.0 past stopPos in x and later ones 3.2 past it. With stopPos at x
      // 100 that is 101, then 103.2. detectOnce is set only when stopPos exists, so a skipped pose
      // does not use up the first visit.
      const float ahead = detectOnce ? 3.2f : 1.0f;
      detectOnce = true;
      const Vec3 s = stopPos->transform().position();
      snap(s.x + ahead, s.z, 0.055f, 190, 0.013f);
    }
  }
  hideTagged("Pick3");
  forkView();
}

// ---- the two skeletons

void YardworksLifterManager::pickUp(const char* method, Ref load, std::initializer_list<Ref> hide,
                                    std::initializer_list<Ref> showList, PickUi ui, bool holdsLoad) {
  // The truck stays frozen from here until onUpdate sees the forks raised to kLiftedHigh, which
  // isSetCam at the end makes possible.
  freeze(true);
  // A null name means that this method has no load to move; for most of those pick-ups
  // ForkCollision parents it. A null object with a name is a missing reference and is logged.
  if (load.name) {
    Transform* carriage = fork_Instance ? fork_Instance->fork : nullptr;
    if (refSet(load.obj, *this, kName, load.name, std::string(method) + ": taking it onto the forks") &&
        refSet(carriage, *this, kName, "fork_Instance.fork", std::string(method) + ": taking the load"))
      load.obj->transform().setParent(carriage);
  }
  // Hiding comes before showing, so an object in both lists ends up visible.
  show(hide, false);
  show(showList, true);
  // Handles swaps ControlUI for the fork handles, HandlesOnly adds the handles and leaves
  // ControlUI alone, and Unchanged touches neither. Methods using Unchanged can still list
  // ControlUI among the objects to hide.
  if (ui == PickUi::Handles) show(ControlUI, false, "ControlUI");
  if (ui != PickUi::Unchanged) show(forkLiftHandles, true, "forkLiftHandles");
  // With holdsLoad false the flag keeps its old value, so lowering the forks may still release the
  // truck.
  if (holdsLoad) setControlButton = true;
  isSetCam = true;
}

void YardworksLifterManager::unload(const char* method, const Load& load, Parent to, std::initializer_list<Ref> hide,
                                    std::initializer_list<Ref> showList, bool clearsButton, UnloadUi ui) {
  // The truck is freed first, so a load that cannot be found does not leave it stuck.
  freeze(false);
  // A load is given either as a field or as a child name. A field name with an empty pointer still
  // goes this way, so that putDown can log which field is missing.
  if (load.field || load.fieldName) {
    putDown(load.field, load.fieldName, to);
  } else {
    // The name must equal that of a child of mainFork. The fallback is tried only when the first
    // name is not found, and which then carries the matching name into the log.
    GameObject* found = GetChildWithName(mainFork, load.name);
    const char* which = load.name;
    if (!found && load.fallback) {
      found = GetChildWithName(mainFork, load.fallback);
      which = load.fallback;
    }
    if (!mainFork) {
      refSet(mainFork, *this, kName, "mainFork", std::string(method) + ": setting the load down");
    } else if (!found) {
      std::string line = std::string(kName) + " on " + gameObject().name() + ": " + method + ": ";
      if (load.fallback)
        line += std::string("neither \"") + load.name + "\" nor \"" + load.fallback + "\" is";
      else
        line += std::string("\"") + load.name + "\" is not";
      // Only a warning: the arrows, flags and counters still move on, so the player can finish the
      // level without this load.
      log::warning(line + " on the forks; the level goes on without it");
    } else {
      putDown(found, which, to);
    }
  }
  show(hide, false);
  show(showList, true);
  // Methods that pass false belong to pick-ups that did not set the flag either, namely the two
  // gravel sacks of ForkColFunc and ForkColFunc2.
  if (clearsButton) setControlButton = false;
  stopForks();
  switch (ui) {
    case UnloadUi::Unchanged: break;
    case UnloadUi::Driving: drivingView(); break;
    case UnloadUi::ControlDriving:
      show(ControlUI, true, "ControlUI");
      drivingView();
      break;
    case UnloadUi::ControlNoHandlesDriving:
      show(ControlUI, true, "ControlUI");
      show(forkLiftHandles, false, "forkLiftHandles");
      drivingView();
      break;
  }
}

bool YardworksLifterManager::countTo(int& counter, int of) {
  // True on every of-th call, after which the count starts again. With of at 3 the calls give
  // false, false, true, and the counter is back at 0.
  if (++counter < of) return false;
  counter = 0;
  return true;
}

void YardworksLifterManager::countLevel11(int of) {
  // Levels 14 and 15 share this counter with different targets, 3 and 4. The loads may come in any
  // order, since only their number matters.
  if (countTo(level11Count, of)) complete();
}

// ---- pick-ups

using PU = YardworksLifterManager::PickUi;
// A null name, not just a null pointer, is what makes pickUp skip the load without logging an
// error.
static constexpr YardworksLifterManager::Ref kNoLoad{nullptr, nullptr};

void YardworksLifterManager::ForkColFuncLvlThree() {
  // ControlUI is in the hide list because PickUi::Unchanged does not touch it. Showing placeObject
  // also makes Drop use its first pose.
  pickUp("ForkColFuncLvlThree", R(giftObject), {R(ControlUI), R(forkObjectOne)}, {R(placeObject)}, PU::Unchanged,
         true);
  SetRaceButton();
  if (level() == 6) show(handtutorial_up, true, "handtutorial_up");
}

void YardworksLifterManager::ForkColFuncLvlThree2() {
  // Swaps placeObject for placeObject2. Drop, Place2 and the ForkColFuncLevl methods read these
  // two to tell the first load from the second.
  pickUp("ForkColFuncLvlThree2", R(giftObject2), {R(placeObject), R(ControlUI), R(forkObjectTwo)},
         {R(placeObject2), R(placeObject2Direction), R(handtutorial_up)}, PU::Unchanged, true);
  SetRaceButton();
  if (level() == 6 && refSet(handTut, *this, kName, "handTut", "showing it")) handTut->gameObject().setActive(true);
}

void YardworksLifterManager::ForkColFuncPickUp3() {
  pickUp("ForkColFuncPickUp3", R(giftObject3), {R(directionPieceLvl7One), R(ControlUI)},
         {R(placeObject3), R(placeObject3Direction)}, PU::Unchanged, true);
}

void YardworksLifterManager::ForkColFuncPickUpL71() {
  // Clears the markers of both earlier legs, since this load is the last one: its place, PlaceL71,
  // completes the mission without a further test.
  pickUp("ForkColFuncPickUpL71", R(giftObjectLvl72),
         {R(placeObject3), R(forkObjectL7), R(directionPieceLvl7Two), R(placeObject3Direction),
          R(directionPieceLvl7One), R(ControlUI)},
         {R(placeObject4), R(directionPieceLvl7Three)}, PU::Unchanged, true);
}

void YardworksLifterManager::ForkColFunc() {
  // Does not claim the held-load flag, so the forks-down release stays available with the sack on
  // the forks. ForkUnloadFunc accordingly leaves the flag alone.
  pickUp("ForkColFunc", R(gravelSack), {R(directionL81)}, {R(directionL82)}, PU::Handles, false);
  forkCounterLvl8 = 0;
}

void YardworksLifterManager::ForkColFunc2() {
  pickUp("ForkColFunc2", R(gravelSack2), {R(directionL83)}, {R(directionL84)}, PU::Handles, false);
}

// Moves no load and no arrows; it only freezes the truck, brings up the handles and arms the
// raised-forks step.
void YardworksLifterManager::ForkColFuncL10() { pickUp("ForkColFuncL10", kNoLoad, {}, {}, PU::Handles, false); }

void YardworksLifterManager::ForkColFuncLvl10PickUp() {
  pickUp("ForkColFuncLvl10PickUp", kNoLoad, {R(directionL10)}, {R(directionL101), R(placeObject10)}, PU::Handles,
         true);
}
void YardworksLifterManager::ForkColFuncLvl10PickUp2() {
  // Differs from ForkColFuncLvl10PickUp3 only in the place it shows. Both hide the same two
  // arrows, so either load can be taken first.
  pickUp("ForkColFuncLvl10PickUp2", kNoLoad, {R(directionL102), R(directionL103)},
         {R(directionL104), R(placeObjLvl101)}, PU::Handles, true);
}
void YardworksLifterManager::ForkColFuncLvl10PickUp3() {
  pickUp("ForkColFuncLvl10PickUp3", kNoLoad, {R(directionL102), R(directionL103)},
         {R(directionL104), R(placeObjLvl102)}, PU::Handles, true);
}

void YardworksLifterManager::ForkColFuncLvl11PickUp1() {
  pickUp("ForkColFuncLvl11PickUp1", kNoLoad, {R(directionL111), R(directionL112)}, {R(placeObjLvl111)}, PU::Handles,
         true);
}
void YardworksLifterManager::ForkColFuncLvl11PickUp2() {
  pickUp("ForkColFuncLvl11PickUp2", kNoLoad, {R(directionL111), R(directionL112)}, {R(placeObjLvl112)}, PU::Handles,
         true);
}
void YardworksLifterManager::ForkColFuncLvl11PickUp3() {
  // The third sack also hides directionL113, which the second unload may have shown.
  pickUp("ForkColFuncLvl11PickUp3", kNoLoad, {R(directionL111), R(directionL112), R(directionL113)},
         {R(placeObjLvl113)}, PU::Handles, true);
}

void YardworksLifterManager::ForkColFuncLvl12PickUp1() {
  // Runs for the first two shared pick-up tags of level 15, so it must suit either load.
  pickUp("ForkColFuncLvl12PickUp1", kNoLoad, {R(directionL131)}, {R(placeObjLvl131), R(placeObjLvl102)},
         PU::Handles, true);
}
void YardworksLifterManager::ForkColFuncLvl12PickUp2() {
  pickUp("ForkColFuncLvl12PickUp2", kNoLoad, {R(directionL131), R(directionL132)},
         {R(placeObjLvl132), R(placeObjLvl102)}, PU::Handles, true);
}
void YardworksLifterManager::ForkColFuncLvl12PickUp3() {
  pickUp("ForkColFuncLvl12PickUp3", kNoLoad, {R(directionL131), R(directionL132), R(directionL133)},
         {R(placeObjLvl133), R(placeObjLvl102)}, PU::Handles, true);
}
void YardworksLifterManager::ForkColFuncLvl12PickUp4() {
  pickUp("ForkColFuncLvl12PickUp4", kNoLoad, {R(directionL131), R(directionL132), R(directionL133)},
         {R(placeObjLvl134), R(placeObjLvl102)}, PU::Handles, true);
}

void YardworksLifterManager::ForkColFuncLvl13PickUp1() {
  // Same objects as ForkColFuncLvl12PickUp1, but ControlUI is left as it is.
  pickUp("ForkColFuncLvl13PickUp1", kNoLoad, {R(directionL131)}, {R(placeObjLvl131), R(placeObjLvl102)},
         PU::HandlesOnly, true);
}
void YardworksLifterManager::ForkColFuncLvl13PickUp2() {
  pickUp("ForkColFuncLvl13PickUp2", kNoLoad, {R(directionL131), R(directionL132)},
         {R(placeObjLvl132), R(placeObjLvl102)}, PU::HandlesOnly, true);
}
void YardworksLifterManager::ForkColFuncLvl13PickUp3() {
  pickUp("ForkColFuncLvl13PickUp3", kNoLoad, {R(directionL131), R(directionL133)},
         {R(placeObjLvl133), R(placeObjLvl102)}, PU::HandlesOnly, true);
}
void YardworksLifterManager::ForkColFuncLvl13PickUp4() {
  pickUp("ForkColFuncLvl13PickUp4", kNoLoad, {R(directionL131), R(directionL134)},
         {R(placeObjLvl134), R(placeObjLvl102)}, PU::HandlesOnly, true);
}

void YardworksLifterManager::ForkColFuncLvl15PickUp() {
  pickUp("ForkColFuncLvl15PickUp", kNoLoad, {R(pickStand15)}, {R(dropStand15), R(placeObjLvl102)}, PU::Handles,
         true);
}
void YardworksLifterManager::ForkColFuncLvl15PickUp2() {
  // Serves the second and third shared tags of level 17, hence both pick stands are hidden
  // whichever load was met.
  pickUp("ForkColFuncLvl15PickUp2", kNoLoad, {R(pickStand15), R(pickStand152)}, {R(dropStand152), R(placeObjLvl102)},
         PU::Handles, true);
}

void YardworksLifterManager::ForkColFuncLvl16PickUp() {
  // Takes no part in the switch of controls; the body trigger has already chosen the view and the
  // handles. Either sack may come first, so both pick stands are hidden.
  pickUp("ForkColFuncLvl16PickUp", kNoLoad, {R(pickStand16), R(pickStand162)}, {R(dropStand16)}, PU::Unchanged, true);
}
void YardworksLifterManager::ForkColFuncLvl16PickUp2() {
  pickUp("ForkColFuncLvl16PickUp2", kNoLoad, {R(pickStand162), R(pickStand16)}, {R(dropStand162)}, PU::Unchanged,
         true);
}

void YardworksLifterManager::ForkColFuncLvl18PickUp() {
  pickUp("ForkColFuncLvl18PickUp", kNoLoad, {R(pickStand18), R(pickStand182)}, {R(dropStand18)}, PU::Unchanged, true);
}
void YardworksLifterManager::ForkColFuncLvl18PickUp2() {
  pickUp("ForkColFuncLvl18PickUp2", kNoLoad, {R(pickStand182), R(pickStand18)}, {R(dropStand182)}, PU::Unchanged,
         true);
}
void YardworksLifterManager::ForkColFuncLvl18PickUp3() {
  // Hides the first stand along with its own, because the third pallet may be taken while that one
  // is still showing.
  pickUp("ForkColFuncLvl18PickUp3", kNoLoad, {R(pickStand183), R(pickStand18)}, {R(dropStand183)}, PU::Unchanged,
         true);
}

void YardworksLifterManager::ForkColFuncLvl19PickUp() {
  pickUp("ForkColFuncLvl19PickUp", kNoLoad, {R(pickStand19), R(pickStand192)}, {R(dropStand19)}, PU::Unchanged, true);
}
void YardworksLifterManager::ForkColFuncLvl19PickUp2() {
  pickUp("ForkColFuncLvl19PickUp2", kNoLoad, {R(pickStand192), R(pickStand19)}, {R(dropStand192)}, PU::Unchanged,
         true);
}
void YardworksLifterManager::ForkColFuncLvl19PickUp3() {
  // The only one of the three that hides all the level's pick stands.
  pickUp("ForkColFuncLvl19PickUp3", kNoLoad, {R(pickStand193), R(pickStand19), R(pickStand192)}, {R(dropStand193)},
         PU::Unchanged, true);
}

// ---- places of the pallet yard

void YardworksLifterManager::ForkColFuncLevl4() {
  // Runs on both visits to the place. The first sets down giftObject with its pallet and points to
  // forkObjectTwo; the second finds placeObject2 active, adds giftObject2 and completes. Setting
  // the first load down again leaves it under the same parent.
  disableBoxColliders(giftObject, "giftObject");
  SetRaceButton();
  putDown(giftObject, "giftObject", P(levl4Object));
  putDown(pallet, "pallet", P(levl4Object));
  show(placeObject, false, "placeObject");
  if (refSet(placeObject2, *this, kName, "placeObject2", "the ForkColFuncLevl4 check") &&
      placeObject2->activeInHierarchy()) {
    putDown(giftObject2, "giftObject2", P(levl4Object));
    complete();
  } else {
    drivingView();
  }
  show(placeObject, false, "placeObject");
  freeze(false);
  show(forkObjectOne, false, "forkObjectOne");
  show(forkObjectTwo, true, "forkObjectTwo");
  // Allows the forks-down release again, as the unload methods do through clearsButton.
  setControlButton = false;
}

void YardworksLifterManager::ForkColFuncLevl42() {
  disableBoxColliders(giftObject, "giftObject");
  SetRaceButton();
  putDown(giftObject3, "giftObject3", P(levl4Object));
  // Decides only about the view: with placeObject2 inactive the driving view returns, otherwise
  // the view is left for the completion.
  const bool second = refSet(placeObject2, *this, kName, "placeObject2", "the ForkColFuncLevl42 check") &&
                      placeObject2->activeInHierarchy();
  if (!second) drivingView();
  show(placeObject, false, "placeObject");
  freeze(false);
  // Completes either way; MissionComplete acts once.
  putDown(giftObject2, "giftObject2", P(levl4Object));
  complete();
  show(forkObjectOne, false, "forkObjectOne");
  show(forkObjectTwo, true, "forkObjectTwo");
  setControlButton = false;
}

// ---- unloads

using UI = YardworksLifterManager::UnloadUi;

void YardworksLifterManager::ForkUnloadFunc() {
  unload("ForkUnloadFunc", {gravelSack, "gravelSack"}, P(levl8Object), {R(directionL82), R(forkObjectL8)},
         {R(directionL83)}, false, UI::ControlNoHandlesDriving);
}

void YardworksLifterManager::ForkUnloadFunc2() {
  // The mission ends here, so ControlUI and the fork camera are hidden rather than returned to
  // driving.
  unload("ForkUnloadFunc2", {gravelSack2, "gravelSack2"}, P(levl8Object),
         {R(directionL83), R(ControlUI), R(forkCamera)}, {R(directionL84), R(forkLiftHandles)}, false, UI::Unchanged);
  complete();
  isSetCam = true;
}

void YardworksLifterManager::ForkUnloadFuncL10() {
  // This sack is a scene field, while the other two unloads of this route search the forks by
  // name.
  unload("ForkUnloadFuncL10", {gravelSack101, "gravelSack101"}, P(levl10Object), {R(directionL101)},
         {R(directionL102)}, true, UI::ControlNoHandlesDriving);
}

void YardworksLifterManager::ForkUnloadFuncL101() {
  unload("ForkUnloadFuncL101", {.name = "Gravel_Sack (3)"}, P(levl10Object), {R(directionL104)}, {R(directionL103)},
         true, UI::ControlNoHandlesDriving);
}

void YardworksLifterManager::ForkUnloadFuncL102() {
  // Has no guide objects to change because the mission ends with it. Level 19 uses it for its
  // third tag as well.
  unload("ForkUnloadFuncL102", {.name = "Gravel_Sack (2)"}, P(levl10Object), {}, {}, true, UI::Unchanged);
  complete();
}

void YardworksLifterManager::ForkUnloadFuncL111() {
  unload("ForkUnloadFuncL111", {.name = "Gravel_Sack (1)"}, P(levl12Object), {R(placeObjLvl111)}, {R(directionL112)},
         true, UI::ControlDriving);
  // Counted after the unload, so the third sack is off the forks before completion is requested.
  // The same order holds for the other counted unloads of levels 14 and 15.
  countLevel11(kL14Loads);
}
void YardworksLifterManager::ForkUnloadFuncL112() {
  unload("ForkUnloadFuncL112", {.name = "Gravel_Sack (2)"}, P(levl12Object), {R(placeObjLvl112)}, {R(directionL113)},
         true, UI::ControlDriving);
  countLevel11(kL14Loads);
}
void YardworksLifterManager::ForkUnloadFuncL113() {
  unload("ForkUnloadFuncL113", {.name = "Gravel_Sack (3)"}, P(levl12Object), {R(placeObjLvl113)}, {R(directionL113)},
         true, UI::ControlDriving);
  countLevel11(kL14Loads);
}

void YardworksLifterManager::ForkUnloadFuncL131() {
  unload("ForkUnloadFuncL131", {.name = "Gravel_Sack (2)"}, P(levl13Object), {R(placeObjLvl131), R(directionL131)},
         {R(directionL132)}, true, UI::ControlDriving);
  countLevel11(kL15Loads);
}
void YardworksLifterManager::ForkUnloadFuncL132() {
  unload("ForkUnloadFuncL132", {.name = "Gravel_Sack (1)"}, P(levl13Object), {R(placeObjLvl132)}, {R(directionL133)},
         true, UI::ControlDriving);
  countLevel11(kL15Loads);
}
void YardworksLifterManager::ForkUnloadFuncL133() {
  // One place accepts two kinds of load: the cement pallet is looked for first and the oil drums
  // only if it is absent. If neither is there, the count still rises.
  unload("ForkUnloadFuncL133", {.name = "Cement_Pallet (7)", .fallback = "Oil_Drum_Pallet (3)"}, P(levl13Object),
         {R(placeObjLvl133)}, {R(directionL134)}, true, UI::ControlDriving);
  countLevel11(kL15Loads);
}
void YardworksLifterManager::ForkUnloadFuncL134() {
  unload("ForkUnloadFuncL134", {.name = "Oil_Drum_Pallet (3)"}, P(levl13Object), {R(placeObjLvl134)},
         {R(directionL134)}, true, UI::ControlDriving);
  countLevel11(kL15Loads);
}

void YardworksLifterManager::ForkUnloadFuncL15() {
  unload("ForkUnloadFuncL15", {.name = "Gravel_Sack_101"}, P(levl15Object), {R(dropStand15)}, {R(pickStand152)}, true,
         UI::ControlNoHandlesDriving);
}
void YardworksLifterManager::ForkUnloadFuncL152() {
  // Does not complete the mission; it shows lifterOnTruck as the next target.
  unload("ForkUnloadFuncL152", {.name = "Gravel_Sack (3)"}, P(levl15Object), {}, {R(lifterOnTruck)}, true,
         UI::ControlNoHandlesDriving);
}

void YardworksLifterManager::ForkUnloadFuncL16() {
  const Load sack{.name = "Gravel_Sack (1)"};
  // Counting comes before the unload because the result chooses what to show next. The first sack
  // gives 1 of 2 and shows pickStand162; the second gives 2 of 2 and shows lifterStandL16.
  if (countTo(countLvl16, kL19Loads))
    unload("ForkUnloadFuncL16", sack, P(levl17Object), {R(dropStand16)}, {R(lifterStandL16)}, true, UI::Driving);
  else
    unload("ForkUnloadFuncL16", sack, P(levl17Object), {R(dropStand16)}, {R(pickStand162)}, true, UI::Driving);
}
void YardworksLifterManager::ForkUnloadFuncL162() {
  const Load sack{.name = "Gravel_Sack (2)"};
  // Levels 19, 20 and 21 share countLvl16, which returns to 0 when the target is reached. If this
  // sack comes first, both drop stands are hidden and the player is sent on as after the other
  // one.
  if (countTo(countLvl16, kL19Loads))
    unload("ForkUnloadFuncL162", sack, P(levl17Object), {R(dropStand162)}, {R(lifterStandL16)}, true, UI::Driving);
  else
    unload("ForkUnloadFuncL162", sack, P(levl17Object), {R(dropStand16), R(dropStand162)}, {R(pickStand162)}, true,
           UI::Driving);
}

void YardworksLifterManager::ForkUnloadFuncL18() {
  const Load pallet1{.name = "Cement_Pallet"};
  // The pallet goes under the truck object itself and so moves with it. On the third pallet the
  // pick stand is hidden and the stand for driving onto the truck appears instead.
  if (countTo(countLvl16, kL2021Loads))
    unload("ForkUnloadFuncL18", pallet1, P(truck), {R(dropStand18), R(pickStand182)}, {R(lifterStandL18)}, true,
           UI::ControlNoHandlesDriving);
  else
    unload("ForkUnloadFuncL18", pallet1, P(truck), {R(dropStand18)}, {R(pickStand182)}, true,
           UI::ControlNoHandlesDriving);
}
void YardworksLifterManager::ForkUnloadFuncL182() {
  const Load pallet2{.name = "Cement_Pallet (1)"};
  // Both branches hide this pallet's own drop stand. Only the unfinished one shows pickStand182
  // again, as there is still something to fetch.
  if (countTo(countLvl16, kL2021Loads))
    unload("ForkUnloadFuncL182", pallet2, P(truck), {R(dropStand182), R(pickStand182)}, {R(lifterStandL18)}, true,
           UI::ControlNoHandlesDriving);
  else
    unload("ForkUnloadFuncL182", pallet2, P(truck), {R(dropStand18), R(dropStand182)}, {R(pickStand182)}, true,
           UI::ControlNoHandlesDriving);
}
void YardworksLifterManager::ForkUnloadFuncL183() {
  const Load pallet3{.name = "Cement_Pallet (2)"};
  // Before the third set-down this points to pickStand183; on the third it clears pickStand18 and
  // shows lifterStandL18, which onLifterOnTruck14 later hides.
  if (countTo(countLvl16, kL2021Loads))
    unload("ForkUnloadFuncL183", pallet3, P(truck), {R(dropStand183), R(pickStand18)}, {R(lifterStandL18)}, true,
           UI::ControlNoHandlesDriving);
  else
    unload("ForkUnloadFuncL183", pallet3, P(truck), {R(dropStand182), R(pickStand182), R(dropStand183)},
           {R(pickStand183)}, true, UI::ControlNoHandlesDriving);
}

void YardworksLifterManager::ForkUnloadFuncL19() {
  const Load pallet3{.name = "Cement_Pallet (3)"};
  // Works like the level 20 set, with levl19Object as parent. The handles are not hidden here;
  // onLifterOnTruck14 does that for level 21.
  if (countTo(countLvl16, kL2021Loads))
    unload("ForkUnloadFuncL19", pallet3, P(levl19Object), {R(dropStand19), R(pickStand192)}, {R(lifterStandL19)}, true,
           UI::ControlDriving);
  else
    unload("ForkUnloadFuncL19", pallet3, P(levl19Object), {R(dropStand19)}, {R(pickStand192)}, true,
           UI::ControlDriving);
}
void YardworksLifterManager::ForkUnloadFuncL192() {
  const Load pallet4{.name = "Cement_Pallet (4)"};
  if (countTo(countLvl16, kL2021Loads))
    unload("ForkUnloadFuncL192", pallet4, P(levl19Object), {R(dropStand192), R(pickStand192)}, {R(lifterStandL19)},
           true, UI::ControlDriving);
  else
    unload("ForkUnloadFuncL192", pallet4, P(levl19Object), {R(dropStand19), R(dropStand192)}, {R(pickStand192)}, true,
           UI::ControlDriving);
}
void YardworksLifterManager::ForkUnloadFuncL193() {
  const Load pallet5{.name = "Cement_Pallet (5)"};
  // Any of the three pallets can be the one that finishes the count, so each method has its own
  // branch showing lifterStandL19.
  if (countTo(countLvl16, kL2021Loads))
    unload("ForkUnloadFuncL193", pallet5, P(levl19Object), {R(dropStand193), R(pickStand19)}, {R(lifterStandL19)},
           true, UI::ControlDriving);
  else
    unload("ForkUnloadFuncL193", pallet5, P(levl19Object), {R(dropStand192), R(pickStand192), R(dropStand193)},
           {R(pickStand193)}, true, UI::ControlDriving);
}

#undef R
#undef P

}  // namespace yw
