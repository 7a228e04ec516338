/*
 * Turns game events into analytics event names and passes them to LogEvent, the one place that
 * calls the SDK and catches its exceptions. The methods keep no state of their own apart from the
 * shared Instance pointer.
 */
#include "game/startup/GAnalytics.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "packages/analytics_sdk/analytics.h"

namespace yw {

GAnalytics* GAnalytics::Instance = nullptr;

void GAnalytics::onCreate() {
  if (!Instance) Instance = this;
  // Applies to each component created, not only the one held in Instance, so their objects survive
  // scene loads.
  GameObject::dontDestroyOnLoad(&gameObject());
}

void GAnalytics::onDestroy() {
  if (Instance == this) Instance = nullptr;
}

void GAnalytics::LogEvent(const std::string& Message) {
  // A failed event must not take the caller's handler down with it.
  try {
    analytics::logEvent(Message);
  } catch (const std::exception& e) {
    log::error(std::string("GAnalytics: Error in Analytics: ") + e.what());
  }
}

void GAnalytics::OpenGarageEventLog() { LogEvent("OpenGarage"); }

void GAnalytics::MissionOrLevelStartedEventLog(int LevelNumber, const std::string& GameMode) {
  LogEvent("LevelStarted_GameMode_" + GameMode + std::to_string(LevelNumber));
}

void GAnalytics::MissionOrLevelCompletedEventLog(const std::string& GameMode, int LevelNumber, int /*LevelScore*/,
                                                 bool IsMissionSuccessful) {
  // Success and failure share one event prefix: mode "Site", level 3 and success give
  // "LC_Site3_MS__Successfull". Changing the spelling or the double underscore would start a
  // separate event in the statistics.
  LogEvent("LC_" + GameMode + std::to_string(LevelNumber) + "_MS_" +
           (IsMissionSuccessful ? "_Successfull" : "_Failed"));
}

void GAnalytics::PauseEventLog() { LogEvent("GamePaused"); }

void GAnalytics::BackToMenuFromPauseEventLog() {}

void GAnalytics::BackToMenuFromMissionResultEventLog() { LogEvent("BackToMenuFromMission"); }

void GAnalytics::NextFromMissionResultEventLog() { LogEvent("NextMissionFromGameOver"); }

void GAnalytics::InitializeGameAnalytics() {}

void GAnalytics::LogResourceEvent(bool /*isAdd*/, int /*Ammount*/, const std::string& /*ItemType*/) {}

}  // namespace yw
