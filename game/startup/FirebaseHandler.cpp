/*
 * Gates analytics events on connectivity. onStart initialises the SDK if the network is reachable
 * and starts a first check; the log methods build an event name and pass it to send(), which calls
 * CheckInternet() and drops the event if NetworkService is still false. Dropped events are not
 * queued.
 */
#include "game/startup/FirebaseHandler.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/net/web_request.h"
#include "packages/analytics_sdk/analytics.h"

namespace yw {

FirebaseHandler* FirebaseHandler::instance = nullptr;

void FirebaseHandler::onCreate() { instance = this; }

void FirebaseHandler::onDestroy() {
  // With two components alive, destroying the older one must not clear the pointer to the newer.
  if (instance == this) instance = nullptr;
}

void FirebaseHandler::onStart() {
  if (platform::internetReachability() != Reachability::NotReachable) {
    // Captures nothing of this component: the check may finish after a scene load.
    analytics::checkAndFixDependenciesAsync([](analytics::DependencyStatus status) {
      if (status == analytics::DependencyStatus::Available) {
        analytics::App::defaultInstance();
        analytics::setAnalyticsCollectionEnabled(true);
      } else {
        log::error(std::string("Analytics: Could not resolve all analytics dependencies: ") +
                       analytics::toString(status));
      }
    });
  }
  // Starts the first check early so that later events find an answer. Until one arrives with 200,
  // NetworkService is false and events are dropped.
  CheckInternet();
}

bool FirebaseHandler::CheckInternet() {
  // The routine belongs to this component, so the callback never outlives it.
  startRoutine(CheckInternetConnection([this](bool online) { NetworkService = online; }));
  return NetworkService;
}

Routine FirebaseHandler::CheckInternetConnection(std::function<void(bool)> action) {
  auto request = net::WebRequest::get(
      connectivityCheckUrl, {.timeoutSeconds = double(connectivityCheckTimeout), .maxRedirects = 0});
  co_await request->done();
  const net::WebResult& r = request->result();
  // Exactly 200 counts as online. With redirects off, a login page that a network puts in the way
  // by redirecting is not mistaken for a connection.
  action(!r.networkError() && !r.httpError() && r.status == 200);
}

// Exceptions derived from std::exception are logged here, so an analytics error does not interrupt
// the level code that reported the event.
void FirebaseHandler::send(const std::string& eventName, const std::string& debugLine) {
  try {
    if (!CheckInternet()) return;
    analytics::logEvent(eventName);
    log::debug(debugLine);
  } catch (const std::exception& e) {
    log::error(std::string("Analytics: Error in Analytics: ") + e.what());
  }
}

void FirebaseHandler::logLevelStarted(const std::string& Mode) {
  send("Mode_started_" + Mode, "Analytics: level_started" + Mode);
}

void FirebaseHandler::logLevelStarted(const std::string& Mode, const std::string& levelNo) {
  // The parts join without a separator after the mode: mode "Site" and level "3" give
  // "Mode_started_Sitelevel_started_3".
  send("Mode_started_" + Mode + "level_started_" + levelNo, "Analytics: level_started" + Mode + "_" + levelNo);
}

void FirebaseHandler::logLevelCompleted(const std::string& levelNo) {
  send("Level_completed_" + levelNo, "Analytics: level_completed_" + levelNo);
}

void FirebaseHandler::logLevelCompleted(const std::string& Mode, const std::string& levelNo) {
  send("Mode_completed_" + Mode + "Level_completed_" + levelNo,
       "Analytics: level_completed_" + Mode + "_" + levelNo);
}

void FirebaseHandler::logLevelFailed(int levelNo) {
  const std::string n = std::to_string(levelNo);
  send("level_failed_" + n, "Analytics: level_failed_" + n);
}

void FirebaseHandler::logLevelFailed(const std::string& Mode, const std::string& levelNo) {
  send("Mode_Failed_" + Mode + "Level_Failed_" + levelNo, "Analytics: level_Failed_" + Mode + "_" + levelNo);
}

}  // namespace yw
