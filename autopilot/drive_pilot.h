#pragma once
// Kind "drive": takes the player's vehicle along the level's waypoints to the
// target place and stops there (tractor, truck and low-loader levels).
//
// Pure pursuit: each step it aims at a point a lookahead distance further
// along the route (from the vehicle's start through the waypoints) and steers
// by the heading error to that point, at cruise speed, slower in tight turns
// (a limit on sideways acceleration) and over the last kApproachMetres. It
// brakes to a stop on the expected event: the vehicle frozen or made
// kinematic by the place, its controller switched off, the player moved to
// another vehicle, or the vehicle within arrive_radius of the last waypoint.
// Then it holds the hand brake.
//
// A tractor pulling its trailer (an active "Trolly" under the vehicle)
// drives with a wider turning margin, a longer lookahead, gentler steering
// and a lower sideways limit, so the trailer and its load follow.
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "autopilot/pilot_kind.h"
#include "autopilot/route_line.h"
#include "engine/core/math.h"
#include "engine/scene/weak_ref.h"

namespace yw {
class VehicleController;
}

namespace autopilot {

class PlanReader;

class DrivePilot : public PilotKind {
 public:
  struct Plan {
    std::vector<yw::Vec2> waypoints;  // world (x, z); the last one inside the target place
    float cruiseKmh = 20;
    float approachKmh = 6;
    float arriveRadius = 2;
    float turnMargin = -1;  // metres; below 0: 0, or kTrailerMargin with a trailer
  };
  static constexpr float kApproachMetres = 8;
  static constexpr float kTrailerMargin = 1.5f;

  explicit DrivePilot(Plan plan) : plan_(std::move(plan)) {}
  // Reads cruise_kmh, approach_kmh, arrive_radius, turn_margin and waypoints.
  static std::unique_ptr<PilotKind> fromPlan(const PlanReader& plan);
  // The same fields, for kinds that drive as one of their steps (they check
  // the other fields themselves).
  static Plan readPlan(const PlanReader& plan);
  static constexpr std::array<std::string_view, 5> kFields = {"waypoints", "cruise_kmh", "approach_kmh",
                                                              "arrive_radius", "turn_margin"};

  bool step(const PilotStep& s) override;
  std::string describe() const override;

 private:
  enum class Phase { WaitVehicle, Drive, Stop, Done };
  struct Handling {
    float lookaheadMin, lookaheadPerMs, lookaheadMax;
    float steerRate;  // full-lock fractions per second
    float lateralAccel;  // m/s^2
  };
  void begin(yw::VehicleController& v);
  bool arrived(yw::VehicleController& v, yw::Vec2 at);
  void drive(const PilotStep& s, yw::VehicleController& v, yw::Vec2 at);

  Plan plan_;
  Phase phase_ = Phase::WaitVehicle;
  yw::WeakRef<yw::VehicleController> vehicle_;
  RouteLine route_;
  Handling handling_{};
  bool trailer_ = false;
  float wheelbase_ = 3;
  int segment_ = 0;
  float along_ = 0;
  float steer_ = 0;
  bool frozenAtStart_ = false;
  const char* stopReason_ = "";
};

}  // namespace autopilot
