/*
 * Runs one level of the construction site, from the stored level number to the end panel. onStart
 * reads the number, and runLevel turns it into camera values, a timer and an ordered list of steps
 * on the machines; levels 24 to 26 have functions of their own. During play, calls from outside
 * swap machines, work levers or tip the load. MissionComplete or MissionFail ends the level, and
 * the panel buttons load a scene. What must outlive that load sits in the stored keys, so they are
 * written before the reload; time scale and audio volume are global too and need resetting.
 */
#include "game/missions/YardworksGamePlay.h"

#include <iterator>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "game/core/ProgressKeys.h"
#include "game/core/ProgressRules.h"
#include "game/core/SceneIds.h"
#include "game/core/SceneRefs.h"
#include "game/machines/BulldozerControl.h"
#include "game/machines/ForkController.h"
#include "game/menus/InGameUIManager.h"
#include "game/menus/LevelTimer.h"
#include "game/missions/MachineState.h"
#include "game/startup/FirebaseHandler.h"
#include "packages/vehicles/chase_camera.h"
#include "packages/vehicles/vehicle_controller.h"
#include "packages/vehicles/vehicle_scene_manager.h"

namespace yw {

namespace {

constexpr const char* kName = "YardworksGamePlay";
// Relative to the duplicate's parent, not to the world. SetControlLevel14 applies it in level 17
// only.
constexpr Vec3 kDuplicateOnTruckLevel17{0.01f, 1.13f, -9.76f};

using Self = YardworksGamePlay;

// The level set-up as data: per level the chase camera, the timer and the
// steps in order. Each step is a word applied to one machine or object.
enum class Op {
  // Has to stay the first value. It is zero, so the steps a row does not list are filled with End
  // and runLevel stops at the first of them.
  End,        // the rest of a row
  Level,      // show the level object
  Show,
  Hide,
  ToMarker,   // local position and Euler angles := the level's start marker's world ones
  DriveOn,    // enable the vehicle controller
  DriveOff,
  // A kinematic body ignores forces and gravity, which keeps a parked or carried machine from
  // moving by itself.
  KinematicOn,
  KinematicOff,
  Frozen,     // all constraints
  Free,       // none
  RailsOn,
  RailsOff,
  Lid70,
  Lid100,
  ListenOff,
  ListenOn,
  OntoTruck,  // parented to the flatbed, keeping the world pose
  Unparent,
  MainCameraOff,
  MainCameraOn,
};

// None goes with ops that need no target, such as RailsOn or Lid70. A new value needs a case in
// both fieldOf and nameOf.
enum class Obj { None, Tractor, Trolly, Sacks, TrollySacks, Truck, Fork, WheelCols, Duplicate, ForkCam, ForkUI,
                 GravelSacks, GravelSacks16, SackOne, SackTwo, Stopper };

struct Step {
  Op op;
  Obj obj = Obj::None;
};

// Level 6 uses all 20 steps and so has no End; the loop in runLevel then stops at the end of the
// array. A row with 21 steps would not compile, so raise this first.
constexpr int kMaxSteps = 20;

struct LevelRow {
  // Chase camera values, then the timer in seconds. Level 0 starts with 9, 3, 11, 420: distance 9,
  // height 3, pitch 11 and 420 s, which is 7 minutes. Rows that start in the truck use 23, 6, 11
  // and rows that start in the forklift use 8, 5, 2.
  float distance, height, pitch;
  int timer;
  Step steps[kMaxSteps];
};

// Gives a pointer to a member, not to an object, so the constant table can name scene objects
// before an instance exists. runLevel applies it to itself and so reads the field's current value.
GameObject* Self::*fieldOf(Obj o) {
  switch (o) {
    case Obj::Tractor: return &Self::Tractor;
    case Obj::Trolly: return &Self::Trolly;
    case Obj::Sacks: return &Self::Sacks;
    case Obj::TrollySacks: return &Self::Trolly_Sacks;
    case Obj::Truck: return &Self::flatTruck;
    case Obj::Fork: return &Self::forkLifter;
    case Obj::WheelCols: return &Self::forkLifterWheelCols;
    case Obj::Duplicate: return &Self::forkLiftDuplicate;
    case Obj::ForkUI: return &Self::forkLifterUI;
    case Obj::GravelSacks: return &Self::gravelSacks;
    case Obj::GravelSacks16: return &Self::gravelSacks16;
    case Obj::SackOne: return &Self::sackOne;
    case Obj::SackTwo: return &Self::sackTwo;
    case Obj::Stopper: return &Self::stopperTrucklvl14;
    case Obj::ForkCam: return &Self::forkCam;
    case Obj::None: break;
  }
  // For None. Applying a null member pointer is undefined, so the caller has to test the result
  // first.
  return nullptr;
}

// The field names as they appear in log lines; keep them in step with fieldOf so that a message
// points at the right empty field.
const char* nameOf(Obj o) {
  switch (o) {
    case Obj::Tractor: return "Tractor";
    case Obj::Trolly: return "Trolly";
    case Obj::Sacks: return "Sacks";
    case Obj::TrollySacks: return "Trolly_Sacks";
    case Obj::Truck: return "flatTruck";
    case Obj::Fork: return "forkLifter";
    case Obj::WheelCols: return "forkLifterWheelCols";
    case Obj::Duplicate: return "forkLiftDuplicate";
    case Obj::ForkCam: return "forkCam";
    case Obj::ForkUI: return "forkLifterUI";
    case Obj::GravelSacks: return "gravelSacks";
    case Obj::GravelSacks16: return "gravelSacks16";
    case Obj::SackOne: return "sackOne";
    case Obj::SackTwo: return "sackTwo";
    case Obj::Stopper: return "stopperTrucklvl14";
    case Obj::None: break;
  }
  return "";
}

using O = Op;
using B = Obj;

// Levels 0 to 22; 23 has no set-up; 24 to 26 are code (level24..level26).
const LevelRow kRows[] = {
    // 0: the tractor without its trailer.
    {9, 3, 11, 420,
     {{O::Level}, {O::Show, B::Tractor}, {O::Hide, B::Trolly}, {O::ToMarker, B::Tractor}, {O::Hide, B::Fork}}},
    // 1: the tractor with the loaded trailer.
    {13, 5, 11, 420,
     {{O::Level}, {O::Show, B::Tractor}, {O::Show, B::Trolly}, {O::Show, B::Sacks}, {O::ToMarker, B::Tractor},
      {O::Hide, B::Fork}}},
    // 2: the trailer with the other load.
    {13, 5, 11, 420,
     {{O::Level}, {O::Show, B::Tractor}, {O::Show, B::Trolly}, {O::Hide, B::Sacks}, {O::Show, B::TrollySacks},
      {O::ToMarker, B::Tractor}, {O::Hide, B::Fork}}},
    // 3
    {23, 6, 11, 420,
     {{O::Level}, {O::Show, B::Truck}, {O::ToMarker, B::Truck}, {O::Hide, B::Fork}, {O::DriveOn, B::Truck},
      {O::RailsOff}, {O::Lid100}}},
    // 4
    {8, 5, 2, 240,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Show, B::Truck}, {O::ToMarker, B::Fork}, {O::DriveOff, B::Truck},
      {O::Frozen, B::Truck}, {O::RailsOn}, {O::Lid70}, {O::ListenOff}, {O::Hide, B::Fork}, {O::DriveOn, B::Fork},
      {O::Show, B::Fork}, {O::ListenOn}}},
    // 5
    {23, 6, 11, 420,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::ToMarker, B::Fork}, {O::Hide, B::Fork}, {O::OntoTruck, B::Fork},
      {O::DriveOn, B::Truck}, {O::KinematicOn, B::Fork}, {O::DriveOff, B::Fork}, {O::Hide, B::WheelCols},
      {O::Show, B::Duplicate}, {O::RailsOff}, {O::Hide, B::Truck}, {O::Lid100}, {O::ListenOn}, {O::Show, B::Truck}}},
    // 6
    {8, 5, 2, 480,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid70}, {O::Show, B::Truck}, {O::ToMarker, B::Fork},
      {O::MainCameraOff}, {O::Unparent, B::Fork}, {O::Show, B::Fork}, {O::Show, B::ForkCam}, {O::Hide, B::Fork},
      {O::DriveOn, B::Fork}, {O::DriveOff, B::Truck}, {O::Frozen, B::Truck}, {O::KinematicOff, B::Fork},
      {O::Frozen, B::Fork}, {O::ListenOn}, {O::DriveOn, B::Fork}, {O::DriveOff, B::Truck}, {O::MainCameraOn},
      {O::Show, B::Fork}}},
    // 7
    {8, 5, 2, 300,
     {{O::Level}, {O::DriveOff, B::Truck}, {O::KinematicOn, B::Truck}, {O::Frozen, B::Truck}, {O::Show, B::Truck},
      {O::ToMarker, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork}, {O::DriveOn, B::Fork}, {O::Show, B::Fork},
      {O::ListenOn}}},
    // 8
    {23, 6, 11, 300,
     {{O::Level}, {O::Hide, B::WheelCols}, {O::ToMarker, B::Truck}, {O::Lid100}, {O::ToMarker, B::Fork},
      {O::DriveOff, B::Fork}, {O::KinematicOn, B::Fork}, {O::DriveOn, B::Truck}, {O::KinematicOff, B::Truck},
      {O::Show, B::Truck}, {O::RailsOff}, {O::Hide, B::Fork}, {O::Show, B::Duplicate}, {O::OntoTruck, B::Fork},
      {O::OntoTruck, B::SackOne}, {O::OntoTruck, B::SackTwo}}},
    // 9
    {8, 5, 2, 300,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid100}, {O::ToMarker, B::Fork}, {O::Frozen, B::Truck},
      {O::KinematicOff, B::Fork}, {O::DriveOff, B::Truck}, {O::RailsOff}, {O::Show, B::Truck},
      {O::Show, B::ForkCam}, {O::RailsOn}, {O::Lid70}, {O::ListenOff}, {O::Hide, B::Fork}, {O::DriveOn, B::Fork},
      {O::Show, B::Fork}, {O::ListenOn}}},
    // 10
    {8, 5, 2, 300,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Frozen, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork},
      {O::KinematicOff, B::Fork}, {O::DriveOff, B::Truck}, {O::RailsOn}, {O::Show, B::Truck}, {O::Show, B::ForkCam},
      {O::ListenOff}, {O::Hide, B::Fork}, {O::DriveOn, B::Fork}, {O::Show, B::Fork}, {O::ListenOn}}},
    // 11
    {23, 6, 11, 300,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid100}, {O::ToMarker, B::Fork}, {O::DriveOn, B::Truck},
      {O::RailsOff}, {O::Show, B::Truck}}},
    // 12
    {8, 5, 2, 300,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid100}, {O::ToMarker, B::Fork}, {O::KinematicOff, B::Fork},
      {O::DriveOff, B::Truck}, {O::KinematicOn, B::Truck}, {O::RailsOff}, {O::Show, B::Truck},
      {O::Show, B::ForkCam}, {O::ListenOff}, {O::Hide, B::Fork}, {O::DriveOn, B::Fork}, {O::Show, B::Fork},
      {O::ListenOn}}},
    // 13
    {23, 6, 11, 300,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid100}, {O::ToMarker, B::Fork}, {O::DriveOff, B::Fork},
      {O::KinematicOn, B::Fork}, {O::DriveOn, B::Truck}, {O::KinematicOff, B::Truck}, {O::RailsOff},
      {O::Show, B::Truck}, {O::Hide, B::Fork}, {O::Show, B::Duplicate}, {O::Hide, B::ForkCam},
      {O::OntoTruck, B::Fork}, {O::Hide, B::WheelCols}, {O::OntoTruck, B::GravelSacks}}},
    // 14
    {8, 5, 2, 500,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Frozen, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork},
      {O::KinematicOff, B::Fork}, {O::Frozen, B::Fork}, {O::DriveOff, B::Truck}, {O::KinematicOn, B::Truck},
      {O::RailsOn}, {O::Show, B::Truck}, {O::Show, B::ForkUI}, {O::Show, B::ForkCam}, {O::OntoTruck, B::GravelSacks},
      {O::DriveOn, B::Fork}, {O::Show, B::Fork}}},
    // 15
    {8, 5, 2, 500,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork}, {O::KinematicOff, B::Fork},
      {O::Frozen, B::Fork}, {O::DriveOff, B::Truck}, {O::KinematicOn, B::Truck}, {O::Hide, B::Truck},
      {O::Show, B::Truck}, {O::RailsOn}, {O::Show, B::Fork}, {O::Show, B::ForkCam}, {O::OntoTruck, B::GravelSacks},
      {O::ListenOff}, {O::DriveOn, B::Fork}, {O::Show, B::Fork}, {O::ListenOn}}},
    // 16
    {8, 5, 2, 500,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork}, {O::DriveOff, B::Truck},
      {O::KinematicOn, B::Truck}, {O::Frozen, B::Truck}, {O::DriveOn, B::Fork}, {O::KinematicOff, B::Fork},
      {O::Frozen, B::Fork}, {O::Show, B::Truck}, {O::RailsOn}, {O::Hide, B::Stopper}, {O::Show, B::Fork}}},
    // 17
    {8, 5, 2, 500,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork}, {O::Frozen, B::Truck},
      {O::DriveOff, B::Truck}, {O::KinematicOn, B::Truck}, {O::Show, B::Truck}, {O::DriveOn, B::Fork},
      {O::KinematicOff, B::Fork}, {O::Frozen, B::Fork}, {O::RailsOn}, {O::Show, B::Fork}}},
    // 18
    {23, 6, 11, 500,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork}, {O::DriveOn, B::Truck},
      {O::KinematicOff, B::Truck}, {O::DriveOff, B::Fork}, {O::KinematicOn, B::Fork}, {O::Frozen, B::Fork},
      {O::Show, B::Truck}, {O::RailsOff}, {O::Hide, B::Fork}, {O::Show, B::Duplicate}, {O::ListenOn},
      {O::OntoTruck, B::Duplicate}, {O::Hide, B::WheelCols}, {O::OntoTruck, B::GravelSacks16}}},
    // 19
    {8, 5, 2, 500,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork}, {O::KinematicOff, B::Fork},
      {O::Frozen, B::Fork}, {O::DriveOff, B::Truck}, {O::KinematicOn, B::Truck}, {O::RailsOn}, {O::Show, B::Truck},
      {O::Show, B::ForkUI}, {O::Show, B::ForkCam}, {O::DriveOn, B::Fork}, {O::Show, B::Fork}}},
    // 20
    {8, 5, 2, 500,
     {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork}, {O::Frozen, B::Truck},
      {O::DriveOff, B::Truck}, {O::KinematicOn, B::Truck}, {O::DriveOn, B::Fork}, {O::KinematicOff, B::Fork},
      {O::Frozen, B::Fork}, {O::Show, B::Truck}, {O::RailsOn}, {O::Show, B::Fork}}},
};

