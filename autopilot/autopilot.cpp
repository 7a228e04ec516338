/*
 * Runs one level from briefing to end panel, one afterFrame() call per frame. Each call updates
 * the simulated clock, refreshes the scene watch, checks for an end and only then lets the current
 * phase act through the hands. The phases go Briefing, Play, Wait and never back. Once a result is
 * set, later calls return at once, so the first result stands.
 */
#include "autopilot/autopilot.h"

#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/settings_store.h"
#include "engine/scene/engine.h"
#include "engine/scene/game_object.h"

namespace autopilot {

namespace {
constexpr long long kTimerReadFrames = 60;
const char* resultName(Autopilot::Result r) {
  switch (r) {
    case Autopilot::Result::Complete: return "complete";
    case Autopilot::Result::Failed: return "failed";
    case Autopilot::Result::Timeout: return "timeout";
    case Autopilot::Result::Running: break;
  }
  return "running";
}
}  // namespace

Autopilot::Autopilot(LevelId level, std::unique_ptr<PilotKind> kind, yw::InputSystem& input)
    : level_(level), kind_(std::move(kind)), hands_(input) {
  chatting_ = watch_.watch("Chatting");
  continue_ = watch_.watch("ContinueButton");
  complete_[0] = watch_.watch("CompletePanel");
  complete_[1] = watch_.watch("MissionCompletePanel");
  fail_[0] = watch_.watch("FailPanel");
  fail_[1] = watch_.watch("MissionFailPanel");
  keyAtStart_ = yw::prefs().getInt(level_.key());
}

void Autopilot::checkEnd() {
  // Completion is tested before failure, and both before the time budget, so a panel that shows in
  // the very frame the budget runs out still decides the result.
  if (watch_.visible(complete_[0]) || watch_.visible(complete_[1])) {
    result_ = Result::Complete;
  } else if (watch_.visible(fail_[0]) || watch_.visible(fail_[1])) {
    result_ = Result::Failed;
  } else if (simS_ > budget_) {
    result_ = Result::Timeout;
    yw::log::error("Autopilot " + level_.text() + ": no end panel after " + std::to_string(int(budget_)) +
                   " simulated seconds; " + describe());
  }
  if (finished()) hands_.letGo();
}

void Autopilot::briefing() {
  if (watch_.visible(chatting_)) {
    sawBriefing_ = true;
    yw::GameObject* button = watch_.shown(continue_);
    if (!button || simS_ - lastTap_ < kTapInterval) return;
    // lastTap_ moves only when the tap was accepted, so a refused one is tried again next frame.
    // Its start value of -1e9 lets the first tap go out without waiting.
    if (auto at = SceneWatch::pressPoint(*button); at && hands_.tap(*at)) lastTap_ = simS_;
    return;
  }
  // Closed, or never opened.
  if (sawBriefing_ || simS_ > kBriefingWait) phase_ = Phase::Play;
}

void Autopilot::afterFrame() {
  if (finished()) return;
  yw::Engine& e = yw::Engine::current();
  // The clock starts at the beginning of the first frame, not its end: with an unscaled time of
  // 10.02 and a delta of 0.02 it starts at 10.00, and simS_ is 0.02 after that frame.
  if (startTime_ < 0) startTime_ = e.unscaledTime() - e.unscaledDeltaTime();
  const double before = simS_;
  simS_ = e.unscaledTime() - startTime_;
  hands_.beginStep();
  watch_.refresh(e.frameCount());
  if (e.frameCount() - lastTimerRead_ >= kTimerReadFrames) {
    lastTimerRead_ = e.frameCount();
    const SceneWatch::Timer t = watch_.watchedTimer(e.frameCount());
    // Read again every 60 frames, so a timer that appears later still sets the budget: a limit of
    // 120 gives 180 seconds. The first frame reads at once because lastTimerRead_ starts far below
    // zero.
    budget_ = t.limit > 0 ? double(t.limit) + kTimerGrace : kNoTimerBudget;
  }
  checkEnd();
  // checkEnd() has just let go of the controls; a phase run now could press them again.
  if (finished()) return;
  switch (phase_) {
    case Phase::Briefing: briefing(); break;
    case Phase::Play:
      if (kind_->step({watch_, hands_, float(simS_ - before), simS_})) phase_ = Phase::Wait;
      break;
    case Phase::Wait: break;  // hands as the kind left them: no gas, hand brake on
  }
}

void Autopilot::giveUp() {
  if (finished()) return;
  result_ = Result::Timeout;
  yw::log::error("Autopilot " + level_.text() + ": the run ended before an end panel; " + describe());
  hands_.letGo();
}

std::string Autopilot::describe() const {
  if (phase_ == Phase::Briefing)
    return sawBriefing_ ? "the briefing is open and its continue button cannot be pressed"
                        : "waiting for the briefing";
  return kind_->describe();
}

std::string Autopilot::resultLine(long long wallMs) const {
  char line[200];
  std::snprintf(line, sizeof line, "level=%s result=%s sim_s=%.2f wall_ms=%lld key=%s:%d->%d", level_.text().c_str(),
                resultName(result_), simS_, wallMs, level_.key(), keyAtStart_, yw::prefs().getInt(level_.key()));
  return line;
}

}  // namespace autopilot
