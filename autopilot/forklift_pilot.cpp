/*
 * Plays a scripted list of forklift steps, then optionally hands over to a drive pilot for a
 * truck. fromPlan() checks and converts the whole script up front; step() then works on the entry
 * at index_, calling begin() once to record the starting state and run() on each call until it
 * reports the entry finished. An entry ends on its own measure (height, distance, time) or on the
 * event that met() tests. slots_ runs parallel to the script, so index_ selects both an entry and
 * its watched object. A timeout or a long freeze leads to giveUp(), after which the pilot only
 * holds everything released.
 */
#include "autopilot/forklift_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "autopilot/drive_pilot.h"
#include "autopilot/plan_reader.h"
#include "autopilot/player_hands.h"
#include "autopilot/scene_watch.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

namespace autopilot {

namespace {

using Op = ForkliftPilot::Step::Op;
using What = ForkliftPilot::Until::What;

constexpr float kWheelbase = 1.6f;
constexpr float kLiftedHigh = 1.8f;  // the mission reads 1.8 as lifted high, and stops the forks there
constexpr float kForksDown = 0.04f;   // and 0.05 as forks down

// 0 degrees faces +z and 90 faces +x.
float yawOf(const yw::Transform& t) {
  const yw::Vec3 f = t.rotation() * yw::Vec3(0, 0, 1);
  return std::atan2(f.x, f.z) * yw::math::kRad2Deg;
}

// Signed shortest turn from b to a: 170 against -170 gives fmod(880, 360) - 180 = -20, not 340.
// The 540 keeps the fmod argument from going negative for headings down to -360 and yaws up to
// 180.
float angleDiff(float a, float b) {
  float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
  return d;
}

bool frozenBody(const yw::VehicleController& v) {
  const yw::Rigidbody* body = v.rigidbody();
  return body && (body->isKinematic() ||
                  (body->constraints() & yw::Rigidbody::kFreezePosition) == yw::Rigidbody::kFreezePosition);
}

// No "until" gives What::None, which met() never reports as true. The function has no return value
// after its last fail(), so fail() must not return.
ForkliftPilot::Until readUntil(const PlanReader& r, const nlohmann::json& node, const std::string& at) {
  ForkliftPilot::Until u;
  const auto it = node.find("until");
  if (it == node.end()) return u;
  if (!it->is_string()) r.fail(at + "/until", "needs a string such as \"snap\" or \"shown:placeObject\"");
  const std::string s = it->get<std::string>();
  // Splits at the first colon only, so an object name may itself contain colons.
  const size_t colon = s.find(':');
  const std::string head = s.substr(0, colon), name = colon == std::string::npos ? "" : s.substr(colon + 1);
  struct Named {
    const char* text;
    What what;
    bool needsName;
  };
  static const Named kinds[] = {{"snap", What::Snap, false},       {"shown", What::Shown, true},
                                {"hidden", What::Hidden, true},    {"loaded", What::Loaded, true},
                                {"unloaded", What::Unloaded, true}, {"other_vehicle", What::OtherVehicle, false},
                                {"frozen", What::Frozen, false},   {"free", What::Free, false}};
  for (const Named& k : kinds)
    if (head == k.text) {
      // One comparison catches both mistakes: a name that is needed but empty, and a name given
      // where none is taken.
      if (k.needsName == name.empty())
        r.fail(at + "/until", k.needsName ? "\"" + head + "\" needs an object name after ':'"
                                          : "\"" + head + "\" takes no name");
      u.what = k.what;
      u.name = name;
      return u;
    }
  r.fail(at + "/until",
         "unknown event \"" + head + "\" (known: snap, shown:X, hidden:X, loaded:X, unloaded:X, other_vehicle, frozen, free)");
}

// Both bounds are allowed values. The lower bound of 0 for fork heights keeps -1 free as the "no
// height" marker.
float num(const PlanReader& r, const nlohmann::json& v, const std::string& at, float lo, float hi) {
  if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
    r.fail(at, "needs a number from " + std::to_string(int(lo)) + " to " + std::to_string(int(hi)) + ", got " +
                   v.dump());
  return v.get<float>();
}

std::vector<yw::Vec2> pathOf(const PlanReader& r, const nlohmann::json& v, const std::string& at) {
  if (!v.is_array() || v.empty()) r.fail(at, "needs a non-empty array of [x, z] points");
  std::vector<yw::Vec2> out;
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& p = v[i];
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      r.fail(at + "/" + std::to_string(i), "needs [x, z] in metres, got " + p.dump());
    out.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  return out;
}

}  // namespace

// truck may be null; fromPlan() makes sure it is set whenever the script has a truck step.
ForkliftPilot::ForkliftPilot(std::vector<Step> steps, std::unique_ptr<PilotKind> truck)
    : steps_(std::move(steps)), truck_(std::move(truck)) {}

std::unique_ptr<PilotKind> ForkliftPilot::fromPlan(const PlanReader& r) {
  r.onlyFields({"kind", "steps", "truck_waypoints", "truck_kmh"});
  const auto it = r.node().find("steps");
  if (it == r.node().end() || !it->is_array() || it->empty()) r.fail("/steps", "needs a non-empty array of steps");
  std::vector<Step> steps;
  for (size_t i = 0; i < it->size(); ++i) {
    const nlohmann::json& n = (*it)[i];
    const std::string at = "/steps/" + std::to_string(i);
    if (!n.is_object()) r.fail(at, "needs an object");
    Step st;
    // Kept for log and status messages. Long entries are cut to 87 characters plus three dots, 90
    // in all.
    st.text = n.dump();
    if (st.text.size() > 90) st.text = st.text.substr(0, 87) + "...";
    int actions = 0;
    for (const auto& [key, value] : n.items()) {
      const std::string k = key;
      // These keys only modify an action and are not counted; "note" is accepted and otherwise
      // ignored.
      if (k == "until" || k == "limit" || k == "kmh" || k == "heading" || k == "note") continue;
      ++actions;
      if (k == "forks") {
        st.op = Op::Forks;
        // The words fix the direction here. A plain number sets toHeight instead, and begin()
        // picks the direction once the real fork height is known. A height of -1 means there is no
        // height to stop at.
        if (value == "down") st.height = kForksDown, st.up = false;
        else if (value == "high") st.height = kLiftedHigh, st.up = true;
        else if (value == "up") st.height = -1, st.up = true;
        else if (value == "lower") st.height = -1, st.up = false;
        else if (value.is_number()) st.height = num(r, value, at + "/forks", 0, 2.4f), st.toHeight = true;
        else r.fail(at + "/forks", "needs \"down\", \"high\", \"up\" (until an event), \"lower\" (until an event) or a height");
      } else if (k == "drive") {
        st.op = Op::Drive;
        st.path = pathOf(r, value, at + "/drive");
      } else if (k == "reverse") {
        st.op = Op::Reverse;
        st.metres = num(r, value, at + "/reverse", 0, 40);
      } else if (k == "creep") {
        st.op = Op::Creep;
        st.metres = num(r, value, at + "/creep", 0, 20);
      } else if (k == "gas") {
        st.op = Op::Gas;
        st.seconds = num(r, value, at + "/gas", 0, 5);
      } else if (k == "wait") {
        st.op = Op::Wait;
        st.seconds = num(r, value, at + "/wait", 0, 60);
      } else if (k == "truck") {
        st.op = Op::Truck;
        // step() never moves past a truck step, so anything after it would not be reached.
        if (i + 1 != it->size()) r.fail(at, "\"truck\" must be the last step");
        if (!r.node().contains("truck_waypoints")) r.fail("", "\"truck\" needs \"truck_waypoints\"");
      } else {
        r.fail(at + "/" + k, "unknown action (known: forks, drive, reverse, creep, gas, wait, truck; with until, limit, kmh, heading)");
      }
    }
    // Catches an entry with no action as well as one with several, whose fields would overwrite
    // each other.
    if (actions != 1) r.fail(at, "needs exactly one action");
    st.until = readUntil(r, n, at);
    if (n.contains("limit")) st.limit = num(r, n["limit"], at + "/limit", 1, 300);
    if (n.contains("kmh")) st.kmh = num(r, n["kmh"], at + "/kmh", 1, 15);
    if (n.contains("heading")) st.heading = num(r, n["heading"], at + "/heading", -360, 360);
    // Without a height or an event the forks would have nothing to stop them but the time limit.
    if (st.op == Op::Forks && st.height < 0 && st.until.what == What::None)
      r.fail(at, "\"up\" and \"lower\" need an \"until\"");
    steps.push_back(std::move(st));
  }
  std::unique_ptr<PilotKind> truck;
  if (r.node().contains("truck_waypoints")) {
    DrivePilot::Plan p;
    p.waypoints = r.points("truck_waypoints");
    p.cruiseKmh = r.number("truck_kmh", 14, 1, 40);
    // A plan of 4 km/h also approaches at 4, so the approach is never faster than the cruise.
    p.approachKmh = std::min(6.0f, p.cruiseKmh);
    p.turnMargin = 1.5f;
    truck = std::make_unique<DrivePilot>(std::move(p));
  }
  return std::make_unique<ForkliftPilot>(std::move(steps), std::move(truck));
}

// Measured relative to the carriage's parent, so ramps and the truck's own height do not matter. A
// carriage that is not shown reads as 0, which counts as fully down.
float ForkliftPilot::carriageHeight(const PilotStep& s) const {
  const yw::GameObject* c = s.watch.shown(carriage_);
  return c ? c->transform().localPosition().y : 0;
}

// A load is carried when the carriage is among its ancestors, at whatever depth. A load that is
// not shown counts as not carried, so it also satisfies "unloaded".
bool ForkliftPilot::onForks(const PilotStep& s, int slot) const {
  const yw::GameObject* load = s.watch.shown(slot);
  const yw::GameObject* carriage = s.watch.shown(carriage_);
  if (!load || !carriage) return false;
  for (const yw::Transform* t = load->transform().parent(); t; t = t->parent())
    if (t == &carriage->transform()) return true;
  return false;
}

// Only the first reason is kept and logged; later calls do nothing.
void ForkliftPilot::giveUp(const std::string& why) {
  if (stuck_) return;
  stuck_ = true;
  stuckWhy_ = why;
  yw::log::error("Forklift autopilot: " + why);
}

bool ForkliftPilot::met(const PilotStep& s, const Until& u, yw::VehicleController& v) {
  const int slot = slots_[index_];
  switch (u.what) {
    case What::None: return false;
    // Either the position jumped since the last step, or the body froze after this entry began. A
    // freeze that was already there at the start does not count.
    case What::Snap: return jumped_ || (!frozenBefore_ && frozenBody(v));
    case What::Shown: return s.watch.visible(slot);
    case What::Hidden: return !s.watch.visible(slot);
    case What::Loaded: return onForks(s, slot);
    case What::Unloaded: return !onForks(s, slot);
    case What::OtherVehicle: return SceneWatch::playerVehicle() != &v;  // v: the forklift
    case What::Frozen: return frozenBody(v);
    case What::Free: return !frozenBody(v);
  }
  return false;
}

// Holds the lift button, or the key while the buttons are hidden.
bool ForkliftPilot::forks(const PilotStep& s, bool up) {
  yw::GameObject* button = s.watch.shown(up ? liftUp_ : liftDown_);
  std::optional<yw::Vec2> at = button ? SceneWatch::pressPoint(*button) : std::nullopt;
  if (at) {
    // Lets go of the key before holding the button, so a switch between the two never leaves both
    // pressed. The other branch does the reverse.
    s.hands.key(up ? "page up" : "page down", false);
    return s.hands.hold(*at);
  }
  // Warns once per pilot, and only for lifting; lowering by key goes unreported.
  if (up && !warnedHandles_) {
    warnedHandles_ = true;
    yw::log::warning("Forklift autopilot: the lift buttons are hidden where a lift is needed (step " +
                  std::to_string(index_) + "); using Page Up / Page Down");
  }
  s.hands.release();
  s.hands.key(up ? "page up" : "page down", true);
  return true;
}

// Releases finger and both keys, since forks() may have used either way on the last step.
void ForkliftPilot::stopForks(const PilotStep& s) {
  s.hands.release();
  s.hands.key("page up", false);
  s.hands.key("page down", false);
}

void ForkliftPilot::begin(const PilotStep& s, yw::VehicleController& v) {
  const Step& st = steps_[index_];
  stepStart_ = s.simS;
  stepFrom_ = v.transform().position();
  // Must be read before the first met() of this entry, which compares against it to tell a new
  // freeze from an old one.
  frozenBefore_ = frozenBody(v);
  frozenSince_ = -1;
  steer_ = 0;
  if (st.op == Op::Drive) {
    // The route begins at the forklift's present position, so the script lists only the points
    // ahead.
    std::vector<yw::Vec2> pts{{stepFrom_.x, stepFrom_.z}};
    pts.insert(pts.end(), st.path.begin(), st.path.end());
    route_ = RouteLine(std::move(pts));
    along_ = 0;
    segment_ = 0;
  }
  // A plain height is reached from either side.
  if (st.toHeight) steps_[index_].up = carriageHeight(s) < st.height;
  // An entry waiting for "unloaded" can also end on height or distance, so step() looks at the
  // load again afterwards. -1 turns that check off.
  loadCheck_ = st.until.what == What::Unloaded ? slots_[index_] : -1;
  started_ = true;
}

// Leaves along_ and segment_ updated, which run() uses to tell how much of the route remains.
// begin() must have built route_ for this entry first.
void ForkliftPilot::steerAlong(const PilotStep& s, yw::VehicleController& v, float kmh) {
  const yw::Vec3 p = v.transform().position();
  const RouteLine::Place place = route_.nearest({p.x, p.z}, segment_, along_);
  segment_ = place.segment;
  along_ = std::max(along_, place.along);
  const yw::Vec2 aim = route_.pointAt(along_ + 2.5f);
  const yw::Vec3 local = v.transform().inverseTransformPoint({aim.x, p.y, aim.y});
  const float distance = std::max(0.5f, std::hypot(local.x, local.z));
  float curvature = 2 * std::sin(std::atan2(local.x, local.z)) / distance;
  // An aim point behind gets the tightest arc used here, 45 degrees before the lock limit, because
  // the sine formula would fade to straight ahead.
  if (local.z < 0) curvature = std::copysign(1 / kWheelbase, local.x);
  const float maxSteer = std::max(1.0f, v.tuning.maxSteerAngle) * yw::math::kDeg2Rad;
  const float wanted = std::clamp(std::atan(kWheelbase * curvature) / maxSteer, -1.0f, 1.0f);
  // The wheel needs a quarter of a second from centre to full lock.
  steer_ = yw::math::moveTowards(steer_, wanted, 4 * std::max(s.dt, 1e-3f));
  const float remaining = route_.length() - along_;
  // Slows towards the end: 2 m left allows 5 km/h, and the floor of 2 keeps it moving until run()
  // ends the step.
  float target = std::min(kmh, std::max(2.0f, remaining * 2.5f));
  if (std::fabs(wanted) > 0.5f) target = std::min(target, 3.5f);
  const float speed = v.speed();
  float gas = 0, brake = 0;
  // From standstill with a target of 5 this gives 0.25 + 0.6 = 0.85 gas. Up to 2 km/h above the
  // target it coasts.
  if (speed < target) gas = std::clamp(0.25f + 0.12f * (target - speed), 0.0f, 1.0f);
  else if (speed > target + 2) brake = 0.3f;
  s.hands.handbrake(false);
  s.hands.drive(steer_, gas, brake);
}

// Returns true once the entry is finished. Cases that break fall through to the common release of
// the pedals; Forks, Gas and Wait return directly because they end in their own way.
bool ForkliftPilot::run(const PilotStep& s, yw::VehicleController& v) {
  const Step& st = steps_[index_];
  const bool event = met(s, st.until, v);
  const yw::Vec3 p = v.transform().position();
  // Straight-line ground distance from the start of the entry, not the length of the path driven.
  const float moved = glm::distance(yw::Vec2(p.x, p.z), yw::Vec2(stepFrom_.x, stepFrom_.z));
  const double elapsed = s.simS - stepStart_;
  switch (st.op) {
    case Op::Forks: {
      const float h = carriageHeight(s);
      // The -1 of "up" and "lower" fails the first test, so those two end on their event alone.
      bool reached = st.height >= 0 && (st.up ? h >= st.height : h <= st.height);
      // Lifted high hides the buttons and stops the forks a hair before the target.
      if (st.up && st.height >= kLiftedHigh && h >= kLiftedHigh - 0.03f && !s.watch.visible(liftUp_)) reached = true;
      s.hands.drive(0, 0, 0);
      if (event || reached) {
        stopForks(s);
        return true;
      }
      forks(s, st.up);
      return false;
    }
    case Op::Drive: {
      if (event) break;
      const bool end = route_.length() - along_ < kArrive;
      // With an event set, the end of the route does not finish the step; only the event does, or
      // the time limit in step().
      if (end && st.until.what == What::None) break;
      steerAlong(s, v, end ? 2.0f : st.kmh);  // past the end it creeps on along the last leg
      return false;
    }
    case Op::Creep: {
      // 0 metres means no distance limit, so the creep goes on until its event.
      if (event || (st.metres > 0 && moved >= st.metres)) break;
      const float speed = v.speed();
      // A light push below half the wanted speed and rolling above it: at 4 km/h, gas comes on
      // under 2.
      s.hands.drive(0, speed < st.kmh * 0.5f ? 0.3f : 0.0f, 0);
      return false;
    }
    case Op::Reverse: {
      const float yaw = yawOf(v.transform());
      float steer = 0;
      bool turned = true;
      if (st.heading) {
        // Within 6 degrees counts as turned. Heading 90 at yaw 80 leaves an error of 10 and steers
        // -0.4; from 25 degrees on it is full lock.
        const float err = angleDiff(*st.heading, yaw);
        turned = std::fabs(err) < 6;
        // In reverse a right lock swings the nose left: the heading falls.
        steer = turned ? 0 : -std::clamp(err / 25.0f, -1.0f, 1.0f);
      }
      // The turn may need more room than the distance, so the step continues until both are met.
      // The cap ends it anyway: 2 m allows at most 12.
      if (event || (moved >= st.metres && turned) || moved > st.metres * 3 + 6) break;
      const float speed = -v.speed();
      s.hands.handbrake(false);
      // The brake pedal drives backwards here. It eases off at 60 percent of the wanted speed,
      // which speed measures as positive in reverse.
      s.hands.drive(steer, 0, speed < st.kmh * 0.6f ? 0.45f : 0.1f);
      return false;
    }
    case Op::Gas:
      // Timed only. It ends on a step of full brake, so the push does not carry on unchecked into
      // the next entry.
      if (elapsed >= st.seconds) {
        s.hands.drive(0, 0, 1);
        return true;
      }
      s.hands.handbrake(false);
      s.hands.drive(0, 0.5f, 0);
      return false;
    case Op::Wait:
      s.hands.drive(0, 0, v.speed() > 0.5f ? 1.0f : 0.0f);
      // With an event set, the seconds are ignored and only the event ends the wait.
      return event || (st.until.what == What::None && elapsed >= st.seconds);
    case Op::Truck: return false;
  }
  // Done: stop where it is.
  s.hands.drive(0, 0, 0);
  return true;
}

bool ForkliftPilot::step(const PilotStep& s) {
  // Runs once, adding one slot per entry in script order; -1 stands for an entry whose event names
  // no object.
  if (!watched_) {
    watched_ = true;
    carriage_ = s.watch.watch("ForkCarriage");
    liftUp_ = s.watch.watch("LiftUp");
    liftDown_ = s.watch.watch("LiftDown");
    for (const Step& st : steps_) slots_.push_back(st.until.name.empty() ? -1 : s.watch.watch(st.until.name));
  }
  if (stuck_) {
    // Repeated on every later step, so no button, key or pedal stays held after giving up.
    stopForks(s);
    s.hands.drive(0, 0, 0);
    return false;
  }
  // Comes before the forklift checks, so the truck stage needs no forklift and has no time or
  // freeze limit.
  if (index_ < steps_.size() && steps_[index_].op == Op::Truck) return truck_->step(s);
  if (index_ >= steps_.size()) return true;

  yw::VehicleController* player = SceneWatch::playerVehicle();
  if (!forklift_) forklift_ = player;  // the forklift: the steps go on with it after a hand-over
  if (!player || !forklift_) return false;
  yw::VehicleController* v = forklift_;
  const yw::Vec3 p = v->transform().position();
  // havePos_ keeps the first step from being measured against an unset position. The flag lasts
  // one step, so run() must look at it in this same call.
  jumped_ = havePos_ && glm::distance(p, lastPos_) > kSnapJump;
  lastPos_ = p;
  havePos_ = true;
  if (!started_) begin(s, *v);

  const Step& st = steps_[index_];
  const double elapsed = s.simS - stepStart_;
  if (elapsed > st.limit) {
    giveUp("step " + std::to_string(index_) + " " + st.text + " had no event within " +
           std::to_string(int(st.limit)) + " s");
    return false;
  }
  // Fork and wait entries do not need the forklift to move, so a freeze is no problem there. For
  // the others the clock restarts whenever the body is free.
  if (frozenBody(*v) && st.op != Op::Forks && st.op != Op::Wait) {
    if (frozenSince_ < 0) frozenSince_ = s.simS;
    if (s.simS - frozenSince_ > kFrozenLimit) {
      giveUp("step " + std::to_string(index_) + " " + st.text + ": the forklift has been frozen for " +
             std::to_string(int(kFrozenLimit)) + " s with no event");
      return false;
    }
  } else {
    frozenSince_ = -1;
  }
  if (!run(s, *v)) return false;
  if (loadCheck_ >= 0 && onForks(s, loadCheck_))
    yw::log::warning("Forklift autopilot: step " + std::to_string(index_) + ": the load is still on the forks");
  // The next entry begins on the next call, so its start position and time are read fresh.
  ++index_;
  started_ = false;
  return index_ >= steps_.size();
}

std::string ForkliftPilot::describe() const {
  if (stuck_) return "forklift: stopped: " + stuckWhy_;
  if (index_ >= steps_.size()) return "forklift: all steps done, waiting for the end panel";
  const Step& st = steps_[index_];
  if (st.op == Op::Truck) return "forklift: truck stage: " + truck_->describe();
  // The buffer only holds the short prefix; the entry's text is appended as a string and cannot
  // overflow it.
  char line[64];
  std::snprintf(line, sizeof line, "forklift: step %zu of %zu ", index_ + 1, steps_.size());
  return line + st.text;
}

}  // namespace autopilot