// Levels 21 and 22 share one set-up.
const LevelRow kRow21And22 = {
    8, 5, 2, 500,
    {{O::Level}, {O::ToMarker, B::Truck}, {O::Lid70}, {O::ToMarker, B::Fork}, {O::Frozen, B::Truck},
     {O::KinematicOff, B::Fork}, {O::Frozen, B::Fork}, {O::DriveOff, B::Truck}, {O::KinematicOn, B::Truck},
     {O::RailsOn}, {O::Show, B::Truck}, {O::Show, B::ForkUI}, {O::Hide, B::ForkCam}, {O::DriveOn, B::Fork},
     {O::Show, B::Fork}, {O::ListenOn}}};

// Finds the table row for a level, or null when there is none. The table ends at level 20, so 21
// and 22 are mapped by hand, while 23 and negative numbers give null. A row added to the table for
// 21 would win over the shared one, because the table is asked first.
const LevelRow* rowOf(int level) {
  constexpr int kTableRows = int(std::size(kRows));
  if (level >= 0 && level < kTableRows) return &kRows[level];
  if (level == 21 || level == 22) return &kRow21And22;
  return nullptr;
}

// Joins its arguments in the order given. Callers pass the verb first: "placing " and "forkLifter"
// become "placing forkLifter".
std::string withField(const char* field, const char* what) { return std::string(field) + what; }

