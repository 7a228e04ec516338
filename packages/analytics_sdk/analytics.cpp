/*
 * Appends events to a file of JSON lines, reads them back, and reports a dependency status taken
 * from a settings file. One static state object holds the default app and the collection switch:
 * logEvent consults both, defaultInstance creates the app, and resetSdk drops it again. The
 * dependency check and the log reader do not use that state, so they work before the app exists.
 */
#include "packages/analytics_sdk/analytics.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/net/local_service.h"
#include "engine/net/web_request.h"

namespace yw::analytics {
namespace {

constexpr const char* kSettingsFile = "analytics.json";
constexpr const char* kEventFile = "analytics.jsonl";

struct SdkState {
  std::unique_ptr<App> app;
  bool collectionEnabled = true;
};

SdkState& state() {
  static SdkState s;
  return s;
}

// statusFromSettings searches this list, so a new enumerator must be added here as well as in
// toString; otherwise its spelling is logged as unknown and counts as available.
constexpr DependencyStatus kAllStatuses[] = {
    DependencyStatus::Available,           DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,  DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission, DependencyStatus::UnavailableUpdating,
    DependencyStatus::UnavailableUpdateRequired, DependencyStatus::UnavailableOther,
};

DependencyStatus statusFromSettings(const std::string& path, const std::string& text) {
  // The false argument turns parse exceptions off: malformed text yields a discarded value, which
  // the next test catches.
  nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
  if (settings.is_discarded() || !settings.is_object()) {
    log::warning("analytics: " + path + " is not a JSON object; dependencies count as available");
    return DependencyStatus::Available;
  }
  auto it = settings.find("dependencyStatus");
  if (it == settings.end()) return DependencyStatus::Available;
  // A value that is not a string, such as 3, skips the search and ends at the same warning as an
  // unlisted spelling.
  if (it->is_string()) {
    const std::string value = it->get<std::string>();
    for (DependencyStatus s : kAllStatuses)
      if (value == toString(s)) return s;
  }
  log::warning("analytics: " + path + ": unknown dependencyStatus " + it->dump() +
               "; dependencies count as available");
  return DependencyStatus::Available;
}

std::string utcNow() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t secs = system_clock::to_time_t(now);
  // The remainder keeps only the part below one second: 1234567 ms since the epoch gives 567.
  const long ms = long(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  std::tm tm{};
  // gmtime_r fills the local tm instead of a buffer shared between threads.
  gmtime_r(&secs, &tm);
  char buf[96];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 print as 2024-01.
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

}  // namespace

const char* toString(DependencyStatus s) {
  switch (s) {
    case DependencyStatus::Available: return "available";
    case DependencyStatus::UnavailableDisabled: return "unavailable_disabled";
    case DependencyStatus::UnavailableInvalid: return "unavailable_invalid";
    case DependencyStatus::UnavailableMissing: return "unavailable_missing";
    case DependencyStatus::UnavailablePermission: return "unavailable_permission";
    case DependencyStatus::UnavailableUpdating: return "unavailable_updating";
    case DependencyStatus::UnavailableUpdateRequired: return "unavailable_update_required";
    case DependencyStatus::UnavailableOther: return "unavailable_other";
  }
  // Reached only by a value outside the enumeration. With no default label in the switch,
  // compilers can warn about a missing enumerator.
  return "unavailable_other";
}

void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  const std::string path = (std::filesystem::path(platform::persistentDataPath()) / kSettingsFile).string();
  auto request = net::WebRequest::get(net::fileUrl(path));
  // path and done are captured by value because the callback runs after this function has
  // returned.
  request->then([path, done = std::move(done)](const net::WebRequest& r) {
    // No settings file: nothing says otherwise.
    const DependencyStatus status =
        r.result().networkError() ? DependencyStatus::Available : statusFromSettings(path, r.result().body);
    if (done) done(status);
  });
}

App& App::defaultInstance() {
  auto& app = state().app;
  // The private constructor is out of reach for make_unique, hence the plain new. The returned
  // reference is valid until resetSdk destroys the app.
  if (!app) app.reset(new App());
  return *app;
}

void setAnalyticsCollectionEnabled(bool on) { state().collectionEnabled = on; }
bool analyticsCollectionEnabled() { return state().collectionEnabled; }

void logEvent(std::string_view name) {
  SdkState& s = state();
  if (!s.app) throw AnalyticsError("analytics: the default app has not been created");
  if (name.empty()) throw AnalyticsError("analytics: event name is empty");
  // Tested after the two throws, so a missing app or an empty name is reported even while
  // collection is off.
  if (!s.collectionEnabled) return;

  const std::filesystem::path dir = platform::persistentDataPath();
  const std::string path = (dir / kEventFile).string();
  std::error_code ec;
  // A failure here is not reported through ec; an unusable folder shows up as the write error
  // below.
  std::filesystem::create_directories(dir, ec);
  // Names come from game data; dump() escapes them, so a name can never break a line.
  nlohmann::ordered_json line = {{"time", utcNow()}, {"name", std::string(name)}};
  std::ofstream out(path, std::ios::app | std::ios::binary);
  // Indent -1 keeps the object on one line, which readRecentEvents relies on. The replace handler
  // substitutes invalid UTF-8, where the default one would throw.
  out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
  // Flushing before the test lets a failed write of buffered data show in the stream state.
  out.flush();
  if (!out) throw AnalyticsError("analytics: cannot write " + path);
}

void startLocalBackend() {
  net::LocalService::add("analytics", kBackendLatencySeconds, [](const std::string& path) {
    return path == "/" ? net::LocalReply{200, "ok"} : net::LocalReply{404, "not found"};
  });
}

void stopLocalBackend() { net::LocalService::remove("analytics"); }

void resetSdk() {
  state().app.reset();
  state().collectionEnabled = true;
}

std::string eventLogPath(const std::string& dataDir) { return (std::filesystem::path(dataDir) / kEventFile).string(); }

RecentEvents readRecentEvents(const std::string& dataDir, int count) {
  RecentEvents result;
  const std::string path = eventLogPath(dataDir);
  std::ifstream in(path, std::ios::binary);
  if (!in) return result;
  result.fileFound = true;
  // A sliding window over the file, so memory holds about count events however long the log is.
  std::deque<Event> last;
  std::string text;
  for (int lineNo = 1; std::getline(in, text); ++lineNo) {
    // Blank lines are no problem, but they still count, so reported line numbers match the file.
    if (text.empty()) continue;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("name") || !j["name"].is_string() ||
        !j.contains("time") || !j["time"].is_string()) {
      result.problems.push_back(path + " line " + std::to_string(lineNo) + " is not an event; skipped");
      continue;
    }
    // Comes after the validation, so a count of 0 or less returns no events but still lists the
    // problems.
    if (count <= 0) continue;
    last.push_back({j["time"].get<std::string>(), j["name"].get<std::string>()});
    // With count 2 and events a, b, c, adding c makes three and drops a, leaving b, c in file
    // order.
    if (int(last.size()) > count) last.pop_front();
  }
  result.events.assign(last.begin(), last.end());
  return result;
}

}  // namespace yw::analytics
