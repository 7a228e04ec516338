/*
 * Counts a level's time in a routine that advances once per frame, passes the whole seconds to the
 * mission manager and formats them for the text.
 */
#include "game/menus/LevelTimer.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "game/core/MissionHost.h"

namespace yw {

void LevelTimer::SetLevelTime(int levelTime) {
  limit_ = levelTime;
  count_ = 0;
  startRoutine(ReloadTimer(float(levelTime)));
}

Routine LevelTimer::ReloadTimer(float reloadTimeInSeconds) {
  float counter = 0;
  bool toldNoLinks = false, toldNoText = false;
  // A limit of 0 ends the routine at once, with text and manager untouched. The frame's time is
  // added before it is shown, so the last value can pass the limit by part of a frame.
  while (counter < reloadTimeInSeconds) {
    counter += time::deltaTime();
    count_ = counter;
    if (MissionHost::Construction* gm = MissionHost::Construction::current) {
      gm->currentLevelTime = int(counter);
    } else if (!toldNoLinks) {
      toldNoLinks = true;  // once per routine, not once per frame
      MissionHost::construction(*this, "LevelTimer", "storing currentLevelTime");
    }
    if (timerText) {
      const int whole = int(counter);
      char line[40];
      // 125.7 seconds is cut to 125 and shown as 02:05. Minutes do not wrap into hours: 3700
      // seconds reads 61:40.
      const int n = std::snprintf(line, sizeof line, "Level Time: %02d:%02d", whole / 60, whole % 60);
      timerText->text.assign(line, size_t(n));  // reuses the text's buffer
    } else if (!toldNoText) {
      toldNoText = true;
      log::error("LevelTimer on " + gameObject().name() + ": timerText is not set; the time is not shown");
    }
    co_await nextFrame();
  }
}

}  // namespace yw