// Zero-based, and read from the settings at each call, so two calls can differ if the key is
// written in between.
int currentLevel() { return prefs().getInt(ProgressKeys::CurrentLevel); }

// Starts the level over from the stored keys, so a caller that wants another level must write them
// before calling this.
void reloadActiveScene() {
  Engine& e = Engine::current();
  e.loadScene(e.activeScene().name());
}

}  // namespace

// Set in onStart and cleared in onDestroy; outside that span it is null, so users have to test it.
YardworksGamePlay* YardworksGamePlay::gm_Instance = nullptr;

// invoke finds the method by this string. It must match the one used in MissionComplete, or the
// end panel would not come up.
YardworksGamePlay::YardworksGamePlay() { registerMethod("MissionCompleteWait", &YardworksGamePlay::MissionCompleteWait); }

// ---- start-up

void YardworksGamePlay::onStart() {
  // Both pointers are set before the level set-up runs, so code that the set-up wakes can already
  // reach this object.
  gm_Instance = this;
  MissionHost::Construction::current = this;
  // While this exists, gas releases a frozen machine. That is why a row may freeze the forklift
  // and still turn its driving on, as level 14 does.
  frozenTrucks_.emplace();
  // The time scale outlives a scene load. MissionFail and MissionCompleteWait leave it at 0, and
  // Restart and Next rely on this line to get time running again.
  time::setTimeScale(1);

  // Hidden before runLevel, because several rows show forkCam or the duplicate again; done
  // afterwards, this would undo them.
  show(forkCam, false, "forkCam");
  show(forkLiftDuplicate, false, "forkLiftDuplicate");
  show(levelTimeTxt, false, "levelTimeTxt");
  show(pauseBtn, false, "pauseBtn");
  isCompleted = false;

  const int level = currentLevel();
  // Players count from 1: a stored level 0 is shown as "1".
  setText(currentLevelTxtComplete, std::to_string(level + 1), "currentLevelTxtComplete");
  setText(currentLevelTxtFail, std::to_string(level + 1), "currentLevelTxtFail");

  // Clears the site so that only the object chosen by runLevel is left showing. Empty slots are
  // passed over without a log line, since just the current level's slot matters.
  for (size_t i = 0; i < levels.size(); ++i)
    if (levels[i]) levels[i]->setActive(false);

  runLevel(level);
}

