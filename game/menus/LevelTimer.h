#pragma once
// Shows the time spent in the level, "Level Time: MM:SS", counting up in
// scaled time to the limit the mission set-up gives it; while time is stopped
// (pause, end panels) the display stands still. At the limit it just stops:
// nothing fails and nothing is announced. The whole seconds also go to the
// mission manager's `currentLevelTime`.
//
// Each SetLevelTime starts another routine; several may run at once and each
// writes the same text and field every frame.
#include "engine/scene/component.h"
#include "engine/scene/routine.h"

namespace yw {

class Text;

class LevelTimer : public Component {
 public:
  Text* timerText = nullptr;

  void SetLevelTime(int levelTime);

  // The limit of the last SetLevelTime (0 before any), and the seconds
  // counted toward it, for tools that watch a level (autopilot, state dump).
  int limit() const { return limit_; }
  float count() const { return count_; }

 private:
  int limit_ = 0;
  float count_ = 0;
  Routine ReloadTimer(float reloadTimeInSeconds);
};

}  // namespace yw
