#pragma once
// Makes the kind a level's autopilot entry names.
#include <memory>
#include <string_view>
#include <vector>

#include "autopilot/pilot_kind.h"

namespace autopilot {

class PlanReader;

class KindRegistry {
 public:
  // Throws PlanError for an unknown kind or a bad field.
  static std::unique_ptr<PilotKind> make(const PlanReader& plan);
  static const std::vector<std::string_view>& known();
};

}  // namespace autopilot
