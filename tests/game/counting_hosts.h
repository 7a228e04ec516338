#pragma once
// Mission hosts for the callers' tests: each hook counts its calls. A test
// makes one current for its duration and clears it after.
#include "game/core/MissionHost.h"

namespace yw::testing {

struct CountingConstruction : MissionHost::Construction {
  int completed = 0, failed = 0, controlChanges = 0;
  void MissionComplete() override { ++completed; }
  void MissionFail() override { ++failed; }
  void ChangeControl() override { ++controlChanges; }
};

struct CountingExcavator : MissionHost::Excavator {
  int completed = 0, failed = 0, controlLevel15 = 0;
  void MissionComplete() override { ++completed; }
  void MissionFail() override { ++failed; }
  void SetControlLevel15() override { ++controlLevel15; }
};

// Makes both hosts current while alive.
struct HostsCurrent {
  HostsCurrent(MissionHost::Construction* gm, MissionHost::Excavator* ex) {
    MissionHost::Construction::current = gm;
    MissionHost::Excavator::current = ex;
  }
  ~HostsCurrent() {
    MissionHost::Construction::current = nullptr;
    MissionHost::Excavator::current = nullptr;
  }
};

}  // namespace yw::testing