// The two run-once guards are offered read-only. Changing countToChange alters which machine the
// next SwitchControl brings up, and truckPlaced opens or closes UnloadButton.
void YardworksGamePlay::explore(FieldSink& f) {
  f.readOnly("completing", isCompleted);
  f.readOnly("unloading", justForUnload);
  f.field("currentLevelTime", currentLevelTime);
  f.field("setConstraints", setConstraints);
  f.field("truckPlaced", truckPlaced);
  f.field("countToChange", countToChange);
}

// Each pointer is cleared only if it still points here. If a newer instance has already started,
// its registration stays.
void YardworksGamePlay::onDestroy() {
  if (gm_Instance == this) gm_Instance = nullptr;
  if (MissionHost::Construction::current == this) MissionHost::Construction::current = nullptr;
  frozenTrucks_.reset();
}

// Sets up one level. Levels 24 to 26 branch off first and so get neither camera values nor a timer
// from here. For the others the steps run strictly in the order listed, and some depend on it: an
// object is placed on its marker before it is parented to the truck.
void YardworksGamePlay::runLevel(int level) {
  if (level == 24) return level24();
  if (level == 25) return level25();
  if (level == 26) return level26();
  const LevelRow* row = rowOf(level);
  if (!row) {
    // No set-up: the empty site. Its pause button is the way home.
    show(pauseBtn, true, "pauseBtn");
    return;
  }

  camera(row->distance, row->height, row->pitch);
  timer(row->timer);
  for (const Step& s : row->steps) {
    // Ends a row shorter than the array; the unused places hold End.
    if (s.op == Op::End) break;
    // Null for ops without a target. The object then stays null too, which is harmless because
    // those ops do not use it.
    GameObject* Self::*field = fieldOf(s.obj);
    GameObject* obj = field ? this->*field : nullptr;
    const char* name = nameOf(s.obj);
    switch (s.op) {
      // Not reached, as the loop has already stopped; it lets the switch name each Op value.
      case Op::End: break;
      case Op::Level: showLevelObject(level); break;
      case Op::Show: show(obj, true, name); break;
      case Op::Hide: show(obj, false, name); break;
      // The forklift has a marker list of its own. Other objects, the tractor included, use the
      // truck's list at the same level index.
      case Op::ToMarker:
        if (s.obj == Obj::Fork)
          toMarker(obj, levelPositionsLifter, level, name, "levelPositionsLifter");
        else
          toMarker(obj, levelPositionsTruck, level, name, "levelPositionsTruck");
        break;
      case Op::DriveOn: drive(obj, true, name); break;
      case Op::DriveOff: drive(obj, false, name); break;
      case Op::KinematicOn: kinematic(obj, true, name); break;
      case Op::KinematicOff: kinematic(obj, false, name); break;
      case Op::Frozen: frozen(obj, true, name); break;
      case Op::Free: frozen(obj, false, name); break;
      case Op::RailsOn: rails(true); break;
      case Op::RailsOff: rails(false); break;
      case Op::Lid70: lid(70); break;
      case Op::Lid100: lid(100); break;
      case Op::ListenOff: listen(false); break;
      case Op::ListenOn: listen(true); break;
      case Op::OntoTruck: ontoTruck(obj, name); break;
      // With true the machine keeps its world pose as it leaves its parent, so it does not jump.
      case Op::Unparent:
        if (refSet(obj, *this, kName, name, "unparenting it")) obj->transform().setParent(nullptr, true);
        break;
      case Op::MainCameraOff: mainCamera(false); break;
      case Op::MainCameraOn: mainCamera(true); break;
    }
  }
}

