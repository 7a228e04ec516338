#pragma once
// Kind "stages": plays kinds one after another, for levels whose task has
// parts a different kind plays (drive to a stand, then dig; tip at the bay,
// then load the excavator onto the low-loader). Each stage runs until it says
// it has done its part.
#include <memory>
#include <vector>

#include "autopilot/pilot_kind.h"

namespace autopilot {

class PlanReader;

class StagesPilot : public PilotKind {
 public:
  explicit StagesPilot(std::vector<std::unique_ptr<PilotKind>> stages) : stages_(std::move(stages)) {}
  // Reads "stages": an array of entries, each with its own "kind".
  static std::unique_ptr<PilotKind> fromPlan(const PlanReader& plan);

  bool step(const PilotStep& s) override;
  std::string describe() const override;

 private:
  std::vector<std::unique_ptr<PilotKind>> stages_;
  size_t current_ = 0;
};

}  // namespace autopilot
