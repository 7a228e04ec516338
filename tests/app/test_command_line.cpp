/*
 * Feeds argument lists to parseCommandLine and checks the three things it returns: the options
 * when a run may start, otherwise an exit code and a message. Refusals are kept in tables that
 * pair arguments with a fragment the message must contain, so the rest of the wording can change
 * without breaking a test. The tables use paths such as /tmp and /proc, so they expect a Linux
 * file system.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"

using app::parseCommandLine;

namespace {

TEST(CommandLine, HeadlessRunWithEveryOption) {
  // Mixes "--frames 120" with "--dt=0.02" because a value may follow its flag either way.
  auto r = parseCommandLine({"--headless", "--frames", "120", "--dt=0.02", "--scene", "2", "--data-dir", "/tmp/d",
                             "--offline", "--screenshot", "out.png", "--size", "640x360", "--script", "s.txt"});
  // Must be an ASSERT: the next line dereferences the options, which are empty after a refusal.
  ASSERT_TRUE(r.options) << r.message;
  const auto& o = *r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_FLOAT_EQ(o.dt, 0.02f);
  // The scene stays text even when it is a number, since a name is accepted as well.
  EXPECT_EQ(o.scene, "2");
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_TRUE(o.offline);
  EXPECT_EQ(o.screenshot, "out.png");
  EXPECT_EQ(o.width, 640);
  EXPECT_EQ(o.height, 360);
  EXPECT_TRUE(o.sizeGiven);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_TRUE(o.subcommand.empty());
}

TEST(CommandLine, UnknownFlagsAndBadValuesExitTwoNamingTheProblem) {
  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // Numbers must use up the whole word, so "12abc" is refused rather than read as 12, and "nan" is
  // refused although it is a valid float spelling. A repeat is caught across both spellings
  // ("--frames 3" and "--frames=4") and on both sides of a subcommand.
  const Case cases[] = {
      {{"--fast"}, "unknown option '--fast'"},
      {{"--frames"}, "--frames needs a value"},
      {{"--frames", "ten"}, "got 'ten'"},
      {{"--frames", "0"}, "at least 1"},
      {{"--frames", "12abc"}, "got '12abc'"},
      {{"--dt", "-1"}, "--dt needs seconds"},
      {{"--dt", "nan"}, "--dt needs seconds"},
      {{"--size", "1280"}, "WIDTHxHEIGHT"},
      {{"--size", "0x720"}, "WIDTHxHEIGHT"},
      {{"--size", "99999x720"}, "WIDTHxHEIGHT"},
      {{"--headless=yes"}, "takes no value"},
      {{"--scene="}, "--scene needs"},
      {{"level3"}, "unexpected argument 'level3'"},
      {{"--screenshot", "shots/"}, "folder"},
      {{"--screenshot", "/tmp"}, "got the folder '/tmp'"},
      {{"--screenshot", "shot.jpg"}, "must end in .png"},
      {{"--screenshot", "/no/such/folder/shot.png"}, "the folder '/no/such/folder' does not exist"},
      {{"--screenshot", "/proc/shot.png"}, "cannot write '/proc/shot.png'"},
      {{"--script", "/tmp"}, "got the folder '/tmp'"},
      {{"--frames", "3", "--frames=4"}, "--frames given twice"},
      {{"--headless", "--headless"}, "--headless given twice"},
      {{"--data-dir", "/a", "prefs", "list", "--data-dir", "/b"}, "--data-dir given twice"},
      {{"--log", "verbose"}, "error, warn, info or debug, got 'verbose'"},
  };
  // The first argument labels a failure; each row has at least one.
  for (const Case& c : cases) {
    auto r = parseCommandLine(c.args);
    EXPECT_FALSE(r.options) << c.args[0];
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
    EXPECT_NE(r.message.find("--help"), std::string::npos);
  }
}

TEST(CommandLine, LevelRunnerFlags) {
  auto r = parseCommandLine({"--headless", "--level", "A7", "--autopilot", "--tutorial", "--dump-state=s.json"});
  // The options are dereferenced from here on, so a refusal has to end the test with its message.
  ASSERT_TRUE(r.options) << r.message;
  EXPECT_EQ(r.options->level, "A7");
  EXPECT_TRUE(r.options->autopilot);
  EXPECT_TRUE(r.options->tutorial);
  EXPECT_EQ(r.options->dumpState, "s.json");
  // The snapshot goes with any run.
  r = parseCommandLine({"--scene", "yard", "--dump-state", "s.json"});
  ASSERT_TRUE(r.options) << r.message;
  EXPECT_TRUE(r.options->level.empty());

  struct Case {
    std::vector<std::string> args;
    std::string mentions;
  };
  // L27 is one past the last L level and is refused by the parser itself, before any scene is
  // involved. The autopilot and tutorial flags are refused without a level to act on.
  const Case cases[] = {
      {{"--autopilot"}, "--autopilot needs --level ID (accepted are L0..L26, A0..A9 and M0..M9)"},
      {{"--tutorial"}, "--tutorial needs --level ID"},
      {{"--level", "L27", "--autopilot"}, "unknown level 'L27' (accepted are L0..L26, A0..A9 and M0..M9)"},
      {{"--level", "level3"}, "unknown level 'level3'"},
      {{"--level", "L3", "--scene", "yard"}, "not both"},
      {{"--level"}, "--level needs a value"},
      {{"--dump-state", "out/"}, "--dump-state needs a file name"},
  };
  for (const Case& c : cases) {
    r = parseCommandLine(c.args);
    EXPECT_FALSE(r.options) << c.args[0];
    EXPECT_EQ(r.exitCode, 2) << c.args[0];
    EXPECT_NE(r.message.find(c.mentions), std::string::npos) << r.message;
  }
  // A level error is one line.
  EXPECT_EQ(parseCommandLine({"--level", "Z1"}).message.find('\n'), std::string::npos);
}

TEST(CommandLine, HelpIsUsageWithExitZero) {
  // Help wins even beside valid options. The options are empty here as they are after an error, so
  // only the exit code tells the two apart.
  auto r = parseCommandLine({"--frames", "3", "--help"});
  EXPECT_FALSE(r.options);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.message.find("--screenshot FILE"), std::string::npos);
  EXPECT_NE(r.message.find("default 0, the start-up scene"), std::string::npos);
}

TEST(CommandLine, LogLevelIsLeftAloneUnlessGiven) {
  // An empty level lets the caller tell "not given" from any level that was chosen.
  EXPECT_FALSE(parseCommandLine({"--headless"}).options->logLevel);
  auto r = parseCommandLine({"--log", "debug"});
  ASSERT_TRUE(r.options) << r.message;
  EXPECT_EQ(r.options->logLevel, yw::LogLevel::Debug);
}

TEST(CommandLine, SubcommandsKeepTheirWordsAndTakeTheDataDir) {
  // The data folder is taken out from between the subcommand's words, and the words around it
  // close up in order: set, GameMode, 1.
  auto r = parseCommandLine({"prefs", "set", "GameMode", "--data-dir=/b", "1"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->subcommand, "prefs");
  EXPECT_EQ(r.options->dataDir, "/b");
  EXPECT_EQ(r.options->subcommandArgs, (std::vector<std::string>{"set", "GameMode", "1"}));
  // Words after the subcommand that look like game flags belong to it.
  r = parseCommandLine({"analytics", "tail", "--headless"});
  ASSERT_TRUE(r.options);
  EXPECT_EQ(r.options->subcommandArgs, (std::vector<std::string>{"tail", "--headless"}));
}

}  // namespace
