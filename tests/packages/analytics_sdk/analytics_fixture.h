#pragma once
// An engine with the analytics SDK reset and the data folder pointed at a
// fresh temp folder; events() reads back what the SDK recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "engine/scene/engine.h"
#include "tests/temp_dir.h"
#include "packages/analytics_sdk/analytics.h"

namespace yw::test {

struct AnalyticsFixture : ::testing::Test {
  Engine engine;
  TempDir data;
  std::string previousDataPath = platform::persistentDataPath();
  LogCapture logs;

  AnalyticsFixture() {
    platform::setPersistentDataPath(data.str());
    analytics::resetSdk();
  }
  ~AnalyticsFixture() override {
    analytics::resetSdk();
    platform::setPersistentDataPath(previousDataPath);
  }

  std::vector<std::string> events() const {
    std::vector<std::string> names;
    for (auto& e : analytics::readRecentEvents(data.str(), 1000).events) names.push_back(e.name);
    return names;
  }
};

}  // namespace yw::test
