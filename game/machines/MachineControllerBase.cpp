/*
 * Turns operator input into joint, track and lever motion, once per physics step. Hot keys start
 * routines on the rig first; then keys, sticks and on-screen buttons write inputEvents in that
 * order, which sets their precedence, and applyInput() spends the record on the excavator and
 * clears it. Button presses arrive between steps, so press() collects them in buttons_ until
 * takeButtons() merges them. Everything depends on onCreate() having finished: until ready_ is
 * set, the step does nothing.
 */
#include "game/machines/MachineControllerBase.h"

#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/image.h"
#include "game/menus/Settings.h"

namespace yw {

namespace {

struct HotKey {
  const char* key;
  bool cuttingEdges;
  bool reset;
  const char* tag;
  float startBucket;
  float finishBucket;
};

constexpr HotKey kHotKeys[] = {
    {"1", false, true, "Target1", 40, 40},  {"2", false, true, "Target2", 40, 40},
    {"3", true, true, "Target3", 40, 40},   {"4", false, true, "Target4", 50, 50},
    {"5", true, true, "Target5", 140, 40},  {"6", true, false, "Target6", 40, 140},
};

struct KeyPair {
  const char* first;
  const char* second;
  void (InputEvents::*write)(float);
};

constexpr KeyPair kKeyPairs[] = {
    {"h", "f", &InputEvents::swing},      {"t", "g", &InputEvents::arm},
    {"i", "k", &InputEvents::boom},       {"l", "j", &InputEvents::bucket},
    {"u", "o", &InputEvents::trackRight}, {"y", "r", &InputEvents::trackLeft},
};

}  // namespace

void MachineControllerBase::onCreate() {
  excavator = std::make_unique<Excavator>(&gameObject());
  excavator->setPartsMaterial(partsMaterial);
  Rigidbody* body = rigidBodyComponent ? rigidBodyComponent->getComponent<Rigidbody>() : nullptr;
  if (!body) {
    log::error(std::string(componentName_) + " on " + gameObject().name() +
               ": rigidBodyComponent has no rigid body; the machine does not respond");
    // ready_ stays false, so driveParams, still null here, is never dereferenced by a step.
    return;
  }
  if (!excavator->valid()) return;  // the rig has named what is missing
  driveParams = std::make_unique<DriveParams>(body->mass(), maxSpeed, creepSpeed, initialAccel, deltaAccel,
                                              maxAccel, deltaDirection);
  excavator->EnableRearCameras(enableRearCameras);
  excavator->setUseHook(useHook);
  ready_ = true;
}

void MachineControllerBase::onFixedStep() {
  if (!ready_) return;
  if (aimsHook_) excavator->OrientHook();
  hotKeys();
  excavator->returnCabControls(rightOperationLeverAngles, leftOperationLeverAngles, rightTravelLeverAngles,
                               leftTravelLeverAngles);
  keyboard();
  gamepad();
  // Must follow keyboard() and gamepad(): it fills only the channels they left at 0, which gives
  // them precedence over the buttons.
  takeButtons();
  if (inputEvents.isUpdated()) applyInput(Engine::current().fixedDeltaTime());
  excavator->deflectCabControls(rightOperationLeverAngles, leftOperationLeverAngles, rightTravelLeverAngles,
                                leftTravelLeverAngles);
}

void MachineControllerBase::press(void (InputEvents::*write)(float), float value) {
  // Presses add up until a step takes them, so two buttons on different channels both count, also
  // across frames without a step; on a repeated channel the last value stays.
  if (!buttonsFresh_) buttons_.clear();  // what was held before the last steps is let go
  buttonsFresh_ = true;
  (buttons_.*write)(value);
}

// The first step after a press takes the buttons; later steps of the same
// frame take them again, as a key held through the frame would act.
void MachineControllerBase::takeButtons() {
  const long long frame = Engine::current().frameCount();
  // With a press before frame 10 and two steps in it, the first step records frame 10, the second
  // matches it and merges again, and the steps of frame 11 return unless a new press came.
  if (buttonsFresh_) {
    buttonsFresh_ = false;
    buttonsFrame_ = frame;
  } else if (buttonsFrame_ != frame) {
    return;
  }
  inputEvents.fillFrom(buttons_);
}

void MachineControllerBase::hotKeys() {
  for (const HotKey& h : kHotKeys) {
    if (!input::getKey(h.key)) continue;
    excavator->EnableCuttingEdges(h.cuttingEdges);
    if (h.reset) startRoutine(excavator->Reset(0, 55, 45, 60));
    GameObject* target = GameObject::findWithTag(h.tag);
    startRoutine(excavator->MoveToTarget(target, *driveParams, h.startBucket, h.finishBucket));
  }
}

void MachineControllerBase::keyboard() {
  // The other operator pattern swaps what the arm and the boom keys move.
  const bool swapped = Settings::leverPattern() == Settings::LeverPattern::SwingBoomLeft;
  for (const KeyPair& k : kKeyPairs) {
    using Write = void (InputEvents::*)(float);
    Write write = k.write;
    // The casts pick the setter from the overloaded name. The else matters: without it an arm key
    // switched to the boom would be switched straight back.
    if (swapped && write == Write(&InputEvents::arm)) write = &InputEvents::boom;
    else if (swapped && write == Write(&InputEvents::boom)) write = &InputEvents::arm;
    // With both keys of a pair held, the first one wins.
    if (input::getKey(k.first)) (inputEvents.*write)(+1);
    else if (input::getKey(k.second)) (inputEvents.*write)(-1);
  }
}

void MachineControllerBase::gamepad() {
  const long long frame = Engine::current().frameCount();
  if (input::getButtonUp("joystick 1 button 1") && lastToggleFrame_ != frame) {
    lastToggleFrame_ = frame;
    travel = !travel;
    const Color on{0, 1, 0, 1}, off{0, 0, 0, 1};
    if (travelIndicator) travelIndicator->color = travel ? on : off;
    if (operationIndicator) operationIndicator->color = travel ? off : on;
  }
  if (!travel) {
    // Dig mode: the sticks are the levers, in the player's pattern.
    const bool swapped = Settings::leverPattern() == Settings::LeverPattern::SwingBoomLeft;
    const float lx = input::getAxis("JoystickLeftX"), ly = input::getAxis("JoystickLeftY");
    const float rx = input::getAxis("JoystickRightX"), ry = input::getAxis("JoystickRightY");
    // A centred stick must not write: its 0 would erase a key's value on that channel. A deflected
    // stick overwrites the key.
    if (lx != 0) inputEvents.swing(lx);
    if (ly != 0) swapped ? inputEvents.boom(-ly) : inputEvents.arm(-ly);
    if (ry != 0) swapped ? inputEvents.arm(-ry) : inputEvents.boom(-ry);
    if (rx != 0) inputEvents.bucket(rx);
    return;
  }
  const float left = input::getAxis("JoystickLeftY");
  if (left != 0) {
    inputEvents.trackLeft(-left);
    log::debug("else working");
  }
  const float right = input::getAxis("JoystickRightY");
  if (right != 0) inputEvents.trackRight(-right);
}

void MachineControllerBase::applyInput(float dt) {
  // Degrees per step at full input: with dt 0.02, k is 0.6, so swing and arm turn 0.6, the boom
  // 0.36 and the bucket 0.9. Half a stick deflection halves them.
  const float k = 30 * dt;
  if (inputEvents.swing() != 0) {
    excavator->setSwingAngle(excavator->swingAngle() + k * inputEvents.swing());
    leftOperationLeverAngles.leftRight = 5 * inputEvents.swing();
  }
  if (inputEvents.arm() != 0) {
    excavator->setArmAngle(excavator->armAngle() + k * inputEvents.arm());
    leftOperationLeverAngles.upDown = 5 * inputEvents.arm();
  }
  if (inputEvents.boom() != 0) {
    // Positive boom input reduces the boom angle, unlike the other joints.
    excavator->setBoomAngle(excavator->boomAngle() - 0.6f * k * inputEvents.boom());
    rightOperationLeverAngles.upDown = 5 * inputEvents.boom();
  }
  if (inputEvents.bucket() != 0) {
    excavator->setBucketAngle(excavator->bucketAngle() + 1.5f * k * inputEvents.bucket());
    rightOperationLeverAngles.leftRight = 5 * inputEvents.bucket();
  }
  if (inputEvents.trackRight() != 0 || inputEvents.trackLeft() != 0) {
    // Only the track difference turns the machine: left 1 and right -1 give 0.72 degrees at dt
    // 0.02, while equal inputs give a turn of 0.
    excavator->Move(0.6f * k * (inputEvents.trackLeft() - inputEvents.trackRight()), excavator->accel, *driveParams);
    rightTravelLeverAngles.upDown = 5 * inputEvents.trackRight();
    leftTravelLeverAngles.upDown = 5 * inputEvents.trackLeft();
  }
  // Without this the same input would act again in the next step.
  inputEvents.clear();
}

}  // namespace yw
