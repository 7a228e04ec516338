/*
 * Turns the "kind" string of a level's entry into the pilot object that plays it, by passing the
 * same reader on to that kind's own fromPlan. The list of names and the chain of comparisons are
 * separate: a new kind needs a line in both, since the list only feeds the error text.
 */
#include "autopilot/kind_registry.h"

#include "autopilot/dig_pilot.h"
#include "autopilot/drive_pilot.h"
#include "autopilot/dump_truck_pilot.h"
#include "autopilot/forklift_pilot.h"
#include "autopilot/low_loader_pilot.h"
#include "autopilot/plan_reader.h"
#include "autopilot/snow_pilot.h"
#include "autopilot/stages_pilot.h"
#include "autopilot/stand_pilot.h"

namespace autopilot {

const std::vector<std::string_view>& KindRegistry::known() {
  static const std::vector<std::string_view> kinds{"drive", "forklift", "stand", "dig", "dumptruck", "lowloader", "snow", "stages"};
  return kinds;
}

std::unique_ptr<PilotKind> KindRegistry::make(const PlanReader& plan) {
  const std::string kind = plan.kind();
  if (kind == "drive") return DrivePilot::fromPlan(plan);
  if (kind == "forklift") return ForkliftPilot::fromPlan(plan);
  if (kind == "stand") return StandPilot::fromPlan(plan);
  if (kind == "dig") return DigPilot::fromPlan(plan);
  if (kind == "dumptruck") return DumpTruckPilot::fromPlan(plan);
  if (kind == "lowloader") return LowLoaderPilot::fromPlan(plan);
  if (kind == "snow") return SnowPilot::fromPlan(plan);
  if (kind == "stages") return StagesPilot::fromPlan(plan);
  std::string list;
  for (std::string_view k : known()) list += (list.empty() ? "" : ", ") + std::string(k);
  // fail throws, so no path leaves this function without a value. An entry with "kind": "fly" ends
  // here, with the known names joined by commas.
  plan.fail("/kind", "unknown kind \"" + kind + "\" (known: " + list + ")");
}

}  // namespace autopilot