// The position must be recorded before ChangeControl, which moves the forklift to forkLifterPos.
// In this order the forklift stays where the scene put it; the other way round it would go to
// whatever the field held before.
void YardworksGamePlay::level24() {
  if (refSet(forkLifter, *this, kName, "forkLifter", "recording forkLifterPos"))
    forkLifterPos = forkLifter->transform().position();
  ChangeControl();
}

// The excavator's loading stage. Fork lift and flatbed are cleared away before the dump truck and
// excavator appear, and the end panel is hidden in case an earlier stage left it up. Camera values
// and timer are not touched.
void YardworksGamePlay::level25() {
  show(missionComplete, false, "missionComplete");
  show(forkLifter, false, "forkLifter");
  show(forkLifterUI, false, "forkLifterUI");
  show(forkLiftObjects, false, "forkLiftObjects");
  show(flatTruck, false, "flatTruck");
  show(forkCam, false, "forkCam");
  listen(true);
  show(dumpTruck, true, "dumpTruck");
  show(excavator, true, "excavator");
  show(excavatorUI, true, "excavatorUI");
  show(excavatorObjects, true, "excavatorObjects");
  setText(liftControlText, "Excavator Controls", "liftControlText");
  setText(levelObjective, "Drop the sand in truck using excavator", "levelObjective");
  show(objectiveHolder, true, "objectiveHolder");
}

// The dump truck's driving stage. It hides the objects of both earlier stages, so it gives the
// same result whichever of them ran before, or none.
void YardworksGamePlay::level26() {
  show(missionComplete, false, "missionComplete");
  show(excavator, false, "excavator");
  show(excavatorUI, false, "excavatorUI");
  show(excavatorLevers, false, "excavatorLevers");
  show(excavatorObjects, false, "excavatorObjects");
  show(forkLifter, false, "forkLifter");
  show(forkLifterUI, false, "forkLifterUI");
  show(forkLiftObjects, false, "forkLiftObjects");
  show(flatTruck, false, "flatTruck");
  show(forkCam, false, "forkCam");
  listen(true);
  show(dumpTruck, true, "dumpTruck");
  // The three calls belong together: the controller must be on, and the body neither kinematic nor
  // constrained, for the truck to move under its own power.
  drive(dumpTruck, true, "dumpTruck");
  kinematic(dumpTruck, false, "dumpTruck");
  frozen(dumpTruck, false, "dumpTruck");
  show(dumpTruckLoad, true, "dumpTruckLoad");
  show(tutorialHolder, false, "tutorialHolder");
  if (dumpTruck) {
    // Without a "Colliders" child this part is passed over silently; with one, a missing body or
    // box is logged. An empty dumpTruck was already reported by the calls above.
    if (Transform* colliders = dumpTruck->transform().find("Colliders")) {
      // The name has to match exactly, suffix included.
      Transform* body = colliders->find("Car_Body(Clone)");
      auto* box = body ? body->gameObject().getComponent<BoxCollider>() : nullptr;
      if (box)
        box->setIsTrigger(false);
      else
        log::error(std::string(kName) + " on " + gameObject().name() +
                   ": dumpTruck/Colliders has no Car_Body(Clone) with a BoxCollider; making it solid skipped");
    }
  }
  setText(levelObjective, "Drop sand at destination", "levelObjective");
  show(objectiveHolder, true, "objectiveHolder");
  show(dumpTruckUI, true, "dumpTruckUI");
  show(dumpTruckObjects, true, "dumpTruckObjects");
}

// ---- the words of the set-up

void YardworksGamePlay::show(GameObject* obj, bool on, const char* field) { showRef(obj, on, *this, kName, field); }

// Only these three values change; the camera's target and its other settings stay as they are.
void YardworksGamePlay::camera(float distance, float height, float pitch) {
  if (!refSet(cam_Main, *this, kName, "cam_Main", "setting the chase camera")) return;
  cam_Main->distance = distance;
  cam_Main->height = height;
  cam_Main->pitchAngle = pitch;
}

void YardworksGamePlay::timer(int seconds) {
  if (refSet(levelTimeInstance, *this, kName, "levelTimeInstance", "starting the level timer"))
    levelTimeInstance->SetLevelTime(seconds);
}

// Needs a level of 0 or more, as only the upper end is checked; runLevel ensures this by calling
// it only for levels that have a row. With ten objects in the list, level 12 is logged and
// skipped.
void YardworksGamePlay::showLevelObject(int level) {
  GameObject* obj = level < int(levels.size()) ? levels[size_t(level)] : nullptr;
  const std::string field = "levels[" + std::to_string(level) + "]";
  if (refSet(obj, *this, kName, field, "showing the level object")) obj->setActive(true);
}

// Places a machine on its start marker. The index is checked at both ends, and nothing moves
// unless both object and marker are there, so a machine is not left half placed.
void YardworksGamePlay::toMarker(GameObject* obj, const std::vector<Transform*>& markers, int level,
                                 const char* field, const char* markersField) {
  const std::string step = withField("placing ", field);
  Transform* marker = level >= 0 && level < int(markers.size()) ? markers[size_t(level)] : nullptr;
  if (!refSet(obj, *this, kName, field, step) ||
      !refSet(marker, *this, kName, std::string(markersField) + "[" + std::to_string(level) + "]", step))
    return;
  // World values are written as local ones. They agree only while the object has no parent, or one
  // at the origin without rotation or scale, so place an object before hanging it under the truck.
  obj->transform().setLocalPosition(marker->position());
  obj->transform().setLocalEulerAngles(marker->eulerAngles());
}

