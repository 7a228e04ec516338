/*
 * Covers the analytics SDK by itself: the dependency check, the rule that events need a default
 * app, the JSON line log and reading it back. Events go in through logEvent() and are examined
 * twice, as raw lines for the format and through readRecentEvents() for the content. Settings and
 * log share the fixture's temp folder, so a test prepares a situation by writing files there. The
 * dependency check answers through a callback on a later frame, which is why that test runs the
 * engine.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/scene/engine.h"
#include "tests/engine/net/frames_until.h"
#include "tests/temp_dir.h"
#include "tests/packages/analytics_sdk/analytics_fixture.h"
#include "packages/analytics_sdk/analytics.h"

using namespace yw;
using analytics::DependencyStatus;

namespace {

struct AnalyticsSdkTest : test::AnalyticsFixture {
  // Bypasses the SDK's reader so that the raw format can be checked. A missing file gives an empty
  // list, since the first getline fails.
  std::vector<std::string> logLines() const {
    std::vector<std::string> lines;
    std::ifstream in(analytics::eventLogPath(data.str()));
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }
};

// {"time":"YYYY-MM-DDTHH:MM:SS.mmmZ","name":"..."}
bool isEventLine(const std::string& l) {
  // In the stamp pattern a 'd' stands for any digit, and every other character must match itself.
  const std::string head = R"({"time":")", stamp = "dddd-dd-ddTdd:dd:dd.dddZ", mid = R"(","name":")";
  // The length check comes first and keeps the indexing below in range. The fixed parts take 9, 24
  // and 10 characters, plus 2 for the closing quote and brace, so a line under 45 is rejected.
  if (l.size() < head.size() + stamp.size() + mid.size() + 2 || l.compare(0, head.size(), head) != 0) return false;
  for (size_t i = 0; i < stamp.size(); ++i) {
    const char c = l[head.size() + i];
    // The cast is needed because isdigit is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    if (stamp[i] == 'd' ? !std::isdigit(static_cast<unsigned char>(c)) : c != stamp[i]) return false;
  }
  // The name between the fixed parts is not examined here; the read-back comparison covers it.
  return l.compare(head.size() + stamp.size(), mid.size(), mid) == 0 && l.ends_with("\"}");
}

}  // namespace

TEST_F(AnalyticsSdkTest, DependencyStatusComesFromTheSettingsFileAndDefaultsToAvailable) {
  struct Case {
    const char* settings;  // null: no file
    DependencyStatus status;
    const char* warning;   // expected log line, or null
  };
  // A missing file, a missing key, broken JSON and a value of the wrong type all count as
  // available. Only the last two are worth a log line.
  const Case cases[] = {
      {nullptr, DependencyStatus::Available, nullptr},
      {R"({"dependencyStatus": "available"})", DependencyStatus::Available, nullptr},
      {R"({"dependencyStatus": "unavailable_missing"})", DependencyStatus::UnavailableMissing, nullptr},
      {R"({"dependencyStatus": "unavailable_update_required"})", DependencyStatus::UnavailableUpdateRequired,
       nullptr},
      {R"({"other": 1})", DependencyStatus::Available, nullptr},
      {"{not json", DependencyStatus::Available, " is not a JSON object; dependencies count as available"},
      {R"({"dependencyStatus": 3})", DependencyStatus::Available,
       ": unknown dependencyStatus 3; dependencies count as available"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings ? c.settings : "no file");
    // Removes the file of the case before, which would otherwise be read by a case that wants
    // none.
    std::filesystem::remove(data.path / "analytics.json");
    if (c.settings) data.write("analytics.json", c.settings);
    logs.clear();
    // Empty until the callback runs, which separates "no answer yet" from any real status.
    std::optional<DependencyStatus> got;
    analytics::checkAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
    EXPECT_FALSE(got) << "completion must come on a later frame";
    ASSERT_TRUE(test::framesUntil(engine, [&] { return got.has_value(); }));
    EXPECT_EQ(*got, c.status);
    if (c.warning) {
      const std::string expected = "analytics: " + (data.path / "analytics.json").string() + c.warning;
      EXPECT_TRUE(logs.contains(expected)) << expected;
    }
  }
}

TEST_F(AnalyticsSdkTest, EventsAreRejectedUntilTheDefaultAppExists) {
  EXPECT_THROW(analytics::logEvent("early"), analytics::AnalyticsError);
  analytics::App::defaultInstance();
  // An empty name is refused even with the app in place. Neither refused call leaves a trace, as
  // the single recorded event shows.
  EXPECT_THROW(analytics::logEvent(""), analytics::AnalyticsError);
  analytics::logEvent("on_time");
  EXPECT_EQ(events(), std::vector<std::string>{"on_time"});
}

TEST_F(AnalyticsSdkTest, EveryEventIsOneJsonLineWithItsNameEscaped) {
  analytics::App::defaultInstance();
  // The quotes, line breaks and the name shaped like a second record would end the string or the
  // line early if they were written unescaped.
  const std::vector<std::string> names = {
      "level_failed_7",
      "Mode_started_success :6",
      "quote\" back\\slash",
      "line\nbreak\r\t",
      R"(forged"},{"time":"x","name":"evil)",
      "Grüße ✓",
  };
  for (auto& n : names) analytics::logEvent(n);
  const auto lines = logLines();
  ASSERT_EQ(lines.size(), names.size());  // a newline in a name never splits a line
  for (auto& l : lines) EXPECT_TRUE(isEventLine(l)) << l;
  // Reading back must undo the escaping exactly and keep the order of writing.
  EXPECT_EQ(events(), names);
}

TEST_F(AnalyticsSdkTest, CollectionSwitchDropsEventsWhileOff) {
  analytics::App::defaultInstance();
  analytics::setAnalyticsCollectionEnabled(false);
  // Dropped for good, not held back: it does not turn up once collection is on again.
  analytics::logEvent("while_off");
  analytics::setAnalyticsCollectionEnabled(true);
  analytics::logEvent("while_on");
  EXPECT_EQ(events(), std::vector<std::string>{"while_on"});
}

TEST_F(AnalyticsSdkTest, AnUnwritableLogIsReportedAsAnError) {
  analytics::App::defaultInstance();
  // The data folder is a regular file: neither it nor the log can be created.
  const std::string blocker = data.write("not_a_folder", "x");
  // The fixture's destructor puts the earlier path back, so the redirection ends with this test.
  platform::setPersistentDataPath(blocker);
  try {
    analytics::logEvent("lost");
    // Without this, a call that returned quietly would let the test pass.
    FAIL() << "expected AnalyticsError";
  } catch (const analytics::AnalyticsError& e) {
    EXPECT_EQ(std::string(e.what()), "analytics: cannot write " + blocker + "/analytics.jsonl");
  }
}

TEST_F(AnalyticsSdkTest, ReadingBackKeepsTheLastEventsAndNamesBadLines) {
  EXPECT_FALSE(analytics::readRecentEvents(data.str(), 5).fileFound);
  data.write("analytics.jsonl",
             R"({"time":"t1","name":"a"})"
             "\n"
             "garbage\n"
             "\n"
             R"({"time":"t2","name":"b"})"
             "\n"
             R"({"time":"t3"})"
             "\n"
             R"({"time":"t4","name":"c"})"
             "\n");
  // The limit counts valid events only: b and c are returned although a bad line lies between
  // them.
  const auto recent = analytics::readRecentEvents(data.str(), 2);
  EXPECT_TRUE(recent.fileFound);
  ASSERT_EQ(recent.events.size(), 2u);
  EXPECT_EQ(recent.events[0].time, "t2");
  EXPECT_EQ(recent.events[0].name, "b");
  EXPECT_EQ(recent.events[1].name, "c");
  const std::string path = analytics::eventLogPath(data.str());
  EXPECT_EQ(recent.problems, (std::vector<std::string>{path + " line 2 is not an event; skipped",
                                                       path + " line 5 is not an event; skipped"}));
  EXPECT_TRUE(analytics::readRecentEvents(data.str(), 0).events.empty());
}
