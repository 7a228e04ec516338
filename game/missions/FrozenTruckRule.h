#pragma once
// The frozen-truck release, added to every vehicle controller's per-frame
// update while a mission manager holds one of these (from its start until it
// is destroyed). With gas at least 0.1 a controller releases all constraints
// of its own body: in the construction site ("GameMode" 0) only while the
// construction manager's `setConstraints` is still false, which it then sets
// (logging "setConstraints is being done"); in the excavator mode in manual
// levels 2, 4, 7, 8 and 9. Below that gas nothing is read.
namespace yw {

class VehicleController;

class FrozenTruckRule {
 public:
  FrozenTruckRule();
  ~FrozenTruckRule();
  FrozenTruckRule(const FrozenTruckRule&) = delete;
  FrozenTruckRule& operator=(const FrozenTruckRule&) = delete;

  static void apply(VehicleController& vehicle);

 private:
  int hook_ = 0;
};

}  // namespace yw
