#pragma once
// On the level panel: when the panel first opens in an excavator mode, raises
// that mode's high-water key and unlocks up to it, so levels reached earlier
// stay open after a replay lowered the level key.
#include "engine/scene/component.h"

namespace yw {

class YardworksMainMenu;

class YardworksLevelSelectionSet : public Component {
 public:
  YardworksMainMenu* mainScript = nullptr;

  void onStart() override;
};

}  // namespace yw
