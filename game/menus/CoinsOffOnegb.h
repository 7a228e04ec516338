#pragma once
// Hides its list of coin objects whenever it is enabled and "Coinsoff" is 1
// (a low-memory device, see DeviceMemCheck). Checked on every enable, so a
// list shown again by a level set-up is hidden again when the object returns.
#include <vector>

#include "engine/scene/component.h"

namespace yw {

class CoinsOffOnegb : public Component {
 public:
  std::vector<GameObject*> CoinsOff;

  void onEnable() override;
};

}  // namespace yw