void YardworksGamePlay::drive(GameObject* obj, bool on, const char* field) { setDriven(obj, on, *this, kName, field); }

void YardworksGamePlay::kinematic(GameObject* obj, bool on, const char* field) {
  setKinematic(obj, on, *this, kName, field);
}

void YardworksGamePlay::frozen(GameObject* obj, bool on, const char* field) { setFrozen(obj, on, *this, kName, field); }

void YardworksGamePlay::rails(bool on) {
  show(flatTruckRailingLeft, on, "flatTruckRailingLeft");
  show(flatTruckRailingRight, on, "flatTruckRailingRight");
}

// Sets the angle outright instead of adding to it, so calling it twice with 70 still gives 70. The
// other two axes go back to zero.
void YardworksGamePlay::lid(float x) {
  if (refSet(flatTruckBackLid, *this, kName, "flatTruckBackLid", "turning the tail gate"))
    flatTruckBackLid->setLocalEulerAngles({x, 0, 0});
}

// Rows that stop listening while the forklift is switched on start again as their last step;
// leaving out the second half would keep it stopped.
void YardworksGamePlay::listen(bool on) {
  if (!refSet(cameraObj, *this, kName, "cameraObj", on ? "listening again" : "stopping listening")) return;
  if (on)
    cameraObj->listenAgain();
  else
    cameraObj->stopListening();
}

// Carried objects become children of the flatbed and travel with it. The world pose is kept, so
// the load must already be in its place; parenting does not move it onto the bed.
void YardworksGamePlay::ontoTruck(GameObject* obj, const char* field) {
  const std::string step = withField("loading ", field) + " onto the truck";
  if (refSet(obj, *this, kName, field, step) && refSet(flatTruck, *this, kName, "flatTruck", step))
    obj->transform().setParent(&flatTruck->transform(), true);
}

// Switches the whole camera object, so other components on it stop and start as well.
void YardworksGamePlay::mainCamera(bool on) {
  if (refSet(cam_Main, *this, kName, "cam_Main", on ? "showing the main camera" : "hiding the main camera"))
    cam_Main->gameObject().setActive(on);
}

void YardworksGamePlay::setText(Text* text, const std::string& value, const char* field) {
  if (refSet(text, *this, kName, field, "writing it")) text->text = value;
}

void YardworksGamePlay::clickSound() {
  if (refSet(soundSource, *this, kName, "soundSource", "the click sound")) soundSource->ClickSound();
}

// Copies position and rotation in world space, so the two may have different parents. Returns
// false, with nothing moved, if either one is empty.
bool YardworksGamePlay::placeAt(GameObject* obj, const char* field, GameObject* from, const char* fromField) {
  const std::string step = withField("placing ", field);
  if (!refSet(obj, *this, kName, field, step) || !refSet(from, *this, kName, fromField, step)) return false;
  obj->transform().setPositionAndRotation(from->transform().position(), from->transform().rotation());
  return true;
}

// ---- machines

void YardworksGamePlay::ChangeControl() {
  show(excavator, false, "excavator");
  show(excavatorUI, false, "excavatorUI");
  show(excavatorLevers, false, "excavatorLevers");
  show(flatTruck, false, "flatTruck");
  show(excavatorObjects, false, "excavatorObjects");
  // Uses the position saved by level24; rotation is left alone. The forklift is still moved before
  // it is shown, so it appears in the right place.
  if (refSet(forkLifter, *this, kName, "forkLifter", "placing forkLifter"))
    forkLifter->transform().setPosition(forkLifterPos);
  show(forkLifter, true, "forkLifter");
  show(forkLiftObjects, true, "forkLiftObjects");
  show(flatTruck, true, "flatTruck");
  listen(true);
}

// Goes round the three machines, one per call, each new one taking the pose of the one before.
// From 0 the first call brings the excavator, the second the forklift, the third the flat truck,
// and the counter is back at 0. The first test reads the count before the increment, the other two
// read it after.
void YardworksGamePlay::SwitchControl() {
  const int was = countToChange++;
  if (was == 0) {
    show(forkLifter, false, "forkLifter");
    show(forkLifterUI, false, "forkLifterUI");
    show(forkLiftObjects, false, "forkLiftObjects");
    show(flatTruck, false, "flatTruck");
    // The truck is hidden by now, but a hidden object keeps its transform, so its pose can still
    // be copied.
    placeAt(excavator, "excavator", flatTruck, "flatTruck");
    listen(true);
    show(excavator, true, "excavator");
    show(excavatorUI, true, "excavatorUI");
  }
  // Reached on the second call, when the counter goes from 1 to 2.
  if (countToChange == 2) {
    show(excavator, false, "excavator");
    show(excavatorUI, false, "excavatorUI");
    show(flatTruck, false, "flatTruck");
    placeAt(forkLifter, "forkLifter", excavator, "excavator");
    show(forkLifter, true, "forkLifter");
    show(forkLifterUI, true, "forkLifterUI");
    show(forkLiftObjects, true, "forkLiftObjects");
    listen(true);
  }
  if (countToChange == 3) {
    show(excavator, false, "excavator");
    show(excavatorUI, false, "excavatorUI");
    show(forkLifter, false, "forkLifter");
    show(forkLifterUI, false, "forkLifterUI");
    show(forkLiftObjects, false, "forkLiftObjects");
    placeAt(flatTruck, "flatTruck", forkLifter, "forkLifter");
    show(flatTruck, true, "flatTruck");
    listen(true);
    // Closes the circle. Without it the next call would count to 4, match no branch and change
    // nothing.
    countToChange = 0;
  }
}

