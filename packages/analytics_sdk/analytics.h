#pragma once
// The analytics SDK, backed by a local event log.
//
//   checkAndFixDependenciesAsync(done)  done(status) on the main thread, a later frame
//   App::defaultInstance()              creates the default app; events need it
//   setAnalyticsCollectionEnabled(on)   off: events are dropped
//   logEvent(name)                      one JSON line in <data>/analytics.jsonl
//   startLocalBackend()                 the backend answers at kBackendUrl
//
// The dependency status is "available" unless <data>/analytics.json says
// otherwise, e.g. {"dependencyStatus": "unavailable_missing"}. <data> is the
// platform's persistent data folder at the time of the call. All calls belong
// on the main thread; only the settings file is read on another thread.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace yw::analytics {

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableUpdateRequired,
  UnavailableOther,
};

// The settings file's spelling: "available", "unavailable_missing", ...
const char* toString(DependencyStatus s);

// Thrown by logEvent when the event cannot be recorded.
class AnalyticsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Completes on the main thread once the settings file has been read (the
// engine must be running frames). A missing file means available; an
// unreadable or unknown value is logged and also counts as available.
void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);

class App {
 public:
  static App& defaultInstance();
  const std::string& name() const { return name_; }

 private:
  App() = default;
  std::string name_ = "[DEFAULT]";
};

void setAnalyticsCollectionEnabled(bool on);
bool analyticsCollectionEnabled();

// Appends {"time": ISO-8601 UTC, "name": name} and flushes. Throws
// AnalyticsError before the default app exists, for an empty name, or when the
// log cannot be written. Dropped silently while collection is disabled.
void logEvent(std::string_view name);

// The backend this SDK reports to is a local service ("analytics", 50 ms of
// latency on the engine's unscaled clock); its address answers a GET with 200
// while it runs and the platform reports internet reachability, as the real
// one does when the device is online. Idempotent.
inline constexpr const char* kBackendUrl = "local://analytics/";
inline constexpr double kBackendLatencySeconds = 0.05;
void startLocalBackend();
void stopLocalBackend();

// Forgets the default app and restores collection to enabled (tests, shutdown).
void resetSdk();

// Reading the log back (the command line's "analytics tail").
struct Event {
  std::string time;
  std::string name;
};
struct RecentEvents {
  bool fileFound = false;
  std::vector<Event> events;          // oldest first, at most the count asked for
  std::vector<std::string> problems;  // one line per unreadable log line
};
std::string eventLogPath(const std::string& dataDir);
RecentEvents readRecentEvents(const std::string& dataDir, int count);

}  // namespace yw::analytics
