/*
 * Plays a list of pilots in order, passing each step to the current one and reporting done once
 * the last has finished.
 */
#include "autopilot/stages_pilot.h"

#include "autopilot/kind_registry.h"
#include "autopilot/plan_reader.h"

namespace autopilot {

std::unique_ptr<PilotKind> StagesPilot::fromPlan(const PlanReader& r) {
  r.onlyFields({"kind", "stages"});
  std::vector<std::unique_ptr<PilotKind>> stages;
  for (const PlanReader& stage : r.children("stages")) {
    // Refused before the registry builds the stage, which keeps nesting to one level.
    if (stage.kind() == "stages") stage.fail("/kind", "a stage cannot hold stages");
    stages.push_back(KindRegistry::make(stage));
  }
  return std::make_unique<StagesPilot>(std::move(stages));
}

bool StagesPilot::step(const PilotStep& s) {
  while (current_ < stages_.size()) {
    if (!stages_[current_]->step(s)) return false;
    ++current_;
    // Returns after each finished stage, so the next one starts on the following step.
    return current_ == stages_.size();
  }
  return true;
}

std::string StagesPilot::describe() const {
  // After the end this stays on the last stage, avoiding an index past the list.
  const size_t at = current_ < stages_.size() ? current_ : stages_.size() - 1;
  return "stage " + std::to_string(at + 1) + " of " + std::to_string(stages_.size()) + ": " +
         stages_[at]->describe();
}

}  // namespace autopilot
