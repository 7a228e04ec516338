/*
 * Turns a route into steering, gas and brake for the player's vehicle, a little with every call of
 * step(). Once a player vehicle exists, begin() fixes route, handling and wheelbase; from then on
 * a driving step asks arrived() first and lets drive() touch the pedals only if nothing has ended
 * the trip. Progress is kept in segment_ and along_, which drive() feeds into its next search of
 * the route, while steer_ carries the wheel position over. Both arrived() and drive() read what
 * begin() sets, so it has to run before them.
 */
#include "autopilot/drive_pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "autopilot/plan_reader.h"
#include "autopilot/player_hands.h"
#include "autopilot/scene_watch.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/game_object.h"
#include "packages/vehicles/vehicle_controller.h"

namespace autopilot {

namespace {

constexpr DrivePilot::Plan kDefaults{};
constexpr float kKmh = 3.6f;

// A vehicle without a body counts as free. The mask must match in full, so a body with only one
// position axis locked is not frozen.
bool frozen(const yw::VehicleController& v) {
  const yw::Rigidbody* body = v.rigidbody();
  if (!body) return false;
  return body->isKinematic() ||
         (body->constraints() & yw::Rigidbody::kFreezePosition) == yw::Rigidbody::kFreezePosition;
}

// The y of the result holds world z, the same layout as the waypoints.
yw::Vec2 ground(const yw::Vec3& p) { return {p.x, p.z}; }

// Searches depth first below o; o itself is not tested. An inactive child ends the search of its
// branch.
bool hasActiveDescendant(yw::GameObject& o, std::string_view name) {
  for (yw::Transform* c : o.transform().children()) {
    yw::GameObject& g = c->gameObject();
    if (g.activeInHierarchy() && (g.name() == name || hasActiveDescendant(g, name))) return true;
  }
  return false;
}

// Front axle to rear axle, from the wheel transforms (the controller's list,
// else the package's naming); 3 m when they do not tell.
float wheelbaseOf(yw::VehicleController& v) {
  float front = 0, rear = 0;
  int nf = 0, nr = 0;
  // The rfind(..., 0) == 0 test matches a name prefix. Taking z in the vehicle's own frame makes
  // the sum independent of where it stands or faces.
  auto add = [&](yw::Transform& w) {
    const std::string& n = w.gameObject().name();
    const float z = v.transform().inverseTransformPoint(w.position()).z;
    if (n.rfind("WheelF", 0) == 0) front += z, ++nf;
    if (n.rfind("WheelR", 0) == 0) rear += z, ++nr;
  };
  // A filled list is used alone: the hierarchy is not searched even when no name in the list
  // matches.
  if (!v.wheels.empty()) {
    for (yw::Transform* w : v.wheels)
      if (w) add(*w);
  } else {
    auto visit = [&](auto& self, yw::Transform& t) -> void {
      for (yw::Transform* c : t.children()) {
        add(*c);
        self(self, *c);
      }
    };
    visit(visit, v.transform());
  }
  // Averages per axle: fronts at z 1.4 and rears at -1.2 give 2.6 m. Both counts must be non-zero
  // before the division.
  const float base = nf && nr ? front / float(nf) - rear / float(nr) : 0;
  return base > 0.5f ? base : 3.0f;
}

}  // namespace

std::unique_ptr<PilotKind> DrivePilot::fromPlan(const PlanReader& r) {
  r.onlyFields({"kind", "waypoints", "cruise_kmh", "approach_kmh", "arrive_radius", "turn_margin"});
  return std::make_unique<DrivePilot>(readPlan(r));
}

DrivePilot::Plan DrivePilot::readPlan(const PlanReader& r) {
  Plan p;
  p.waypoints = r.points("waypoints");
  p.cruiseKmh = r.number("cruise_kmh", kDefaults.cruiseKmh, 1, 60);
  // The cruise speed caps both default and range: a cruise of 4 gives an approach of 4, not 6.
  p.approachKmh = r.number("approach_kmh", std::min(kDefaults.approachKmh, p.cruiseKmh), 1, p.cruiseKmh);
  p.arriveRadius = r.number("arrive_radius", kDefaults.arriveRadius, 0.1f, 20);
  p.turnMargin = r.number("turn_margin", kDefaults.turnMargin, 0, 10);
  // Keeps an absent field apart from an explicit 0: -1 lets begin() choose by trailer, 0 asks for
  // no margin even with one.
  if (!r.node().contains("turn_margin")) p.turnMargin = -1;
  return p;
}

void DrivePilot::begin(yw::VehicleController& v) {
  // Held weakly, so step() finds null instead of a dangling pointer if the vehicle goes away.
  vehicle_ = v.weakAs(&v);
  trailer_ = hasActiveDescendant(v.gameObject(), "Trolly");
  wheelbase_ = wheelbaseOf(v);
  if (trailer_)
    handling_ = {5.5f, 0.9f, 14, 0.8f, 1.2f};
  else
    handling_ = {4, 0.6f, 12, 3, 2.5f};
  // The route starts at the vehicle itself, so along_ = 0 matches where it stands.
  std::vector<yw::Vec2> points{ground(v.transform().position())};
  points.insert(points.end(), plan_.waypoints.begin(), plan_.waypoints.end());
  const float margin = plan_.turnMargin >= 0 ? plan_.turnMargin : trailer_ ? kTrailerMargin : 0;
  route_ = RouteLine(std::move(points)).widenedCorners(margin);
  segment_ = 0;
  along_ = 0;
  steer_ = 0;
  frozenAtStart_ = frozen(v);
  phase_ = Phase::Drive;
}

bool DrivePilot::arrived(yw::VehicleController& v, yw::Vec2 at) {
  const bool isFrozen = frozen(v);
  // This flag can only fall from true to false. On the step of the release the checks below still
  // run, and from the next step on a freeze ends the drive.
  if (frozenAtStart_) {
    frozenAtStart_ = isFrozen;  // a start frozen by the set-up does not count; the first release arms it
  } else if (isFrozen) {
    stopReason_ = "the vehicle was frozen";
    return true;
  }
  if (!v.enabled()) {
    stopReason_ = "the vehicle's controller was switched off";
    return true;
  }
  if (route_.points().empty() || glm::distance(at, route_.points().back()) <= plan_.arriveRadius) {
    stopReason_ = "the vehicle reached the last waypoint";
    return true;
  }
  return false;
}

void DrivePilot::drive(const PilotStep& s, yw::VehicleController& v, yw::Vec2 at) {
  const float speedKmh = v.speed();
  const float speed = std::max(0.0f, speedKmh / kKmh);
  const RouteLine::Place place = route_.nearest(at, segment_, along_);
  segment_ = place.segment;
  // Progress never runs backwards, so a nearest point that slips back cannot pull the aim point
  // with it.
  along_ = std::max(along_, place.along);
  // At 18 km/h (5 m/s) this gives 4 + 0.6 * 5 = 7 m, or 5.5 + 0.9 * 5 = 10 m with a trailer.
  const float lookahead =
      std::clamp(handling_.lookaheadMin + handling_.lookaheadPerMs * speed, handling_.lookaheadMin,
                 handling_.lookaheadMax);
  const yw::Vec2 aim = route_.pointAt(along_ + lookahead);

  // Heading error to the aim point in the vehicle's frame (x right, z ahead).
  const yw::Vec3 local = v.transform().inverseTransformPoint({aim.x, v.transform().position().y, aim.y});
  const float distance = std::max(0.5f, std::hypot(local.x, local.z));
  const float alpha = std::atan2(local.x, local.z);
  // Curvature of the arc through the aim point: 3 m right and 4 m ahead gives 2 * 0.6 / 5 = 0.24,
  // a radius of about 4.2 m. Directly behind, the sine falls to zero and would steer straight on,
  // hence the next line.
  float curvature = 2 * std::sin(alpha) / distance;
  if (local.z < 0) curvature = std::copysign(1 / std::max(1.0f, wheelbase_), local.x);  // behind: full turn
  const float maxSteer = std::max(1.0f, v.tuning.maxSteerAngle) * yw::math::kDeg2Rad;
  // Converts curvature to a wheel angle, then to a share of full lock: wheelbase 3 and curvature
  // 0.24 give about 36 degrees, or 0.9 of a 40 degree lock.
  const float wanted = std::clamp(std::atan(wheelbase_ * curvature) / maxSteer, -1.0f, 1.0f);
  steer_ = yw::math::moveTowards(steer_, wanted, handling_.steerRate * std::max(s.dt, 1e-3f));

  // Speed: cruise, the sideways limit of the turn ahead, and the approach.
  const float remaining = std::max(0.0f, route_.length() - along_);
  float target = plan_.cruiseKmh;
  // The threshold avoids dividing by almost zero on a straight. With a limit of 2.5 and curvature
  // 0.24 the cap is about 3.2 m/s, or 11.6 km/h.
  if (std::fabs(curvature) > 1e-4f)
    target = std::min(target, std::sqrt(handling_.lateralAccel / std::fabs(curvature)) * kKmh);
  if (remaining < kApproachMetres)
    target = std::min(target, yw::math::lerp(plan_.approachKmh, plan_.cruiseKmh, remaining / kApproachMetres));
  // Applied last, so neither a tight turn nor the approach can bring the target below the approach
  // speed and stall the vehicle.
  target = std::max(target, plan_.approachKmh);

  float gas = 0, brake = 0;
  const float error = target - speedKmh;
  // Uphill the engine first holds the machine against the slope, as a
  // driver gives more gas on a ramp.
  const float uphill = std::max(0.0f, v.transform().forward().y) * 9.81f / std::max(0.5f, v.tuning.acceleration);
  // 5 km/h too slow on the flat gives 0.15 + 0.4 = 0.55 gas. Up to 3 km/h too fast it coasts,
  // which keeps it from switching between pedals; 13 too fast gives 0.6 brake.
  if (error > 0)
    gas = std::clamp(0.15f + 0.08f * error + uphill, 0.0f, 1.0f);
  else if (error < -3)
    brake = std::clamp(0.06f * (-error - 3), 0.0f, 1.0f);
  s.hands.handbrake(false);
  s.hands.drive(steer_, gas, brake);
}

bool DrivePilot::step(const PilotStep& s) {
  yw::VehicleController* player = SceneWatch::playerVehicle();
  switch (phase_) {
    case Phase::WaitVehicle:
      if (player) begin(*player);
      return false;
    case Phase::Drive: {
      yw::VehicleController* v = vehicle_.get();
      if (!v || v != player) {
        stopReason_ = "the player left the vehicle";
        phase_ = Phase::Stop;
        return false;
      }
      const yw::Vec2 at = ground(v->transform().position());
      if (arrived(*v, at)) {
        phase_ = Phase::Stop;
        return false;
      }
      drive(s, *v, at);
      return false;
    }
    case Phase::Stop: {
      // Brake to a standstill (the pedal would reverse once stopped), then the hand brake.
      const yw::VehicleController* v = player ? player : vehicle_.get();
      // After a change of vehicle this watches the one the player is in now. With no vehicle left,
      // the hand brake goes on at once.
      if (v && v->speed() > 0.8f) {
        s.hands.drive(0, 0, 1);
        return false;
      }
      s.hands.drive(0, 0, 0);
      s.hands.handbrake(true);
      phase_ = Phase::Done;
      return true;
    }
    case Phase::Done: return true;
  }
  return true;
}

std::string DrivePilot::describe() const {
  char line[160];
  switch (phase_) {
    case Phase::WaitVehicle: return "drive: waiting for the player's vehicle";
    case Phase::Drive:
      std::snprintf(line, sizeof line, "drive: %.1f of %.1f m along the route%s", double(along_),
                    double(route_.length()), trailer_ ? " (with trailer)" : "");
      return line;
    case Phase::Stop: return std::string("drive: stopping: ") + stopReason_;
    case Phase::Done: return std::string("drive: stopped (") + stopReason_ + "), waiting for the end panel";
  }
  return "drive";
}

}  // namespace autopilot
