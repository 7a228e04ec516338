/*
 * Runs a cycle, one phase at a time, that pushes pieces into a pit: lift the bucket, drive behind
 * a piece, lower, push, back off, and lift again. step() is called repeatedly and does a little of
 * the current phase, and next() makes the changes between working phases. The cycle ends when
 * pickPiece(), asked after each lift, finds no piece left. done_ carries the progress: a piece is
 * marked when the pit's count rises during its push, or when it is missing or already at the pit
 * centre.
 */
#include "autopilot/snow_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "autopilot/plan_reader.h"
#include "autopilot/player_hands.h"
#include "autopilot/scene_watch.h"
#include "engine/scene/game_object.h"
#include "game/machines/DetectStones.h"
#include "packages/vehicles/vehicle_controller.h"

namespace autopilot {

namespace {
constexpr const char* kPhaseNames[] = {"finding the pit",  "raising the bucket", "driving behind the piece",
                                       "lowering the bucket", "pushing", "backing off", "done", "stuck"};
constexpr float kBehind = 3.0f;  // metres of run-up between the bucket and the piece
constexpr float kRunIn = 8.0f;   // metres of straight line before the run-up point
yw::Vec2 ground(const yw::Vec3& p) { return {p.x, p.z}; }
}  // namespace

std::unique_ptr<PilotKind> SnowPilot::fromPlan(const PlanReader& r) {
  r.onlyFields({"kind", "pit", "pieces", "excavator", "detector", "reach", "height", "edge"});
  Plan p;
  const auto pit = r.points("pit");
  if (pit.size() != 1) r.fail("/pit", "needs one [x, z] point");
  p.pit = pit[0];
  const auto& names = r.node().find("pieces");
  if (names == r.node().end() || !names->is_array() || names->empty()) r.fail("/pieces", "needs object names");
  for (const auto& n : *names) {
    if (!n.is_string()) r.fail("/pieces", "needs object names");
    p.pieces.push_back(n.get<std::string>());
  }
  p.excavator = r.text("excavator", p.excavator);
  p.detector = r.text("detector", p.detector);
  p.reach = r.number("reach", p.reach, 2, 9);
  p.height = r.number("height", p.height, 0, 3);
  p.edge = r.number("edge", p.edge, 1, 20);
  return std::make_unique<SnowPilot>(std::move(p));
}

// Lets go of any held lever button and restarts the phase clock and joint sequence. Pedals and
// hand brake stay as they are, so a phase that needs them changed must do it itself.
void SnowPilot::next(const PilotStep& s, Phase p) {
  s.hands.release();
  levers_.resetLimit();
  phase_ = p;
  since_ = s.simS;
  joint_ = 0;
}

// The next piece still outside the pit, and the run-up to it.
bool SnowPilot::pickPiece() {
  for (size_t i = 0; i < plan_.pieces.size(); ++i) {
    if (done_[i]) continue;
    yw::GameObject* o = yw::GameObject::find(plan_.pieces[i]);
    // A piece that cannot be found counts as done, or the cycle could never end.
    if (!o) {
      done_[i] = true;
      continue;
    }
    const yw::Vec2 at = ground(o->transform().position());
    const yw::Vec2 line = plan_.pit - at;
    // Within a metre of the centre the piece is in, and the line would be too short to give a
    // sound direction.
    if (glm::length(line) < 1.0f) {
      done_[i] = true;
      continue;
    }
    const yw::Vec2 dir = glm::normalize(line);
    piece_ = i;
    DrivePilot::Plan d;
    const float back = plan_.reach + kBehind;
    // With a reach of 5.5 the run-up point lies 8.5 metres behind the piece and the run-in starts
    // at 16.5, both on the line to the pit, so the machine arrives already facing it.
    d.waypoints = {at - dir * (back + kRunIn), at - dir * back};
    d.cruiseKmh = 5;
    d.approachKmh = 2;
    d.arriveRadius = 0.8f;
    approach_ = std::make_unique<DrivePilot>(d);
    return true;
  }
  return false;
}

// How far from the pit centre the machine backs off: behind the start of
// every remaining piece's run-in, so that it reaches the next line without
// turning round among the pieces.
float SnowPilot::stagingRadius() const {
  // Stays 0 when no piece is left, so backing off then ends on its minimum time. A piece 10 metres
  // from the pit gives 10 + 5.5 + 3 + 8 + 2 = 28.5 with the default reach.
  float r = 0;
  for (size_t i = 0; i < plan_.pieces.size(); ++i) {
    if (done_[i]) continue;
    if (yw::GameObject* o = yw::GameObject::find(plan_.pieces[i]))
      r = std::max(r, glm::distance(ground(o->transform().position()), plan_.pit) + plan_.reach + kBehind + kRunIn +
                          kStagingMargin);
  }
  return r;
}

bool SnowPilot::step(const PilotStep& s) {
  const double in = s.simS - since_;
  yw::VehicleController* v = SceneWatch::playerVehicle();
  switch (phase_) {
    case Phase::Find: {
      if (!levers_.find(s) || !v) return false;
      yw::GameObject* d = yw::GameObject::find(plan_.detector);
      detector_ = d ? d->getComponent<yw::DetectStones>() : nullptr;
      if (!detector_) {
        why_ = "no DetectStones on \"" + plan_.detector + "\"";
        phase_ = Phase::Stuck;
        return false;
      }
      // pickPiece() and stagingRadius() index done_ by piece, so it must have its full size before
      // Lift begins.
      done_.assign(plan_.pieces.size(), false);
      next(s, Phase::Lift);
      return false;
    }
    case Phase::Lift:
      if (!levers_.moveTo(s, LeverRig::Boom, 25)) return false;
      if (!pickPiece()) {
        next(s, Phase::Done);
        return false;
      }
      next(s, Phase::Approach);
      return false;
    case Phase::Approach:
      if (!approach_->step(s)) return false;
      {
        // Bucket ahead of the tracks, just over the ground, facing forward.
        const yw::Transform& t = v->transform();
        const yw::Vec3 f = glm::normalize(yw::Vec3(t.forward().x, 0, t.forward().z));
        yw::Vec3 p = t.position() + f * plan_.reach;
        p.y = t.position().y + plan_.height;
        // The pose is worked out once, from where the machine stopped; Lower only plays it back.
        pose_ = levers_.reach(p);
      }
      next(s, Phase::Lower);
      return false;
    case Phase::Lower: {
      // One joint moves at a time, with the boom last, so the bucket comes down only after swing,
      // arm and bucket angle are set.
      const LeverRig::Joint order[] = {LeverRig::Swing, LeverRig::Arm, LeverRig::Bucket, LeverRig::Boom};
      const float target[] = {pose_.swing, pose_.arm, 60, pose_.boom};
      if (joint_ < 4 && levers_.moveTo(s, order[joint_], target[joint_])) {
        ++joint_;
        levers_.resetLimit();
      }
      if (joint_ < 4) return false;
      // Taken just before the push, so pieces counted earlier are not credited to this one.
      counted_ = detector_->counter;
      s.hands.handbrake(false);
      next(s, Phase::Push);
      return false;
    }
    case Phase::Push: {
      if (detector_->counter > counted_) {
        // Marked before stagingRadius() runs, so the finished piece no longer adds to the
        // distance.
        done_[piece_] = true;
        staging_ = stagingRadius();
        next(s, Phase::BackOff);
        return false;
      }
      const yw::Vec2 at = ground(v->transform().position());
      if (glm::distance(at, plan_.pit) < plan_.edge || in > kPushTimeoutS) {
        // At the edge without the count rising: the piece went astray; try it again from behind.
        staging_ = stagingRadius();
        // The piece is not marked done, so pickPiece() can choose it again after the next lift.
        next(s, Phase::BackOff);
        return false;
      }
      // The pit is taken at the machine's own height, in its local frame, where z is ahead. One
      // metre to the side and ten ahead gives about 0.1 radians, so 0.2 steering; full lock comes
      // at half a radian.
      const yw::Vec3 local = v->transform().inverseTransformPoint({plan_.pit.x, v->transform().position().y,
                                                                   plan_.pit.y});
      const float steer = std::clamp(std::atan2(local.x, local.z) * 2.0f, -1.0f, 1.0f);
      // Gas is cut at a speed of 3 and returns below it, which keeps the push at a creep.
      s.hands.drive(steer, v->speed() < 3 ? 0.35f : 0.0f, 0);
      return false;
    }
    // Backs for at least 2.5 seconds, then until the staging distance is reached or 40 seconds
    // have passed, so a blocked machine still moves on.
    case Phase::BackOff:
      // Straight back along the push line, away from the pit.
      if (in < kBackOffS || (glm::distance(ground(v->transform().position()), plan_.pit) < staging_ &&
                             in < kBackOffLimitS)) {
        s.hands.drive(0, 0, 0.5f);  // held brake reverses once stopped
        return false;
      }
      s.hands.drive(0, 0, 0);
      next(s, Phase::Lift);
      return false;
    case Phase::Done:
      s.hands.drive(0, 0, 0);
      s.hands.handbrake(true);
      return true;
    case Phase::Stuck: return false;
  }
  return false;
}

std::string SnowPilot::describe() const {
  char line[200];
  std::snprintf(line, sizeof line, "snow: piece \"%s\", %s, pit count %d",
                plan_.pieces.empty() ? "" : plan_.pieces[piece_].c_str(), kPhaseNames[int(phase_)],
                detector_ ? detector_->counter : -1);
  std::string out = line;
  if (phase_ == Phase::Approach && approach_) out += ": " + approach_->describe();
  if (phase_ == Phase::Stuck) out += ": " + why_;
  return out;
}

}  // namespace autopilot
