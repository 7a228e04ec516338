#pragma once
// Publishes the game's identifier: logs it and stores it under "GameId" when
// created, for the start-up scene to name its picture files by.
#include <string>

#include "engine/scene/component.h"

namespace yw {

class GameId : public Component {
 public:
  std::string gameid;

  void onCreate() override;
};

}  // namespace yw
