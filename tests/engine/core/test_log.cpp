/*
 * Checks the logger through what reaches its file and stderr. Each file test gets a fresh
 * temporary folder from the fixture, opens the log there, writes lines, then flushes or closes
 * before reading the file back. The logger's state belongs to the process rather than to an
 * object, so the fixture closes the file and restores the stderr echo after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace {

class LogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string d = (fs::temp_directory_path() / "yw_log_XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so it needs the writable buffer of a string, not a
    // literal.
    ASSERT_TRUE(mkdtemp(d.data()));
    dir_ = d;
  }
  void TearDown() override {
    // Closed first, so the logger no longer holds a file in the folder that is about to go.
    yw::log::closeFile();
    yw::log::setEchoToStderr(std::getenv("YW_LOG") != nullptr);  // as the test run set it
    fs::remove_all(dir_);
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
};

TEST_F(LogFileTest, EveryLevelReachesTheFileAndStderrOnlyFromItsThreshold) {
  ASSERT_TRUE(yw::log::openFile(dir_.string()));
  EXPECT_EQ(yw::log::filePath(), (dir_ / "yardworks.log").string());
  yw::log::setStderrLevel(yw::LogLevel::Warning);
  testing::internal::CaptureStderr();
  yw::log::debug("a debug line");
  yw::log::info("else working");
  yw::log::warning("a warning");
  yw::log::error("a fault");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "[warn] a warning\n[error] a fault\n");

  yw::log::flush();
  const std::string file = read("yardworks.log");
  for (const char* want : {"--- yardworks started", "[debug] a debug line", "[info] else working", "[warn] a warning",
                           "[error] a fault"})
    EXPECT_NE(file.find(want), std::string::npos) << want << " in\n" << file;

  yw::log::setStderrLevel(yw::LogLevel::Debug);
  testing::internal::CaptureStderr();
  yw::log::debug("now shown");
  // On stderr an info line carries no tag, while the file shows the same text after [info].
  yw::log::info("else working");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[debug] now shown\nelse working\n");
}

TEST_F(LogFileTest, RotatesAtFiveMegabytesKeepingThree) {
  ASSERT_TRUE(yw::log::openFile(dir_.string()));
  const std::string line(1000, 'x');
  // Enough for the current file and four full ones: the oldest is dropped.
  const long long lines = 5 * yw::log::kRotateBytes / 1000 + 100;
  // Each line takes over 1000 bytes with its newline, so the total passes five times kRotateBytes,
  // enough to force a fourth rotation.
  for (long long i = 0; i < lines; ++i) yw::log::info(line);
  yw::log::info("the last line");
  yw::log::closeFile();
  for (const char* name : {"yardworks.log", "yardworks.log.1", "yardworks.log.2", "yardworks.log.3"}) {
    ASSERT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_LE(fs::file_size(dir_ / name), std::uintmax_t(yw::log::kRotateBytes)) << name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "yardworks.log.4"));
  // Rotation comes before a line would pass the limit, so a full file ends less than one line
  // short of it; 2000 leaves room for that line.
  EXPECT_GT(fs::file_size(dir_ / "yardworks.log.1"), std::uintmax_t(yw::log::kRotateBytes - 2000));
  EXPECT_NE(read("yardworks.log").find("the last line"), std::string::npos);
}

TEST_F(LogFileTest, AnUnwritableFolderIsReportedAndLoggingGoesOn) {
  std::string error;
  EXPECT_FALSE(yw::log::openFile((dir_ / "missing").string(), &error));
  EXPECT_NE(error.find("missing/yardworks.log"), std::string::npos) << error;
  EXPECT_EQ(yw::log::filePath(), "");
  // With no file open, the capture shows that lines are still delivered.
  yw::LogCapture cap;
  yw::log::info("still logged");
  EXPECT_TRUE(cap.contains("still logged"));
}

TEST(LogLevels, ParseTheCommandLineNames) {
  EXPECT_EQ(yw::log::parseLevel("error"), yw::LogLevel::Error);
  EXPECT_EQ(yw::log::parseLevel("warn"), yw::LogLevel::Warning);
  EXPECT_EQ(yw::log::parseLevel("info"), yw::LogLevel::Info);
  EXPECT_EQ(yw::log::parseLevel("debug"), yw::LogLevel::Debug);
  // Only the short name is accepted; an unknown name gives an empty result, not a default level.
  EXPECT_FALSE(yw::log::parseLevel("warning"));
  EXPECT_FALSE(yw::log::parseLevel(""));
}

}  // namespace
