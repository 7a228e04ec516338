#include "autopilot/kind_registry.h"

#include "autopilot/drive_pilot.h"
#include "autopilot/forklift_pilot.h"
#include "autopilot/plan_reader.h"

namespace autopilot {

const std::vector<std::string_view>& KindRegistry::known() {
  static const std::vector<std::string_view> kinds{"drive", "forklift"};
  return kinds;
}

std::unique_ptr<PilotKind> KindRegistry::make(const PlanReader& plan) {
  const std::string kind = plan.kind();
  if (kind == "drive") return DrivePilot::fromPlan(plan);
  if (kind == "forklift") return ForkliftPilot::fromPlan(plan);
  std::string list;
  for (std::string_view k : known()) list += (list.empty() ? "" : ", ") + std::string(k);
  plan.fail("/kind", "unknown kind \"" + kind + "\" (known: " + list + ")");
}

}  // namespace autopilot
