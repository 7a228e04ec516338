/*
 * Plays a digging level by working the excavator's levers through a chain of phases, one phase per
 * step() call. Each load runs from Open to WaitPoured: dig at the pile, lift, swing to the truck,
 * empty the bucket. The chain then returns to Open until the planned loads are dumped. LeverRig
 * moves the joints and turns world points into joint angles, while the PickUP flags tell when sand
 * is taken or dropped. Phase changes go through next(), which resets what belongs to a single
 * phase.
 */
#include "autopilot/dig_pilot.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <cstdio>

#include "autopilot/plan_reader.h"
#include "autopilot/player_hands.h"
#include "engine/physics/box_collider.h"
#include "engine/scene/game_object.h"
#include "game/machines/Excavator.h"
#include "game/machines/PickUP.h"

namespace autopilot {

namespace {

// Indexed by int(phase_), so the entries must stay in the order of the Phase enum, with one for
// each value.
constexpr const char* kPhaseNames[] = {"finding the excavator", "lever tutorial", "opening the bucket",
                                       "raising the boom", "swinging to the pile", "reaching for the pile",
                                       "lowering into the pile", "curling the bucket", "lifting the load",
                                       "raising the load", "swinging to the truck", "reaching over the bed",
                                       "lowering into the bed", "raising the empty bucket",
                                       "waiting for the pour", "after the last dump", "done", "stuck"};
// World centre and top of a trigger's box (the object's own scale is 1 in the level files).
bool triggerBox(yw::GameObject& o, yw::Vec3& centre, float& top) {
  const auto* box = o.getComponent<yw::BoxCollider>();
  if (!box) return false;
  centre = o.transform().transformPoint(box->center());
  // Half the height is added in local space before the transform: a centre at y 1 with a height of
  // 2 gives a local top of 2. On false neither output has been written.
  top = o.transform().transformPoint(box->center() + yw::Vec3(0, box->size().y * 0.5f, 0)).y;
  return true;
}

}  // namespace

std::unique_ptr<PilotKind> DigPilot::fromPlan(const PlanReader& r) {
  r.onlyFields({"kind", "excavator", "loads", "tutorial", "safe_boom"});
  Plan p;
  p.excavator = r.text("excavator", p.excavator);
  // The cast drops a fraction, so 2.7 means 2 loads.
  p.loads = int(r.number("loads", float(p.loads), 1, 5));
  p.tutorial = r.flag("tutorial", p.tutorial);
  p.safeBoom = r.number("safe_boom", p.safeBoom, 5, yw::Excavator::boomMax);
  return std::make_unique<DigPilot>(std::move(p));
}

void DigPilot::next(const PilotStep& s, Phase p) {
  // The controls are released first so that a lever held by the old phase is not carried into the
  // new one. The limit state and fallback_ describe one phase's pushing and must start clean, and
  // phaseSince_ restarts the timeouts.
  s.hands.release();
  phase_ = p;
  phaseSince_ = s.simS;
  levers_.resetLimit();
  fallback_ = false;
}

void DigPilot::stuck(const PilotStep& s, std::string why) {
  // Stuck is final: step() keeps returning false, so the autopilot stays in its play phase until
  // an end panel or its time budget ends the run, and describe() then adds this reason.
  why_ = std::move(why);
  next(s, Phase::Stuck);
}

bool DigPilot::pileTarget() {
  for (yw::GameObject* o : yw::GameObject::findGameObjectsWithTag("Parcel")) {
    yw::Vec3 centre;
    float top = 0;
    if (!triggerBox(*o, centre, top)) continue;
    // Aims below the top of the trigger, so that the bucket goes into the pile: a top at 1.2 and a
    // depth of 0.4 would aim at 0.8. The first tagged object that has a box is used.
    pile_ = levers_.reach({centre.x, top - plan_.pileDepth, centre.z});
    return true;
  }
  return false;
}

bool DigPilot::truckTarget() {
  for (yw::GameObject* o : yw::GameObject::findGameObjectsWithTag("DropBox")) {
    yw::Vec3 centre;
    float top = 0;
    if (!triggerBox(*o, centre, top)) continue;
    // The swing and arm angles are what the later phases use from this; the height is found by
    // lowering until the drop registers.
    truck_ = levers_.reach(centre);
    return true;
  }
  return false;
}

bool DigPilot::loadShown() const {
  for (yw::GameObject* o : {pickUp_->pickedSand, pickUp_->pickedGravel})
    if (o && o->activeInHierarchy()) return true;
  return false;
}

bool DigPilot::step(const PilotStep& s) {
  // Checked before the phases below touch pickUp_ or the joints. Find has no excavator yet, and
  // Done and Stuck must keep their state.
  if (phase_ != Phase::Find && phase_ != Phase::Done && phase_ != Phase::Stuck && levers_.gone()) {
    stuck(s, "the excavator is gone");
    return false;
  }
  const double inPhase = s.simS - phaseSince_;
  switch (phase_) {
    case Phase::Find:
      if (!levers_.find(s)) return false;
      pickUp_ = levers_.pickUp();
      // Later phases use pickUp_ without a null test, so the chain must not get past Find without
      // it.
      if (!pickUp_) {
        stuck(s, "the excavator's bucket has no PickUP");
        return false;
      }
      next(s, plan_.tutorial ? Phase::Tutorial : Phase::Open);
      return false;

    case Phase::Tutorial: {
      // Each lever once, in the tutorial's order: boom, arm, bucket, swing; up or left first.
      using J = LeverRig::Joint;
      static constexpr std::pair<J, int> kOrder[8] = {{J::Boom, 1},   {J::Boom, -1},   {J::Arm, 1},    {J::Arm, -1},
                                                      {J::Bucket, 1}, {J::Bucket, -1}, {J::Swing, -1}, {J::Swing, 1}};
      if (tutorialStep_ >= 8) {
        next(s, Phase::Open);
        return false;
      }
      const auto [joint, direction] = kOrder[tutorialStep_];
      // A negative tutorialPressed_ means this lever is still to be pressed. Afterwards the lever
      // is held for kTutorialPressS and left alone for as long again: if that were 0.5, a press at
      // 10.0 is released from 10.5 and the next lever's turn comes from 11.0.
      if (tutorialPressed_ < 0) {
        if (levers_.buttonShown(s, joint, direction)) {
          levers_.push(s, joint, direction);
          tutorialPressed_ = s.simS;
        } else if (inPhase > 5) {
          stuck(s, std::string("the tutorial's button \"") + LeverRig::kButtons[joint][direction > 0 ? 1 : 0] +
                       "\" does not show");
        }
        return false;
      }
      if (s.simS - tutorialPressed_ < kTutorialPressS) return false;
      if (s.hands.holding()) {
        s.hands.release();
        return false;
      }
      if (s.simS - tutorialPressed_ < 2 * kTutorialPressS) return false;
      tutorialPressed_ = -1;
      ++tutorialStep_;
      // The phase stays the same, so next() does not run; resetting the time here gives each lever
      // its own 5 seconds for its button to show.
      phaseSince_ = s.simS;
      return false;
    }

    case Phase::Open:
      if (levers_.moveTo(s, LeverRig::Bucket, plan_.openBucket)) next(s, Phase::Raise);
      break;
    case Phase::Raise:
      // The maximum keeps a boom that is already higher from being lowered: with a safe angle of
      // 20, a boom at 35 stays there and one at 10 rises. The pile is looked up only once the boom
      // is up, and anew for each load.
      if (levers_.moveTo(s, LeverRig::Boom, std::max(plan_.safeBoom, levers_.angle(LeverRig::Boom)))) {
        if (!pileTarget()) {
          stuck(s, "no active trigger tagged \"Parcel\" (the pile)");
          return false;
        }
        next(s, Phase::SwingPile);
      }
      break;
    case Phase::SwingPile:
      if (levers_.moveTo(s, LeverRig::Swing, pile_.swing)) next(s, Phase::ReachPile);
      break;
    case Phase::ReachPile:
      if (levers_.moveTo(s, LeverRig::Arm, pile_.arm)) next(s, Phase::LowerPile);
      break;
    case Phase::LowerPile:
      if (pickUp_->hasPicked || pickUp_->pickEase) {
        next(s, Phase::Curl);
        break;
      }
      // Boom down; at its lowest, the arm out.
      if (!fallback_) {
        // A false push means the boom can go no further. The limit state is cleared with the
        // switch so that the arm is not judged by the boom's, and the arm starts on the next step.
        if (!levers_.push(s, LeverRig::Boom, -1)) fallback_ = true, levers_.resetLimit();
      } else if (!levers_.push(s, LeverRig::Arm, 1)) {
        stuck(s, "the bucket reaches neither down nor out to the pile");
      }
      break;
    case Phase::Curl:
      if (levers_.moveTo(s, LeverRig::Bucket, plan_.curledBucket)) next(s, Phase::Lift);
      break;
    case Phase::Lift:
      // Stricter than LowerPile, which also accepts hasPicked: only pickEase lets the load leave.
      // Until then the boom goes up and, at its limit, the arm comes in.
      if (pickUp_->pickEase) {
        next(s, Phase::RaiseLoaded);
        break;
      }
      if (!fallback_) {
        if (!levers_.push(s, LeverRig::Boom, 1)) fallback_ = true, levers_.resetLimit();
      } else if (!levers_.push(s, LeverRig::Arm, -1)) {
        stuck(s, "the bucket is out of the pile but no load shows");
      }
      break;
    case Phase::RaiseLoaded:
      if (levers_.moveTo(s, LeverRig::Boom, std::max(plan_.safeBoom, levers_.angle(LeverRig::Boom)))) {
        if (!truckTarget()) {
          stuck(s, "no active trigger tagged \"DropBox\" (the truck bed)");
          return false;
        }
        next(s, Phase::SwingTruck);
      }
      break;
    case Phase::SwingTruck:
      if (levers_.moveTo(s, LeverRig::Swing, truck_.swing)) next(s, Phase::ReachTruck);
      break;
    case Phase::ReachTruck:
      // The drop may register before the arm is in place; reaching and lowering are then skipped.
      if (pickUp_->hasDrop) {
        next(s, Phase::RaiseEmpty);
        break;
      }
      if (levers_.moveTo(s, LeverRig::Arm, truck_.arm)) next(s, Phase::LowerTruck);
      break;
    case Phase::LowerTruck:
      if (pickUp_->hasDrop) {
        next(s, Phase::RaiseEmpty);
        break;
      }
      if (!fallback_) {
        if (!levers_.push(s, LeverRig::Boom, -1)) fallback_ = true, levers_.resetLimit();
      } else if (!levers_.push(s, LeverRig::Arm, 1)) {
        stuck(s, "the bucket reaches neither down nor out to the truck bed");
      }
      break;
    case Phase::RaiseEmpty:
      if (levers_.moveTo(s, LeverRig::Boom, std::max(plan_.safeBoom, levers_.angle(LeverRig::Boom)))) next(s, Phase::WaitPoured);
      break;
    case Phase::WaitPoured:
      // The load counts as dumped once neither sand nor gravel shows. With two loads, the first
      // makes dumped_ 1 and returns to Open, and the second goes to Finish.
      if (loadShown()) break;
      ++dumped_;
      next(s, dumped_ >= plan_.loads ? Phase::Finish : Phase::Open);
      break;
    case Phase::Finish:
      if (inPhase >= kAfterLastDumpS) next(s, Phase::Done);
      return false;
    case Phase::Done: return true;
    case Phase::Stuck: return false;
  }
  // Measured from phaseSince_ again instead of using inPhase, which is out of date if next() ran
  // above. WaitPoured is exempt, so a slow pour is limited only by the autopilot's budget.
  if (phase_ != Phase::Stuck && phase_ != Phase::WaitPoured && s.simS - phaseSince_ > kMoveTimeoutS)
    stuck(s, std::string("no progress while ") + kPhaseNames[int(phase_)]);
  return false;
}

std::string DigPilot::describe() const {
  char line[240];
  std::snprintf(line, sizeof line, "dig: load %d of %d, %s", dumped_ + 1, plan_.loads, kPhaseNames[int(phase_)]);
  std::string out = line;
  // pickUp_ is null until Find succeeds, so no angles are asked of an excavator that was not found
  // or is gone.
  if (pickUp_ && !levers_.gone()) {
    std::snprintf(line, sizeof line, " (swing %.1f boom %.1f arm %.1f bucket %.1f)",
                  double(levers_.angle(LeverRig::Swing)), double(levers_.angle(LeverRig::Boom)),
                  double(levers_.angle(LeverRig::Arm)), double(levers_.angle(LeverRig::Bucket)));
    out += line;
  }
  if (phase_ == Phase::Stuck) out += ": " + why_;
  return out;
}

}  // namespace autopilot
