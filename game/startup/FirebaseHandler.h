#pragma once
// Sends the level events to the analytics SDK, but only while the last
// completed connectivity check was answered with HTTP 200. Every log call
// starts a fresh check, so its answer gates the next call, not this one.
#include <functional>
#include <string>

#include "engine/scene/component.h"
#include "packages/analytics_sdk/analytics.h"

namespace yw {

class FirebaseHandler : public Component {
 public:
  // The component created last; cleared when it is destroyed.
  static FirebaseHandler* instance;

  // Result of the last completed connectivity check.
  bool NetworkService = false;

  // Scene values (set where the scene is built): the connectivity check's address (it must answer 200 when
  // online; redirects are not followed) and how long the check may take. The
  // default is the analytics backend's own address.
  std::string connectivityCheckUrl = analytics::kBackendUrl;
  float connectivityCheckTimeout = 10;

  void onCreate() override;
  void onStart() override;
  void onDestroy() override;

  void logLevelStarted(const std::string& Mode);
  void logLevelStarted(const std::string& Mode, const std::string& levelNo);
  void logLevelCompleted(const std::string& levelNo);
  void logLevelCompleted(const std::string& Mode, const std::string& levelNo);
  void logLevelFailed(int levelNo);
  void logLevelFailed(const std::string& Mode, const std::string& levelNo);

  // Starts a check and returns the previous result at once.
  bool CheckInternet();
  Routine CheckInternetConnection(std::function<void(bool)> action);

 private:
  void send(const std::string& eventName, const std::string& debugLine);
};

}  // namespace yw