// Hands the controls from the forklift to the flat truck once the forklift is to ride along. The
// real forklift is switched off, hidden and hung under the truck while the duplicate stands in for
// it on the bed; then the truck is put back at its start and made drivable. The camera values are
// those of the truck-driving rows.
void YardworksGamePlay::SetControlLevel14() {
  camera(23, 6, 11);
  rails(false);
  lid(100);
  drive(forkLifter, false, "forkLifter");
  // Made kinematic before it is parented below, so that physics does not move it apart from the
  // truck.
  kinematic(forkLifter, true, "forkLifter");
  show(forkLifterWheelCols, false, "forkLifterWheelCols");
  show(forkCam, false, "forkCam");
  show(forkLifter, false, "forkLifter");
  setConstraints = false;
  show(forkLifterUI, false, "forkLifterUI");
  ontoTruck(forkLifter, "forkLifter");
  show(forkLiftDuplicate, true, "forkLiftDuplicate");
  show(stopperTrucklvl14, true, "stopperTrucklvl14");
  const int level = currentLevel();
  // The duplicate's position is adjusted in this level alone; elsewhere it appears where the scene
  // has it.
  if (level == 17 && refSet(forkLiftDuplicate, *this, kName, "forkLiftDuplicate", "placing it on the bed"))
    forkLiftDuplicate->transform().setLocalPosition(kDuplicateOnTruckLevel17);
  Transform* marker = level >= 0 && level < int(levelPositionsTruck.size()) ? levelPositionsTruck[size_t(level)]
                                                                           : nullptr;
  // One unit above the marker: a marker at (5, 0, 2) puts the truck at (5, 1, 2). Rotation is not
  // changed, unlike in toMarker.
  if (refSet(flatTruck, *this, kName, "flatTruck", "placing flatTruck") &&
      refSet(marker, *this, kName, "levelPositionsTruck[" + std::to_string(level) + "]", "placing flatTruck"))
    flatTruck->transform().setLocalPosition(marker->position() + Vec3(0, 1, 0));
  // Done after the move, so the truck is under physics again only once it stands in its new place.
  kinematic(flatTruck, false, "flatTruck");
  drive(flatTruck, true, "flatTruck");
}

void YardworksGamePlay::onUpdate() {
  if (arrow) {
    // The tag index answers without a scene scan.
    if (GameObject* place = GameObject::findWithTag("TruckPlace"))
      arrow->lookAt(place->transform().position(), math::up());
  }
}

// ---- mission end

void YardworksGamePlay::MissionComplete() {
  // Several contacts can report the same success. Without this guard the progress would be counted
  // again and a second panel scheduled.
  if (isCompleted) return;
  isCompleted = true;
  show(levelTimeTxt, false, "levelTimeTxt");
  // Progress is stored at once, not with the panel, so it is kept even if the scene is left during
  // the delay.
  ProgressRules::constructionMissionCompleted();
  invoke("MissionCompleteWait", kCompletionDelay);
}

// Called by name after the delay. Time and sound stop for as long as the panel is up; Next
// restores the volume itself and leaves time to the new scene's onStart.
void YardworksGamePlay::MissionCompleteWait() {
  time::setTimeScale(0);
  AudioListener::setVolume(0);
  show(missionComplete, true, "missionComplete");
  // Read again here, after constructionMissionCompleted has run, so the text carries the level
  // stored at this moment. A missing handler costs only the event, as the panel is already
  // showing.
  const std::string text = "success :" + std::to_string(currentLevel());
  if (FirebaseHandler::instance)
    FirebaseHandler::instance->logLevelStarted(text);
  else
    log::warning(std::string(kName) + " on " + gameObject().name() +
                 ": FirebaseHandler.instance is not set; the completion event \"" + text + "\" is not sent");
}

// Stops time at once, with no delay as on success. A second call leaves the same state.
void YardworksGamePlay::MissionFail() {
  show(missionFail, true, "missionFail");
  show(levelTimeTxt, false, "levelTimeTxt");
  // Tested directly because levels can do without this camera; an empty field is not logged here.
  if (forkCam && forkCam->activeInHierarchy()) forkCam->setActive(false);
  time::setTimeScale(0);
}

// ---- panel buttons

void YardworksGamePlay::SetCamback() {
  if (refSet(cameraObj, *this, kName, "cameraObj", "the driving view")) cameraObj->drivingView();
}

void YardworksGamePlay::Reset() {
  clickSound();
  // Needed before leaving: the panels stop time, and the menu would otherwise start with it at 0.
  time::setTimeScale(1);
  Engine::current().loadScene(SceneIds::Menu.index);
}

void YardworksGamePlay::Next() {
  namespace K = ProgressKeys;
  clickSound();
  // The volume is global and was set to 0 with the end panel, so the next level would start
  // silent.
  AudioListener::setVolume(1);
  isCompleted = false;
  // Runs before the keys are read below, so the GameMode test sees a mode it may have changed.
  const bool menuFirst = ProgressRules::switchModeAfterLastLevel();
  if (menuFirst) Engine::current().loadScene(SceneIds::Menu.name);
  // After the construction site is finished the excavator keys take over:
  // an automatic level 10 has no set-up, so it becomes manual level 10 in
  // that case too.
  if (prefs().getInt(K::GameMode) == 1 && prefs().getInt(K::ExcavatorLevel) >= 10) {
    // Both keys are written before the reload, because the new scene picks its level from them. A
    // stored 12 comes back to 10, and a stored 10 stays.
    prefs().setInt(K::ManualMode, 1);
    prefs().setInt(K::ExcavatorLevel, 10);
  }
  reloadActiveScene();
  // The UI manager is reached through its static pointer and may be absent; the load has been
  // requested by then, so only hiding the panel is lost.
  if (refSet(InGameUIManager::ins, *this, kName, "InGameUIManager.ins", "hiding completePanel"))
    showRef(InGameUIManager::ins->completePanel, false, *this, kName, "InGameUIManager.completePanel");
}

