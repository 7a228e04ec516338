#pragma once
// Kind "forklift": plays a forklift level as a list of steps from its level
// file: lower or raise the forks (holding the on-screen lift button while it
// can be pressed, else Page Up / Page Down), drive along waypoints, reverse
// (straight or swinging to a heading), creep, give a short burst of gas,
// wait, each until its event: the body snapped into a pose (a jump between
// two frames, or the body frozen), an object shown or hidden, a load on the
// forks or set down, the player handed to another vehicle. The last step may
// be "truck": the drive kind takes the truck to its place.
//
// Watchdogs: a step that waits longer than its limit, the body frozen with
// no event for kFrozenLimit seconds, a load still on the forks after its
// set-down, and the lift buttons hidden when a lift is needed (the keys take
// over) each log one line; the first two stop the pilot, so the run ends as
// a timeout with the step in its log line.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autopilot/pilot_kind.h"
#include "autopilot/route_line.h"
#include "engine/core/math.h"

namespace yw {
class VehicleController;
}

namespace autopilot {

class PlanReader;

class ForkliftPilot : public PilotKind {
 public:
  struct Until {
    enum class What { None, Snap, Shown, Hidden, Loaded, Unloaded, OtherVehicle, Frozen, Free } what = What::None;
    std::string name;
  };
  struct Step {
    enum class Op { Forks, Drive, Reverse, Creep, Gas, Wait, Truck } op = Op::Wait;
    float height = 0;         // Forks: target carriage height; below 0 none (until only)
    bool up = false;          // Forks: direction
    std::vector<yw::Vec2> path;  // Drive, Truck: world (x, z)
    float metres = 0;         // Reverse, Creep: distance
    std::optional<float> heading;  // Reverse: swing to this yaw (degrees)
    float kmh = 5;
    float seconds = 0;        // Gas, Wait
    float limit = 40;         // watchdog, simulated seconds
    Until until;
    std::string text;         // for describe()
  };
  static constexpr float kFrozenLimit = 10;
  static constexpr float kSnapJump = 0.25f;  // metres between two frames
  static constexpr float kArrive = 0.6f;

  explicit ForkliftPilot(std::vector<Step> steps, std::unique_ptr<PilotKind> truck);
  // Reads "steps" (and "truck_waypoints" for the truck stage).
  static std::unique_ptr<PilotKind> fromPlan(const PlanReader& plan);

  bool step(const PilotStep& s) override;
  std::string describe() const override;

 private:
  bool met(const PilotStep& s, const Until& u, yw::VehicleController& v);
  void begin(const PilotStep& s, yw::VehicleController& v);
  bool run(const PilotStep& s, yw::VehicleController& v);  // true once the step is done
  bool forks(const PilotStep& s, bool up);
  void steerAlong(const PilotStep& s, yw::VehicleController& v, float kmh);
  void stopForks(const PilotStep& s);
  void giveUp(const std::string& why);
  float carriageHeight(const PilotStep& s) const;
  bool onForks(const PilotStep& s, int slot) const;

  std::vector<Step> steps_;
  std::unique_ptr<PilotKind> truck_;
  size_t index_ = 0;
  bool started_ = false;
  bool stuck_ = false;
  std::string stuckWhy_;
  double stepStart_ = 0;
  double frozenSince_ = -1;
  yw::Vec3 lastPos_{0, 0, 0};
  bool havePos_ = false;
  bool jumped_ = false;
  bool frozenBefore_ = false;
  yw::Vec3 stepFrom_{0, 0, 0};
  float steer_ = 0;
  RouteLine route_;
  float along_ = 0;
  int segment_ = 0;
  yw::VehicleController* forklift_ = nullptr;
  bool warnedHandles_ = false;
  // Watched names.
  int carriage_ = -1, liftUp_ = -1, liftDown_ = -1;
  std::vector<int> slots_;  // per step: the until object's slot, or -1
  int loadCheck_ = -1;      // a load that must be off the forks once the step is done
  bool watched_ = false;
};

}  // namespace autopilot
