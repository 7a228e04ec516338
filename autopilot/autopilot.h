#pragma once
// Plays a loaded level to its end as a player would: it closes the briefing
// with its continue button, hands the main part to the level's kind (drive,
// ...), then waits for the end panel without touching anything. Call
// afterFrame() after every frame; what it does reaches the game at the start
// of the next frame, through the input system only.
//
// Result: complete (a completion panel is shown: "CompletePanel" or
// "MissionCompletePanel"), failed ("FailPanel" or "MissionFailPanel"), or
// timeout (no panel within the level timer's limit + 60 simulated seconds, or
// kNoTimerBudget when no timer tells its limit). Simulated time is the sum of
// the frames' unscaled deltas, so stopped time (panels, pause) still counts.
#include <memory>
#include <string>

#include "autopilot/level_id.h"
#include "autopilot/pilot_kind.h"
#include "autopilot/player_hands.h"
#include "autopilot/scene_watch.h"

namespace yw {
class InputSystem;
}

namespace autopilot {

class Autopilot {
 public:
  enum class Result { Running, Complete, Failed, Timeout };

  // Reads the level's key now (call after the keys are written, before the
  // scene plays).
  Autopilot(LevelId level, std::unique_ptr<PilotKind> kind, yw::InputSystem& input);

  void afterFrame();
  // Ends a run that was cut short (frames ran out, the window closed) as a timeout.
  void giveUp();

  Result result() const { return result_; }
  bool finished() const { return result_ != Result::Running; }
  double simSeconds() const { return simS_; }
  // level=L3 result=complete sim_s=41.37 wall_ms=812 key=CurrentLevel:3->4
  std::string resultLine(long long wallMs) const;
  // What it was doing, for a timeout's log line.
  std::string describe() const;

  static constexpr double kNoTimerBudget = 600;
  static constexpr double kTimerGrace = 60;
  // Without a briefing panel by then, the level has none.
  static constexpr double kBriefingWait = 5;
  // Between two taps on the continue button.
  static constexpr double kTapInterval = 0.5;

 private:
  enum class Phase { Briefing, Play, Wait };
  void checkEnd();
  void briefing();

  LevelId level_;
  std::unique_ptr<PilotKind> kind_;
  PlayerHands hands_;
  SceneWatch watch_;
  int chatting_, continue_, complete_[2], fail_[2];
  Phase phase_ = Phase::Briefing;
  Result result_ = Result::Running;
  int keyAtStart_ = 0;
  double startTime_ = -1;
  double simS_ = 0;
  double lastTap_ = -1e9;
  double budget_ = kNoTimerBudget;
  bool sawBriefing_ = false;
  long long lastTimerRead_ = -1000000;
};

}  // namespace autopilot