// Leaves the stored level alone, so the same level starts again. Time is still stopped at this
// point and is set running by the new onStart.
void YardworksGamePlay::Restart() {
  clickSound();
  reloadActiveScene();
  InGameUIManager* ui = InGameUIManager::ins;
  if (!refSet(ui, *this, kName, "InGameUIManager.ins", "hiding the panels")) return;
  showRef(ui->completePanel, false, *this, kName, "InGameUIManager.completePanel");
  showRef(ui->pausePanel, false, *this, kName, "InGameUIManager.pausePanel");
  showRef(ui->failPanel, false, *this, kName, "InGameUIManager.failPanel");
}

void YardworksGamePlay::ResetLevel() {
  // Must come before the reload, since the new onStart reads the level that this sets back.
  ProgressRules::replayLastLevel();
  clickSound();
  time::setTimeScale(1);
  reloadActiveScene();
}

// ---- dump truck

void YardworksGamePlay::UnloadButton() {
  // The click is heard even when the press is refused.
  clickSound();
  // Tipping needs the truck in its place, and a second press during the routine would start two
  // turns on the same parts.
  if (!truckPlaced || justForUnload) return;
  // Set before the routine starts and not cleared when it ends, so the load is tipped once.
  justForUnload = true;
  startRoutine(TruckUnloading(kUnloadTime));
}

// Tips the load over many frames. With T for kUnloadTime, which UnloadButton passes as time, the
// door is open after T, the body starts at T + 0.3 s and is up at 2T + 0.3 s, and the panel
// follows at 2T + 3.3 s. The door must open first, as the load leaves through it.
Routine YardworksGamePlay::TruckUnloading(float time) {
  Transform *door = nullptr, *body = nullptr;
  // Fills in door and body. If a part is missing the routine ends before anything has moved, and
  // the panel is not shown.
  if (!dumpTruckParts(dumpTruckLocal, *this, kName, "dumpTruckLocal", door, body)) co_return;
  EulerTurn opening(*door, kDoorOpening, time);
  EulerTurn tipping(*body, kBodyTipping, kUnloadTime);
  while (opening.step()) co_await endOfFrame();
  co_await seconds(0.3);
  while (tipping.step()) co_await endOfFrame();
  // The unloaded heap appears only when the body is fully up, then gets three seconds in view
  // before the panel.
  show(dumpTruckUnload, true, "dumpTruckUnload");
  co_await seconds(3);
  show(missionComplete, true, "missionComplete");
}

// ---- forwarded buttons

void YardworksGamePlay::LiftUp() {
  // Only a flag: the lift keeps its order to rise until LiftUpStop clears it, so the press and
  // release handlers must be wired as a pair.
  if (refSet(fork_Instance, *this, kName, "fork_Instance", "lifting")) fork_Instance->moveUp = true;
  // The order of the tests matters: soundSource has to be known before its mainListner is read.
  // The sound is extra, and the lift works without it.
  if (refSet(soundSource, *this, kName, "soundSource", "the lift sound") &&
      refSet(soundSource->mainListner, *this, kName, "soundSource.mainListner", "the lift sound"))
    soundSource->mainListner->playOneShot(soundSource->liftSound);
}

void YardworksGamePlay::LiftUpStop() {
  if (refSet(fork_Instance, *this, kName, "fork_Instance", "stopping the lift")) fork_Instance->moveUp = false;
}

void YardworksGamePlay::LiftDown() {
  if (refSet(soundSource, *this, kName, "soundSource", "the lift sound") &&
      refSet(soundSource->mainListner, *this, kName, "soundSource.mainListner", "the lift sound"))
    soundSource->mainListner->playOneShot(soundSource->liftSound);
  // Independent of moveUp; pressing down does not clear an upward order that is still held.
  if (refSet(fork_Instance, *this, kName, "fork_Instance", "lowering")) fork_Instance->moveDown = true;
}

void YardworksGamePlay::LiftDownStop() {
  if (refSet(fork_Instance, *this, kName, "fork_Instance", "stopping the lift")) fork_Instance->moveDown = false;
}

// Common path of the four bulldozer buttons: calls the given method once per call, so a held
// button moves the part a little each frame.
void YardworksGamePlay::bulldozerLever(void (BulldozerControl::*move)()) {
  if (bulldozer_Instance) {
    (bulldozer_Instance->*move)();
    // Arms the report again: if the reference is lost later, one new line is logged.
    bulldozerMissingReported_ = false;
  } else if (!bulldozerMissingReported_) {
    // Reported once, not on every frame of a hold.
    refSet(bulldozer_Instance, *this, kName, "bulldozer_Instance", "the bulldozer buttons");
    bulldozerMissingReported_ = true;
  }
}

// No stop handlers are needed for these, because no flag is left set; movement ends when the calls
// do.
void YardworksGamePlay::ArmUpBD() { bulldozerLever(&BulldozerControl::ArmUp); }
void YardworksGamePlay::ArmDownBD() { bulldozerLever(&BulldozerControl::ArmDown); }
void YardworksGamePlay::BucketUpBD() { bulldozerLever(&BulldozerControl::BucketUp); }
void YardworksGamePlay::BucketDownBD() { bulldozerLever(&BulldozerControl::BucketDown); }

}  // namespace yw
