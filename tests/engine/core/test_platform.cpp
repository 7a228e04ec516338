/*
 * Checks the platform layer against the real system: memory from /proc, data paths from the
 * environment, the quit flag and the opening of URLs. The overrides and environment variables are
 * shared by the whole process, so the tests put them back, by a reset call or by the destructor of
 * EnvVar. The URL tests first use a handler in place of the launcher, then a script found through
 * PATH, then a PATH with no launcher at all.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/platform.h"
#include "tests/temp_dir.h"

namespace platform = yw::platform;
using yw::Reachability;
using yw::test::TempDir;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for the scope of one case.
class EnvVar {
 public:
  // A null value unsets the variable. The old value is copied before setenv runs, because the
  // pointer from getenv may not stay valid after the change.
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  // Kept as a bare pointer, so the name must outlive this object; string literals do.
  const char* name_;
  // Empty when the variable was not set at all, which the destructor restores differently from a
  // variable set to "".
  std::optional<std::string> old_;
};

TEST(Platform, MemoryComesFromTheOsUnlessOverridden) {
  std::ifstream meminfo("/proc/meminfo");
  std::string name;
  long long kb = 0;
  // The first line reads as a label and a count in kB. Dividing by 1024 drops the fraction, hence
  // the tolerance of 1 MB.
  meminfo >> name >> kb;
  ASSERT_EQ(name, "MemTotal:");
  EXPECT_NEAR(platform::systemMemoryMB(), kb / 1024, 1);

  platform::overrideMemoryMB(1024);
  EXPECT_EQ(platform::systemMemoryMB(), 1024);
  // Zero is an override like any other; a negative number is what brings back the system's figure.
  platform::overrideMemoryMB(0);
  EXPECT_EQ(platform::systemMemoryMB(), 0);
  platform::overrideMemoryMB(-1);
  EXPECT_NEAR(platform::systemMemoryMB(), kb / 1024, 1);
}

TEST(Platform, ReachableUnlessOverridden) {
  EXPECT_EQ(platform::internetReachability(), Reachability::ReachableViaLocalArea);
  platform::overrideReachability(true);
  EXPECT_EQ(platform::internetReachability(), Reachability::NotReachable);
  // The override can also name a kind of connection; without the second argument it means not
  // reachable.
  platform::overrideReachability(true, Reachability::ReachableViaCarrier);
  EXPECT_EQ(platform::internetReachability(), Reachability::ReachableViaCarrier);
  platform::overrideReachability(false);
  EXPECT_EQ(platform::internetReachability(), Reachability::ReachableViaLocalArea);
}

TEST(Platform, DataPathFollowsXdgThenHomeUnlessOverridden) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/xdg/data", "/home/p", "/xdg/data/yardworks"},
      {"relative/data", "/home/p", "/home/p/.local/share/yardworks"},  // XDG says: ignore relative
      {"", "/home/p", "/home/p/.local/share/yardworks"},
      {nullptr, "/home/p", "/home/p/.local/share/yardworks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
    // Both variables are restored at the end of each pass, so no case sees the values of the one
    // before.
    EnvVar xdg("XDG_DATA_HOME", c.xdg);
    EnvVar home("HOME", c.home);
    EXPECT_EQ(platform::defaultDataPath(), c.expected);
    // With no override set, the path must follow the environment as it is now: a value remembered
    // from an earlier pass would fail here.
    EXPECT_EQ(platform::persistentDataPath(), c.expected);
    platform::setPersistentDataPath("/run/data");
    EXPECT_EQ(platform::persistentDataPath(), "/run/data");
    // An empty path removes the override.
    platform::setPersistentDataPath("");
    EXPECT_EQ(platform::persistentDataPath(), c.expected);
  }
}

TEST(Platform, QuitIsAFlagUntilReset) {
  // The flag is process-wide, so start from a known state.
  platform::resetQuit();
  EXPECT_FALSE(platform::quitRequested());
  platform::quit();
  EXPECT_TRUE(platform::quitRequested());
  platform::resetQuit();
  EXPECT_FALSE(platform::quitRequested());
}

TEST(Platform, OpenURLRefusesWhatXdgOpenWouldReadAsAnOption) {
  std::vector<std::string> opened;
  platform::setOpenURLHandler([&](const std::string& url) { opened.push_back(url); });
  yw::LogCapture log;
  platform::openURL("");
  platform::openURL("--help");
  platform::openURL("https://example.com/a");
  // The handler refers to a local vector, so it is removed before that vector goes out of scope.
  platform::setOpenURLHandler(nullptr);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/a"});
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"openURL: refusing \"\": not a URL",
                                                   "openURL: refusing \"--help\": not a URL"}));
}

// A stand-in xdg-open on PATH records how it was called: the URL must arrive
// as one argument, untouched by any shell.
TEST(Platform, OpenURLStartsXdgOpenWithTheUrlAsOneArgument) {
  TempDir dir;
  const fs::path record = dir.path / "record";
  // The script writes to a .tmp file and then renames it, so the polling loop below can't find a
  // half-written record.
  const std::string script = dir.write("xdg-open",
                                       "#!/bin/sh\n"
                                       "printf '%s\\n' \"$#\" \"$1\" > '" + record.string() + ".tmp'\n"
                                       "mv '" + record.string() + ".tmp' '" + record.string() + "'\n");
  chmod(script.c_str(), 0755);
  const char* oldPath = std::getenv("PATH");
  // The folder comes first so that this xdg-open wins, and the old PATH stays behind it so that
  // the script can find mv.
  EnvVar path("PATH", (dir.str() + ":" + (oldPath ? oldPath : "/usr/bin:/bin")).c_str());

  // A shell would split this at the spaces, run the substitutions and let touch create the file
  // pwned.
  const std::string url = "https://example.com/q?a=1&b=2;touch '" + dir.str() + "/pwned' $(id) `id` \"x\" y";
  platform::openURL(url);
  // The launcher runs on its own, so wait for its record, at most 500 times 10 ms, or about 5
  // seconds.
  for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(fs::exists(record));
  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir.path / "pwned"));
}

TEST(Platform, OpenURLWithoutXdgOpenLogsAndGoesOn) {
  TempDir dir;
  // PATH holds just this empty folder, so the launcher can't be found.
  EnvVar path("PATH", dir.str().c_str());
  yw::LogCapture log;
  platform::openURL("https://example.com/");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0], "openURL: cannot start xdg-open for https://example.com/: No such file or directory");
}

}  // namespace
