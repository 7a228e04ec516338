#pragma once
// Turns the collectable coins off for good on a device with less than 2 GB of
// memory: stores "Coinsoff" = 1 at start, which CoinsOffOnegb reads. Never
// stores 0, so a device once found short stays so.
#include "engine/scene/component.h"

namespace yw {

class DeviceMemCheck : public Component {
 public:
  void onCreate() override;
  void onStart() override;

  int memoryMB() const { return deviceMem; }

 private:
  int deviceMem = 0;        // MB, as the device reports it
  int deviceMemNeeded = 0;  // MB
};

}  // namespace yw
